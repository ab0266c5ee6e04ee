/*
 * Writes the localized text for a key into the Text on the same object. It does so on enabling and
 * again from Update whenever the current language differs from the one last written.
 */
#include "controls_hud/LocalizedLabel.h"

#include "engine/app/Device.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Configure(engine::ConfigReader& r) {
    if (!r.Has("key")) r.Fail("key", "missing: a label names its text in the localization tables");
    r.Field("key", key);
    // The plain key must exist even if a desktop text does, because Current falls back to it.
    if (!engine::Localization::Instance().Has(key))
        r.Fail("key", "no text '" + key + "' in the localization tables (assets/localization/)");
}

void LocalizedLabel::OnEnable() {
    Refresh();
}

void LocalizedLabel::Update() {
    if (!key.empty() && shownIn_ != engine::Localization::Instance().Language()) Refresh();
}

void LocalizedLabel::Refresh() {
    // A label made in code gets its key after it was enabled.
    if (key.empty()) return;
    if (auto* t = gameObject().GetComponent<engine::Text>()) t->text = Current();
    // Recorded even when there is no Text, so Update does not retry every frame.
    shownIn_ = engine::Localization::Instance().Language();
}

const std::string& LocalizedLabel::Current() const {
    engine::Localization& texts = engine::Localization::Instance();
    // With a mouse pointer, the prefixed key wins if the tables have it.
    if (engine::Device::mousePointer()) {
        const std::string desktop = kDesktopPrefix + key;
        if (texts.Has(desktop)) return texts.Text(desktop);
    }
    return texts.Text(key);
}
