#pragma once

#include "match/UIFinishBase.h"

// The mission results panel (template UIInterface/hud/UIFinishNormal).
//
// SetGameEndValue runs before the controller advances the level, so the level is the one just
// played (GameConst::currentNormalMapLevel). Reward: kills x 50 + head shots x 100 + the level's
// gold when won; the level's tickets are paid whether won or lost, with their line shown when
// there are any. Paid once per panel (the flag is never cleared). Next (after a win) and end go
// back to the menu, next asking it for the level list; retry (after a loss) plays the scene again.
class UIFinishNormal : public UIFinishBase {
public:
    // Configuration.
    engine::Ref<engine::GameObject> ticketsObj;
    engine::Ref<engine::Text> ticketsAddNum;
    engine::Ref<engine::Button> _reloadBtn;

    // State: the tickets of this result.
    int tickets = 0;

    // Content fields: those of UIFinishBase, plus ticketsObj, ticketsAddNum and _reloadBtn.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    void SetGameEndValue(bool isSuccess) override;
    void OnClickNextBtn() override;
    void OnClickReceiveRewardBtn() override;
    void OnClickReloadBtn();
};
