#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/services/EventException.h"

namespace eventbus_detail {

// Text travels as std::string whatever form the caller holds it in, so a literal reaches a
// std::string listener. No other conversion is made: an int never matches a float list.
template <class T>
struct NormalizeArg {
    using type = T;
};
template <>
struct NormalizeArg<const char*> {
    using type = std::string;
};
template <>
struct NormalizeArg<char*> {
    using type = std::string;
};
template <>
struct NormalizeArg<std::string_view> {
    using type = std::string;
};
template <class T>
using ArgType = typename NormalizeArg<std::decay_t<T>>::type;

// Every listener of a trigger sees the same argument values, so a handler may take them by value
// or by const reference, never by mutable reference.
template <class A>
inline constexpr bool kPassableArg =
    !std::is_reference_v<A> || (std::is_lvalue_reference_v<A> && std::is_const_v<std::remove_reference_t<A>>);

template <class... A>
struct ArgList {
    using Packed = std::tuple<ArgType<A>...>;
    static constexpr std::size_t kCount = sizeof...(A);
    static constexpr bool kPassable = (kPassableArg<A> && ...);
};

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct CallableTraits<R(A...)> : ArgList<A...> {};
template <class R, class... A>
struct CallableTraits<R(A...) noexcept> : ArgList<A...> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> : ArgList<A...> {};
template <class R, class... A>
struct CallableTraits<R (*)(A...) noexcept> : ArgList<A...> {};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...)> : ArgList<A...> {
    using Target = C;
};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) noexcept> : ArgList<A...> {
    using Target = C;
};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const> : ArgList<A...> {
    using Target = const C;
};
template <class R, class C, class... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : ArgList<A...> {
    using Target = const C;
};

}  // namespace eventbus_detail

// The event bus: a list of listeners per event name (see EventStringEnum for the names).
//
// Every list has one signature: no argument or one to four typed arguments. Adding or removing a
// listener whose argument types differ from a non-empty list's raises EventException, and so does
// triggering with argument types that differ from the list's. A list whose last listener was
// removed stays in the table, empty, and takes the signature of the next listener added.
// Text arguments (literals, std::string_view) travel as std::string; no other conversion is made,
// so triggering an int event with a float is a mismatch.
//
// Identity: a listener is (object, member handler) for the member form, or (owner, key) for a free
// callable; the object is taken as the handler's class sees it, so a base or a derived pointer to
// the same object names the same listener. Removal takes out the last registered equal listener,
// so a handler registered twice must be removed twice; removing what is not registered does
// nothing.
//
// Triggering calls the listeners in registration order. An exception thrown by a listener is
// written to the error log as its text and the next listener is still called; an EventException is
// let through, since it marks a programming error.
//
// Changes made while an event is being triggered (by its own listeners or any code they call):
// the listeners to call are fixed when the trigger starts, so a listener added meanwhile is first
// called by the next trigger; a listener removed meanwhile (or by Clear) is skipped if it has not
// been called yet. A listener may remove itself; it stays alive until its call returns.
//
// Main thread only.
class EventManager {
public:
    static constexpr std::size_t kMaxArguments = 4;

    // object->*handler(args...) on every trigger of eventCode. The object must outlive the
    // registration: its owner removes it with the same object and handler.
    template <class Obj, class Method>
    requires std::is_member_function_pointer_v<Method>
    void AddEventListener(const std::string& eventCode, Obj* object, Method handler) {
        using Traits = eventbus_detail::CallableTraits<Method>;
        CheckArguments<Traits>();
        typename Traits::Target* target = object;
        auto call = [target, handler](const auto&... args) { std::invoke(handler, target, args...); };
        Add(eventCode, SignatureOf<typename Traits::Packed>(),
            MakeListener(target, MakeKey(handler), MakeInvoker<typename Traits::Packed>(std::move(call))));
    }

    template <class Obj, class Method>
    requires std::is_member_function_pointer_v<Method>
    void RemoveEventListener(const std::string& eventCode, Obj* object, Method handler) {
        using Traits = eventbus_detail::CallableTraits<Method>;
        typename Traits::Target* target = object;
        Remove(eventCode, SignatureOf<typename Traits::Packed>(), target, MakeKey(handler));
    }

    // A free callable (lambda, function) identified by its owner and a key chosen by the owner.
    // Its argument types are read from the callable, so it cannot be a generic lambda.
    template <class F>
    void AddEventListener(const std::string& eventCode, const void* owner, std::string_view key,
                          F&& callable) {
        using Traits = eventbus_detail::CallableTraits<std::remove_cvref_t<F>>;
        CheckArguments<Traits>();
        Add(eventCode, SignatureOf<typename Traits::Packed>(),
            MakeListener(owner, MakeKey(std::string(key)),
                         MakeInvoker<typename Traits::Packed>(std::forward<F>(callable))));
    }

    // Removes a free callable; Args are the argument types it was registered with.
    template <class... Args>
    void RemoveEventListener(const std::string& eventCode, const void* owner, std::string_view key) {
        using Packed = typename eventbus_detail::ArgList<Args...>::Packed;
        Remove(eventCode, SignatureOf<Packed>(), owner, MakeKey(std::string(key)));
    }

    // Calls every listener of eventCode with args. An absent name or an empty list does nothing.
    template <class... Args>
    void TriggerEvent(const std::string& eventCode, Args&&... args) {
        static_assert(sizeof...(Args) <= kMaxArguments, "an event carries at most four arguments");
        using Packed = typename eventbus_detail::ArgList<Args...>::Packed;
        const auto listeners = Snapshot(eventCode, typeid(Packed));
        if (listeners.empty()) return;
        const Packed packed{std::forward<Args>(args)...};
        Dispatch(listeners, &packed);
    }

    // True once a listener was ever added under eventCode (until Clear), even if none is left.
    bool IsContainsEvent(const std::string& eventCode) const;
    std::size_t ListenerCount(const std::string& eventCode) const;
    // Drops every entry; listeners of a trigger in progress that were not yet called are skipped.
    void Clear();

private:
    struct HandlerKey {
        std::type_index type;
        std::shared_ptr<const void> value;
        bool (*equal)(const void*, const void*);
        bool operator==(const HandlerKey& other) const {
            return type == other.type && equal(value.get(), other.value.get());
        }
    };

    struct Listener {
        const void* owner;
        HandlerKey handler;
        // Takes a pointer to the trigger's argument tuple, whose type the list's signature fixes.
        std::function<void(const void*)> invoke;
        bool removed = false;
    };
    using ListenerPtr = std::shared_ptr<Listener>;

    struct Signature {
        std::type_index type;
        // Only for error texts, so triggers never build the name.
        std::string (*describe)();
    };

    struct ListenerList {
        Signature signature{typeid(void), nullptr};
        std::vector<ListenerPtr> listeners;
    };

    template <class Traits>
    static constexpr void CheckArguments() {
        static_assert(Traits::kCount <= kMaxArguments, "an event carries at most four arguments");
        static_assert(Traits::kPassable, "listener arguments are taken by value or by const reference");
    }

    template <class K>
    static HandlerKey MakeKey(K key) {
        return HandlerKey{typeid(K), std::make_shared<const K>(std::move(key)),
                          [](const void* a, const void* b) {
                              return *static_cast<const K*>(a) == *static_cast<const K*>(b);
                          }};
    }

    template <class Packed, class F>
    static std::function<void(const void*)> MakeInvoker(F&& f) {
        return [f = std::forward<F>(f)](const void* packed) mutable {
            std::apply(f, *static_cast<const Packed*>(packed));
        };
    }

    static ListenerPtr MakeListener(const void* owner, HandlerKey key,
                                    std::function<void(const void*)> invoke);

    template <class Packed>
    static Signature SignatureOf() {
        return Signature{typeid(Packed), &DescribePacked<Packed>};
    }
    template <class Packed>
    static std::string DescribePacked() {
        return DescribeTypes<Packed>(std::make_index_sequence<std::tuple_size_v<Packed>>{});
    }
    template <class Packed, std::size_t... I>
    static std::string DescribeTypes(std::index_sequence<I...>) {
        return DescribeSignature({std::type_index(typeid(std::tuple_element_t<I, Packed>))...});
    }
    static std::string DescribeSignature(std::initializer_list<std::type_index> arguments);

    void Add(const std::string& eventCode, const Signature& signature, ListenerPtr listener);
    void Remove(const std::string& eventCode, const Signature& signature, const void* owner,
                const HandlerKey& handler);
    std::vector<ListenerPtr> Snapshot(const std::string& eventCode, std::type_index signature) const;
    static void Dispatch(const std::vector<ListenerPtr>& listeners, const void* packed);

    std::unordered_map<std::string, ListenerList> eventDict;
};
