#pragma once

#include <string>

#include "engine/core/Component.h"

// A fixed HUD label in the five languages: sets the Text on its object to the run's language
// each time it is enabled. An empty translation falls back to the English one.
class LocalizedLabel : public engine::Component {
public:
    std::string english;
    std::string chineseSimplified;
    std::string chineseTraditional;
    std::string japanese;
    std::string portuguese;

    // Fields: english, chineseSimplified, chineseTraditional, japanese, portuguese.
    void Configure(engine::ConfigReader& reader) override;
    void OnEnable() override;

    // The translation for the current language.
    const std::string& Current() const;
};
