#pragma once

#include <type_traits>

#include "engine/core/Component.h"

// The front end's one look at a running mission: whether its controller is in the playing state.
// The front end cannot include the match, so the mission controller attaches itself here when it
// is created and detaches when it is destroyed; the last one attached answers, until its
// component is destroyed (or marked for it). A query, not an event: a listener made after the
// state changed would have missed the news, while the answer here is always current.
class MissionState {
public:
    class Controller {
    public:
        virtual ~Controller() = default;
        // The match state is INGAME.
        virtual bool InPlay() const = 0;
    };

    template <class C>
    static void Attach(C& controller) {
        static_assert(std::is_base_of_v<engine::Component, C>, "the mission controller is a component");
        AttachController(controller, controller);
    }
    // Detaching a controller that is not the attached one does nothing.
    static void Detach(const Controller& controller);

    // A mission controller runs this scene.
    static bool IsMission();
    // The mission is in play; false when no mission runs.
    static bool InPlay();

private:
    static void AttachController(engine::Component& owner, Controller& controller);
};
