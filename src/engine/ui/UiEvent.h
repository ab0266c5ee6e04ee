#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace engine {

// A list of listeners a widget notifies (a button's click, a slider's new value).
// Invoke calls the listeners present when it starts, in the order they were added; a listener
// may add or remove listeners meanwhile. A listener that throws is logged and the others still
// run (broken content, ContentError, still stops the program).
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = ++lastId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (!e.fn) continue;
            try {
                e.fn(args...);
            } catch (const ContentError&) {
                throw;
            } catch (const std::exception& ex) {
                Log::Error("UI listener failed: {}", ex.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
