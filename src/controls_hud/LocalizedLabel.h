#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

// A fixed label: sets the Text on its object to the text of `key` in the run's language
// (engine::Localization) each time it is enabled (nothing while it has no key), and again in the
// first frame after the language changed (the start-up scene's labels exist before the start-up
// state chooses the language). A key that no localization table has is refused when the template
// loads, naming the template, the object and the key. Where the player points with a mouse
// (engine::Device::mousePointer) a text under "desktop." + key, when a table has one, replaces it
// (prompts that say "tap" on a phone say "click" there).
class LocalizedLabel : public engine::Component {
public:
    static constexpr const char* kDesktopPrefix = "desktop.";

    std::string key;

    // Field: key (required).
    void Configure(engine::ConfigReader& reader) override;
    void OnEnable() override;
    void Update() override;

    // The text for the current language.
    const std::string& Current() const;

private:
    void Refresh();
    std::string_view shownIn_;
};
