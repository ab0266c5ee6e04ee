/*
 * Runs one daily task row from its configured range to the paid reward. Configure rejects settings
 * that could not give a usable target, Awake binds the widgets and restores or draws the day's
 * target, and Refresh turns the task's counter into texts, bar and button each time the row is
 * enabled. Refresh also sets rewardMoney, which OnClickCollectBtn pays out, and isFinished, which
 * TaskPlane sorts by, so it has to run before either is used. Target and collected mark live in
 * the settings store under keys built by TaskManager.
 */
#include "frontend/screens/TaskItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/sdk/Localization.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(TaskItem);

using screen_widgets::Require;
using screen_widgets::SetShown;

namespace {

constexpr const char* kNotSavedKey = "rewards.notSaved";

// Task types whose targets are rounded down to whole tens; Configure and Awake must agree on this,
// or a small range could be rounded to a target of 0.
bool CountsInTens(TaskType type) {
    return type == TaskType::KillCount || type == TaskType::HeadShotCount;
}

engine::SettingsStore& Store() {
    return engine::SettingsStore::Current();
}

}  // namespace

void TaskItem::Configure(engine::ConfigReader& r) {
    std::string type;
    r.Required("currentType", type);
    bool known = false;
    for (int t = 0; t < kTaskTypeCount; ++t)
        if (kTaskTypeNames[static_cast<size_t>(t)] == type) {
            currentType = static_cast<TaskType>(t);
            known = true;
        }
    if (!known) r.Fail("currentType", "'" + type + "' is not a TaskType");
    r.Choice("rewardType", rewardType,
             {{"Coin", SignInGiftType::Coin},
              {"Grenade", SignInGiftType::Grenade},
              {"MedicalBag", SignInGiftType::MedicalBag},
              {"Ticket", SignInGiftType::Ticket}});
    r.Required("minCount", minCount);
    r.Required("maxCount", maxCount);
    // A target of 0 would read back as "not drawn yet", and tens round down to 0 below 10.
    const int lowest = CountsInTens(currentType) ? 10 : 1;
    if (minCount < lowest) r.Fail("minCount", "must be at least " + std::to_string(lowest) + " for " + type);
    if (maxCount < minCount) r.Fail("maxCount", "must not be below minCount");
    r.Required("textKey", textKey);
    // The English sentence is the one checked for {0}, the place where Refresh puts the target.
    if (!engine::Localization::Instance().Has(textKey))
        r.Fail("textKey", "no text '" + textKey + "' in the localization tables (assets/localization/)");
    else if (!engine::Localization::Placeholders(engine::Localization::Instance().Text(textKey, "English"))
                  .count(0))
        r.Fail("textKey", "the sentence '" + textKey + "' needs {0} for the target");
    r.Field("medcalBagSprite", medcalBagSprite);
    r.Field("grenadeSprite", grenadeSprite);
}

void TaskItem::Awake() {
    engine::Transform& root = transform();
    mainTaskText = Require<engine::Text>(root, "Text_Task", "text");
    collectBtn = Require<engine::Button>(root, "Button_Collect", "button");
    inProgress = Require<engine::GameObject>(root, "InProgress", "progress marker");
    completeSlider = Require<engine::RectTransform>(root, "Slider_Complete", "progress bar");
    progressText = Require<engine::Text>(root, "Text_Progress", "text");
    rewardText = Require<engine::Text>(root, "Text_Reward", "text");
    EventTriggerListener::OnClickAddListener(
        collectBtn, [this] { OnClickCollectBtn(); }, true);

    // Leaves just the icon of the configured reward kind visible.
    for (const auto& [kind, name] :
         {std::pair{SignInGiftType::Coin, "Icon_Coin"}, std::pair{SignInGiftType::Grenade, "Icon_Grenade"},
          std::pair{SignInGiftType::MedicalBag, "Icon_MedicalBag"},
          std::pair{SignInGiftType::Ticket, "Icon_Ticket"}})
        SetShown(GameUtility::FindDeepChild<engine::GameObject>(&root, name), kind == rewardType);

    // 0 stands for a target not drawn yet. Once stored, the target stays the same when the row is
    // created again, so reopening the window cannot reroll it.
    maxNum = Store().GetInt(TaskManager::MaxNumKey(currentType), 0);
    if (maxNum == 0) {
        // The upper bound is exclusive, so equal bounds would leave nothing to draw from and
        // minCount is taken directly. A draw of 37 for kills becomes 37 / 10 * 10 = 30; since
        // minCount is at least 10 there, the result never drops below 10.
        maxNum = maxCount > minCount ? engine::Random::Range(minCount, maxCount) : minCount;
        if (CountsInTens(currentType)) maxNum = maxNum / 10 * 10;
        Store().SetInt(TaskManager::MaxNumKey(currentType), maxNum);
    }
    isCollected = Store().GetInt(TaskManager::CollectedKey(currentType), 0) == 1;
}

void TaskItem::OnEnable() {
    Refresh();
}

// Without a TaskManager the stored counter is read directly, so the row can still show its
// progress.
int TaskItem::Progress() const {
    const TaskManager* tasks = TaskManager::Instance;
    return tasks ? tasks->GetTaskCount(currentType)
                 : Store().GetInt(kTaskCounterKeys[static_cast<size_t>(currentType)], 0);
}

// Scales the reward with the drawn target, except for watched videos, which pay 1 whatever the
// target: 30 kills pay 30 * 50 = 1500, while 3 weapon upgrades pay 3. The reward kind is not
// considered here, so the content has to pair task type and kind sensibly.
int TaskItem::RewardAmount(TaskType type, int target) {
    switch (type) {
        case TaskType::GamePlayCount:
        case TaskType::LuckDrawCount:
        case TaskType::ChangeTeamCount:
            return target * 500;
        case TaskType::GameWinCount:
            return target * 1000;
        case TaskType::KillCount:
            return target * 50;
        case TaskType::HeadShotCount:
            return target * 100;
        case TaskType::RewardWatchCount:
            return 1;
        case TaskType::GameTeamPlayCount:
        case TaskType::GameSoloPlayCount:
        case TaskType::WeaponUpgradeCount:
            return target;
    }
    return 0;
}

void TaskItem::Refresh() {
    // Leaves before isFinished is updated: a row restored as collected keeps it false and is
    // sorted among the unfinished ones, though it is hidden anyway.
    if (isCollected) {
        SetShown(&gameObject(), false);
        return;
    }
    int progress = Progress();
    rewardMoney = RewardAmount(currentType, maxNum);
    rewardText->text = std::to_string(rewardMoney);
    // Counters can run past the target; clamping keeps the text at "30/30" and the bar within its
    // full width.
    progress = std::clamp(progress, 0, maxNum);
    mainTaskText->text = engine::Localization::Instance().Format(textKey, maxNum);
    progressText->text = std::to_string(progress) + "/" + std::to_string(maxNum);
    // With 12 of 30 done the bar is 12 * 366 / 30 = 146.4 wide. The target is at least 1 when
    // drawn, which the division relies on.
    completeSlider->sizeDelta.x = static_cast<float>(progress) * kBarWidth / static_cast<float>(maxNum);
    isFinished = progress >= maxNum;
    SetShown(&collectBtn->gameObject(), isFinished);
    SetShown(inProgress, !isFinished);
}

void TaskItem::OnClickCollectBtn() {
    // Blocks a second payment if the button is pressed again.
    if (isCollected) return;
    ArchiveData& profile = ArchiveData::GetInstance();
    // Opened before the first write, so that the collected mark and the reward are committed
    // together; storing one without the other would lose the reward or let it be paid again.
    engine::SettingsStore::Group group(Store());
    Store().SetInt(TaskManager::CollectedKey(currentType), 1);
    switch (rewardType) {
        case SignInGiftType::Grenade:
            profile.SetGrenadeNum(profile.GetGrenadeNum() + rewardMoney);
            break;
        case SignInGiftType::MedicalBag:
            profile.SetHealthNum(profile.GetHealthNum() + rewardMoney);
            break;
        case SignInGiftType::Ticket:
            profile.SetPlayerTickets(profile.GetPlayerTickets() + rewardMoney);
            break;
        default:
            // UseMoney takes an amount to spend, so a negative amount adds coins.
            profile.UseMoney(-rewardMoney);
            break;
    }
    // Set whether or not the commit succeeds: the profile has already been credited, and a row
    // left open after a failed write could be collected twice.
    isCollected = true;
    if (!group.Commit()) {
        engine::Log::Error("daily tasks: the {} reward could not be stored; it is kept for the next write",
                           kTaskTypeNames[static_cast<size_t>(currentType)]);
        // A failed write shows this tip in place of the reward notice; the row is hidden in both
        // cases.
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kNotSavedKey), 2);
    } else {
        const std::string picture = rewardType == SignInGiftType::Grenade      ? grenadeSprite
                                    : rewardType == SignInGiftType::MedicalBag ? medcalBagSprite
                                                                               : "";
        ReceiveRewardPlane::Show(rewardType, rewardMoney, "", picture);
    }
    SetShown(&gameObject(), false);
}
