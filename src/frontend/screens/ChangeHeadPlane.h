#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "frontend/services/Sprite.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class HeadIconItem;

// The head chooser of the profile window: one icon per head picture in a grid; pressing one marks
// it, and going back stores it when it differs from the stored head.
class ChangeHeadPlane : public engine::Component {
public:
    static inline engine::InstanceSlot<ChangeHeadPlane> instacne;

    std::string iconTemplate = "UIInterface/SelfProfile/HeadIconItem";
    // Runs after Back (the profile window shows its info panel again).
    std::function<void()> onBack;

    // Fields: iconTemplate.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    // Fills the grid from the stored "SelfHeadIndex"; the profile window calls it when it shows
    // this panel.
    void Show();
    void OnClickBackBtn();
    void Choose(int index);

    int TargetHeadIndex() const { return _targetHeadIndex; }

private:
    engine::Button* _backBtn = nullptr;
    engine::Transform* _headImageContainer = nullptr;
    std::vector<HeadIconItem*> _headIconItemList;
    std::vector<Sprite> _headSpriteList;
    int _currentHeadIndex = 1;
    int _targetHeadIndex = 1;
};
