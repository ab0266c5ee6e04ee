/*
 * Parents a toast under the UI root each time it is enabled, then sets its text and destroys it
 * after a real-time wait. The front end's root is static, so all toasts share the one named last.
 */
#include "frontend/services/Tips.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"

REGISTER_COMPONENT(Tips);

engine::Ref<engine::GameObject> Tips::frontEndWindowRoot_;

void Tips::SetFrontEndWindowRoot(engine::Transform* root) {
    frontEndWindowRoot_ = root ? &root->gameObject() : nullptr;
}

void Tips::Awake() {
    _content = GameUtility::FindDeepChild<engine::Text>(&transform(), kContentName);
}

void Tips::OnEnable() {
    engine::GameObject* frontEnd = frontEndWindowRoot_.Get();
    engine::Transform* root = frontEnd ? &frontEnd->transform() : nullptr;
    if (!root)
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag(kUIRootTag))
            root = &tagged->transform();
    // The IsChildOf test keeps the toast from being parented to an object inside its own subtree,
    // which would make a loop.
    if (root && root != transform().GetParent() && !root->IsChildOf(&transform()))
        transform().SetParent(root, false);
    transform().SetLocalScale(engine::Vector3(1));
    transform().SetLocalPosition(engine::Vector3(0));
    transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // The UI places a rect by its anchored position, not by the transform's.
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
}

void Tips::ShowTips(const std::string& content, float waittingTime) {
    if (_content) _content->text = content;
    // The earlier wait must end first, or it would destroy the new message too soon: shown for 2
    // seconds and again 1 second later for 2, the toast goes at 3, not at 2.
    StopRoutine(_closeRoutine);
    _closeRoutine = StartRoutine(CloseAfter(waittingTime));
}

engine::Routine Tips::CloseAfter(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    engine::Destroy(&gameObject());
}
