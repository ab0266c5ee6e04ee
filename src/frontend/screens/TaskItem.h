#pragma once

#include <string>

#include "engine/core/Component.h"
#include "frontend/screens/SignInGiftType.h"
#include "frontend/services/TaskType.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// One row of the daily tasks, configured in the window template: a task type, how it pays and
// the range its day's target is drawn from.
//
// Created: the day's target is read from "<Type>_MaxNum", or drawn from minCount..maxCount - 1
// (kills and head shots rounded down to tens) and stored when it holds 0; the collected mark is
// read from "<Type>_Collected". Shown: a collected row hides itself; otherwise progress (clamped
// to the target), the bar (kBarWidth at the target), the reward and the sentence are filled, and
// the collect button shows once the target is reached. Collect pays the reward and stores the
// mark in one grouped commit, then shows the reward notice and hides the row.
//
// Content: children "Text_Task", "Button_Collect", "InProgress", "Slider_Complete" (the bar's
// fill), "Text_Progress", "Text_Reward", and the reward icons "Icon_Coin", "Icon_Grenade",
// "Icon_MedicalBag", "Icon_Ticket" (optional). minCount must be at least 1 (10 for kills and
// head shots) and maxCount at least minCount.
class TaskItem : public engine::Component {
public:
    static constexpr float kBarWidth = 366;

    TaskType currentType = TaskType::GamePlayCount;
    SignInGiftType rewardType = SignInGiftType::Coin;
    int minCount = 1;
    int maxCount = 2;
    bool isCollected = false;
    bool isFinished = false;
    int maxNum = 0;
    int rewardMoney = 0;
    // The sentence's localization key; its texts hold {0} for the target.
    std::string textKey;
    std::string medcalBagSprite;
    std::string grenadeSprite;

    engine::Text* mainTaskText = nullptr;
    engine::Button* collectBtn = nullptr;
    engine::GameObject* inProgress = nullptr;
    engine::RectTransform* completeSlider = nullptr;
    engine::Text* progressText = nullptr;
    engine::Text* rewardText = nullptr;

    // Fields: currentType (TaskType name), rewardType (Coin, Grenade, MedicalBag or Ticket),
    // minCount, maxCount, textKey, medcalBagSprite, grenadeSprite.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;

    void Refresh();
    void OnClickCollectBtn();
    // The amount the task pays for `target`, in units of its reward kind.
    static int RewardAmount(TaskType type, int target);

private:
    int Progress() const;
};
