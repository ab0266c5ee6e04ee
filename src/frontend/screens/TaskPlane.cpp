/*
 * Lists the daily task rows, brings finished ones to the top and tells the main menu whether a
 * reward is waiting. Awake collects the TaskItem rows once, each opening reorders that same list,
 * and closing reads the rows' flags into TaskManager::IsTaskHighLight.
 */
#include "frontend/screens/TaskPlane.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/screens/TaskItem.h"
#include "frontend/services/TaskManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"

REGISTER_COMPONENT(TaskPlane);

void TaskPlane::Awake() {
    taskContent = screen_widgets::Require<engine::Transform>(transform(), kContentName, "task list");
    _btnClose = screen_widgets::Require<engine::Button>(transform(), kCloseButtonName, "button");
    for (TaskItem* item : taskContent->gameObject().GetComponentsInChildren<TaskItem>(true))
        taskItemList.emplace_back(item);
    EventTriggerListener::OnClickAddListener(
        _btnClose, [this] { OnClickCloseBtn(); }, true);
}

void TaskPlane::OnEnable() {
    StartRoutine(SortAtEndOfFrame());
}

engine::Routine TaskPlane::SortAtEndOfFrame() {
    // Rows set isFinished in their own OnEnable; waiting until the end of the frame lets them do
    // so before they are sorted.
    co_await engine::EndOfFrame();
    // Destroyed rows fail the test and land in the back group. The loop skips them without using
    // up an index, so the remaining siblings are numbered from 0 without gaps.
    std::partition(taskItemList.begin(), taskItemList.end(),
                   [](const engine::Ref<TaskItem>& item) { return item.Get() && item->isFinished; });
    index = 0;
    for (const engine::Ref<TaskItem>& item : taskItemList)
        if (item.Get()) item->transform().SetSiblingIndex(index++);
}

void TaskPlane::OnWindwoDisable() {
    // The badge is worked out here and again when the object is really disabled; repeating it is
    // harmless because it is recomputed from the rows each time.
    OnDisable();
    UIBaseWindow::OnWindwoDisable();
}

void TaskPlane::OnDisable() {
    bool highlight = false;
    // The rows may be gone already: a scene being unloaded destroys them before this list.
    for (const engine::Ref<TaskItem>& item : taskItemList)
        highlight = highlight || (item.Get() && item->isFinished && !item->isCollected);
    if (TaskManager* tasks = TaskManager::Instance) tasks->IsTaskHighLight = highlight;
}

void TaskPlane::OnClickCloseBtn() {
    // Pops only when this window is the current one, since Pop would otherwise act on another
    // window; in other cases it closes itself directly.
    if (UIMainController* controller = UIMainController::instance;
        controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        OnWindwoDisable();
}
