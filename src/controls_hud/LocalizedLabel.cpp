#include "controls_hud/LocalizedLabel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LoadingOnces.h"

REGISTER_COMPONENT(LocalizedLabel);

void LocalizedLabel::Configure(engine::ConfigReader& r) {
    r.Field("english", english);
    r.Field("chineseSimplified", chineseSimplified);
    r.Field("chineseTraditional", chineseTraditional);
    r.Field("japanese", japanese);
    r.Field("portuguese", portuguese);
}

void LocalizedLabel::OnEnable() {
    if (auto* t = gameObject().GetComponent<engine::Text>()) t->text = Current();
}

const std::string& LocalizedLabel::Current() const {
    const GameLanguage language = LoadingOnces::CurrentLanguage();
    const std::string* pick = &english;
    switch (language) {
        case GameLanguage::ChineseSimplified:
            pick = &chineseSimplified;
            break;
        case GameLanguage::ChineseTraditional:
            pick = &chineseTraditional;
            break;
        case GameLanguage::Japanese:
            pick = &japanese;
            break;
        case GameLanguage::Portuguese:
            pick = &portuguese;
            break;
        case GameLanguage::English:
            break;
    }
    return pick->empty() ? english : *pick;
}
