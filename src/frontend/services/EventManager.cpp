/*
 * Keeps the listener lists by event name and runs them. Adding and removing edit the table under a
 * signature check, while a trigger first takes a snapshot of the list and then dispatches over
 * that copy, so handlers may change the table freely. The two sides meet in the shared listener
 * objects: their removed flag tells a running dispatch what the table has dropped since the
 * snapshot.
 */
#include "frontend/services/EventManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"

namespace {

std::string TypeName(std::type_index type) {
    // Handled apart because the demangled name is the long basic_string template form, which would
    // clutter the error text.
    if (type == typeid(std::string)) return "std::string";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) return type.name();
    std::string name(demangled);
    // __cxa_demangle returns a malloc'ed buffer that the caller owns, hence free and not delete.
    std::free(demangled);
    return name;
}

std::string MismatchText(const char* action, const std::string& eventCode, const std::string& need,
                         const std::string& given) {
    return std::string("trying to ") + action + " incorrect eventCode Is " + eventCode +
           "  need Listener eventCode Is " + need + " , given listener eventCode Is " + given + ".";
}

}  // namespace

bool EventManager::IsContainsEvent(const std::string& eventCode) const {
    return eventDict.contains(eventCode);
}

std::size_t EventManager::ListenerCount(const std::string& eventCode) const {
    const auto it = eventDict.find(eventCode);
    return it == eventDict.end() ? 0 : it->second.listeners.size();
}

void EventManager::Clear() {
    // Flags come before the clear because a snapshot in progress shares these objects and would
    // otherwise still call them.
    for (auto& [code, list] : eventDict)
        for (auto& listener : list.listeners) listener->removed = true;
    eventDict.clear();
}

EventManager::ListenerPtr EventManager::MakeListener(const void* owner, HandlerKey key,
                                                     std::function<void(const void*)> invoke) {
    return std::make_shared<Listener>(Listener{owner, std::move(key), std::move(invoke)});
}

// Builds for example "void(int, std::string)", or "void()" for an event without arguments.
std::string EventManager::DescribeSignature(std::initializer_list<std::type_index> arguments) {
    std::string text = "void(";
    bool first = true;
    for (const auto& type : arguments) {
        if (!first) text += ", ";
        text += TypeName(type);
        first = false;
    }
    return text + ")";
}

void EventManager::Add(const std::string& eventCode, const Signature& signature, ListenerPtr listener) {
    ListenerList& list = eventDict[eventCode];
    // An empty list, new or emptied by removals, adopts the newcomer's signature; a mismatch can
    // therefore only throw for a list that already has listeners, and leaves it unchanged.
    if (list.listeners.empty()) {
        list.signature = signature;
    } else if (list.signature.type != signature.type) {
        throw EventException(MismatchText("add", eventCode, list.signature.describe(), signature.describe()));
    }
    list.listeners.push_back(std::move(listener));
}

void EventManager::Remove(const std::string& eventCode, const Signature& signature, const void* owner,
                          const HandlerKey& handler) {
    const auto it = eventDict.find(eventCode);
    if (it == eventDict.end()) return;
    ListenerList& list = it->second;
    if (list.listeners.empty()) return;
    if (list.signature.type != signature.type)
        throw EventException(
            MismatchText("remove", eventCode, list.signature.describe(), signature.describe()));
    for (auto pos = list.listeners.rbegin(); pos != list.listeners.rend(); ++pos) {
        if ((*pos)->owner == owner && (*pos)->handler == handler) {
            (*pos)->removed = true;
            // A reverse iterator's base() is one past its element, so the next one's base() is the
            // element itself. The erase invalidates the loop's iterators, which is why the method
            // returns at once.
            list.listeners.erase(std::next(pos).base());
            return;
        }
    }
}

std::vector<EventManager::ListenerPtr> EventManager::Snapshot(const std::string& eventCode,
                                                              std::type_index signature) const {
    const auto it = eventDict.find(eventCode);
    if (it == eventDict.end() || it->second.listeners.empty()) return {};
    if (it->second.signature.type != signature)
        throw EventException("triggerEvnet " + eventCode + " error : eventCode of parameters are not match.");
    // Copying the shared pointers keeps each listener alive through the dispatch, even one that
    // removes itself while running.
    return it->second.listeners;
}

void EventManager::Dispatch(const std::vector<ListenerPtr>& listeners, const void* packed) {
    for (const auto& listener : listeners) {
        // Tested right before each call, since an earlier listener in this same loop may have
        // removed this one.
        if (listener->removed) continue;
        try {
            listener->invoke(packed);
        } catch (const EventException&) {
            throw;
        } catch (const std::exception& error) {
            engine::Log::Error("{}", error.what());
        } catch (...) {
            engine::Log::Error("event listener threw a value that is not a std::exception");
        }
    }
}
