#pragma once

#include <vector>

#include "engine/core/Object.h"

#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class TaskItem;

// The daily task window (DailyTaskPlane): one TaskItem row per task under "TaskContent".
//
// Shown: at the end of the frame the rows are ordered complete first (the order inside each group
// is not kept) and laid out in that order. Hidden: the main menu's badge
// (TaskManager::IsTaskHighLight) is set when some row is complete and not collected.
//
// Content: "TaskContent" holding the rows, "Button_Close".
class TaskPlane : public UIBaseWindow {
public:
    static constexpr const char* kContentName = "TaskContent";
    static constexpr const char* kCloseButtonName = "Button_Close";

    std::vector<engine::Ref<TaskItem>> taskItemList;
    engine::Transform* taskContent = nullptr;
    engine::Button* _btnClose = nullptr;
    int index = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The badge is set as the window starts closing too: the main menu reads it when it shows
    // again, before the closing animation has hidden this window.
    void OnWindwoDisable() override;

    void OnClickCloseBtn();

private:
    engine::Routine SortAtEndOfFrame();
};
