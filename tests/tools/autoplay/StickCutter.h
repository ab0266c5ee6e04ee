#pragma once

#include "engine/core/Component.h"

// Switches the movement stick off for half a second every two seconds of a match, as the
// full-screen look of a scope does, and measures how long the pilot's thumb then stays down on a
// stick that does not hold it.
class StickCutter : public engine::Component {
public:
    static constexpr int kThumb = 1;  // the pilot's movement finger
    static constexpr double kPeriod = 2.0;
    static constexpr double kOffFor = 0.5;

    // Since the match began (reset in Start): the cuts made while the stick held the thumb,
    // and the longest time the thumb stayed down on the stick back on without it holding it.
    static inline int cutsUnderThumb = 0;
    static inline double longestOrphan = 0;

    void Start() override;
    void Update() override;

private:
    double since_ = 0;
    bool off_ = false;
    int period_ = 0;
    double orphanSince_ = -1;
};
