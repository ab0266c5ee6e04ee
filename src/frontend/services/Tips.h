#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// A short message over the UI that removes itself after a while (template
// "UIInterface/Common/Tips"; usually made through GameUtility::CreateDoMoveTips).
//
// When enabled it moves under the front end's window root or, with no front end, under the
// object tagged "UIRoot"; with neither it stays where it is. Either way it is reset to scale 1,
// local position zero and no rotation, centred on its parent.
class Tips : public engine::Component {
public:
    static constexpr const char* kUIRootTag = "UIRoot";
    static constexpr const char* kContentName = "Text_Content";

    // The window framework names its window root here when it makes one. Until then, and once
    // that root is destroyed, there is no front end and the "UIRoot" object is used.
    static void SetFrontEndWindowRoot(engine::Transform* root);

    // Finds the child text "Text_Content".
    void Awake() override;
    void OnEnable() override;

    // Shows `content` and destroys the toast `waittingTime` seconds of real time later (a toast
    // over a paused match must still go away). A second call restarts the wait.
    void ShowTips(const std::string& content, float waittingTime);

    engine::Text* contentText() const { return _content; }

private:
    static engine::Ref<engine::GameObject> frontEndWindowRoot_;
    engine::Routine CloseAfter(float seconds);
    engine::Text* _content = nullptr;
    engine::RoutineId _closeRoutine;
};
