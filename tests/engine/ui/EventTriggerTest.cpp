#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/EventTrigger.h"

using namespace engine;

namespace {

class EventTriggers : public uitest::UiScene {};

}  // namespace

// A tap with the mouse hovering in and out reaches each entry of its own type, in order.
TEST_F(EventTriggers, EachEntryHearsItsOwnEvent) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* icon = MakeScreenRect("Icon", canvas, 100, 100, 80, 80);
    icon->AddComponent<Image>();
    auto* trigger = icon->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    const std::vector<std::pair<EventTriggerType, const char*>> types = {
        {EventTriggerType::PointerEnter, "enter"},
        {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},
        {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}};
    for (const auto& [type, name] : types)
        trigger->AddListener(type, [&log, n = std::string(name)](PointerEventData& d) {
            log.push_back(n + (d.pointerId == UiEventSystem::kMousePointerId ? " mouse" : " finger"));
        });
    events->PointerMove(UiEventSystem::kMousePointerId, {140, 140});
    events->PointerDown(UiEventSystem::kMousePointerId, {140, 140});
    events->PointerUp(UiEventSystem::kMousePointerId, {140, 140});
    events->PointerMove(UiEventSystem::kMousePointerId, {600, 600});
    EXPECT_EQ(log, (std::vector<std::string>{"enter mouse", "down mouse", "up mouse", "click mouse",
                                             "exit mouse"}));
    EXPECT_EQ(trigger->ListenerCount(EventTriggerType::PointerDown), 1u);
}

TEST_F(EventTriggers, AThrowingListenerDoesNotStopTheNextOne) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* icon = MakeScreenRect("Icon", canvas, 100, 100, 80, 80);
    icon->AddComponent<Image>();
    auto* trigger = icon->AddComponent<EventTrigger>();
    int later = 0;
    const int first = trigger->AddListener(EventTriggerType::PointerClick,
                                           [](PointerEventData&) { throw std::runtime_error("boom"); });
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { ++later; });
    Tap(0, {140, 140});
    EXPECT_EQ(later, 1);
    trigger->RemoveListener(EventTriggerType::PointerClick, first);
    EXPECT_EQ(trigger->ListenerCount(EventTriggerType::PointerClick), 1u);
    // A disabled trigger forwards nothing.
    trigger->SetEnabled(false);
    Tap(0, {140, 140});
    EXPECT_EQ(later, 1);
}
