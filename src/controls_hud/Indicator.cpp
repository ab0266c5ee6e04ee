/*
 * Shows, turns and fades one damage arrow. ShowIndicator restores the colour and starts a timer,
 * whose end calls HideDamageIndicatorImg, which runs the fade and then deactivates the object. The
 * timer and the tween share the two state flags, so each entry point stops what the other left
 * running before it starts its own. Awake must come first, because it finds the parts and records
 * the colour that later calls restore.
 */
#include "controls_hud/Indicator.h"

#include "controls_hud/ScreenIndicator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "frontend/services/SpriteDescriptor.h"

REGISTER_COMPONENT(Indicator);

namespace {

// Depth-first search that tests a child before its own descendants and returns the first match;
// the root itself is not tested. Null means no descendant has the name.
engine::Transform* FindDescendant(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.Children()) {
        if (child->gameObject().name == name) return child;
        if (engine::Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// A picture authored as shapes is drawn once into the sprite library under its path.
void EnsureSprite(const std::string& path) {
    if (path.empty()) return;
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    if (library.Has(path) || !engine::Resources::Exists(path + ".json")) return;
    const SpriteDescriptor d = SpriteDescriptor::Parse(engine::Resources::LoadJson(path), path + ".json");
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = d.Rasterize(SpriteDescriptor::kPixelsPerUnit, w, h);
    library.RegisterProcedural(path, w, h, std::move(rgba));
}

}  // namespace

void Indicator::Configure(engine::ConfigReader& reader) {
    reader.Field("_damageShowTime", _damageShowTime);
    reader.Field("_damageDofadeTime", _damageDofadeTime);
    if (_damageShowTime < 0) reader.Fail("_damageShowTime", "a time cannot be negative");
    if (_damageDofadeTime < 0) reader.Fail("_damageDofadeTime", "a time cannot be negative");
}

void Indicator::Awake() {
    if (transform().ChildCount() > 0) _indicator = transform().GetChild(0);
    if (engine::Transform* img = FindDescendant(transform(), "Image_Indicator"))
        _damageImg = img->gameObject().GetComponent<engine::Image>();
    if (!_indicator) engine::Log::Warn("{}: the damage arrow has no child to turn", gameObject().name);
    if (!_damageImg)
        engine::Log::Warn("{}: the damage arrow has no image \"Image_Indicator\"", gameObject().name);
    if (_damageImg) {
        // Taken before any fade has lowered the alpha, since both showing and hiding reset the
        // picture to this colour.
        initDamageImgColor = _damageImg->color;
        EnsureSprite(_damageImg->sprite);
    }
}

void Indicator::ShowIndicator(engine::Transform* target) {
    // A hit may land during a fade, so the running tween is dropped before the colour is restored;
    // otherwise it would go on dimming the arrow.
    doFade.Kill();
    _target = target ? &target->gameObject() : nullptr;
    isDoFade = false;
    isUed = true;
    if (_damageImg) _damageImg->color = initDamageImgColor;
    StartTimeTimer(true);
}

void Indicator::HideDamageIndicatorImg(bool destroy) {
    isDoFade = true;
    StartTimeTimer(false);
    doFade.Kill();
    auto finish = [this, destroy] {
        isUed = false;
        isDoFade = false;
        ScreenIndicator* service = ScreenIndicator::instance;
        // Runs before the object is deactivated, and is skipped when the arrow was shown without a
        // target or the target is gone.
        if (destroy && service && _target) service->Forget(_target.Get());
        gameObject().SetActive(false);
    };
    // With nothing to fade, the arrow is released at once instead of after _damageDofadeTime.
    if (!_damageImg) {
        finish();
        return;
    }
    _damageImg->color = initDamageImgColor;
    doFade =
        engine::DOFade(*_damageImg, 0, _damageDofadeTime).SetEase(engine::Ease::Linear).OnComplete(finish);
}

void Indicator::SetIndicatorRotation(float angle) {
    if (_indicator) _indicator->SetLocalEulerAngles({0, 0, angle});
}

void Indicator::StartTimeTimer(bool isStart) {
    StopRoutine(hideTimer_);
    hideTimer_ = {};
    // The timeout passes false, so an arrow that merely expires does not make the service forget
    // its shooter.
    if (isStart) hideTimer_ = Invoke(_damageShowTime, [this] { HideDamageIndicatorImg(false); });
}
