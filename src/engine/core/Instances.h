#pragma once

namespace engine {

// The one registry of the run-wide services: every InstanceSlot (the class-wide instance of a
// component such as a match controller or a start-up service, the current settings store, the
// running application) and every LazyInstance (a plain service created on first use) enters it
// the first time it holds something and leaves it when it is destroyed.
//
// What it does not hold: the World (worlds nest in tests and each restores the one before it),
// the engine systems a world owns (found through the world), the component factories, and the
// caches of loaded content, which are the same for every run.
//
// Main thread only.
class Instances {
public:
    // One registered instance. Its constructor is constexpr, so a class-wide entry is ready
    // before any code runs (even code run by another file's static initializers).
    class Entry {
    public:
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    protected:
        constexpr Entry() = default;
        ~Entry();
        // Joins the registry; does nothing when already in it.
        void Enter();

    private:
        friend class Instances;
        // Back to how the program started: a slot empty, a lazy service not yet created.
        virtual void ResetToStart() = 0;

        bool entered_ = false;
        Entry* later_ = nullptr;
        Entry* earlier_ = nullptr;
    };

    // Empties every slot and destroys every lazily created service (the next use creates a fresh
    // one), latest entered first. For the start of a new run inside one process: the tests call
    // it around every case. Throws std::logic_error while a World is current, because the
    // world's objects could still be in use through the slots.
    static void ResetAll();
};

}  // namespace engine
