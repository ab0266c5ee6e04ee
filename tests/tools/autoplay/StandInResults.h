#pragma once

#include "engine/core/Component.h"
#include "match/MatchFinishPanel.h"

namespace engine {
class Text;
}

// A deathmatch results page reduced to what the autopilot works with, for its end-to-end test
// while the game's own panels are built elsewhere: the lines and the total as texts, payment into
// the profile once, the count-up, doubling by rewarded video and an end button that loads the
// menu scene. Object names as the game's results template (ResultPanel/Text_..., Button_...).
class StandInResults : public engine::Component, public MatchFinishPanel {
public:
    void Awake() override;
    void Update() override;
    void SetGameEndValue(bool success) override;

private:
    engine::Text* TextAt(const char* name) const;
    void Show(const char* name, bool shown) const;
    void OnDouble();

    int reward_ = 0;
    int shown_ = 0;
    bool doubled_ = false;
    bool ended_ = false;
    double countFrom_ = 0;
};
