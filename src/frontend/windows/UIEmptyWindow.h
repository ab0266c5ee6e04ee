#pragma once

#include <string>

#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A window whose screen is not built yet: it shows its title (the text of `titleKey` in the
// localization tables, set each time it is shown) and closes through its
// "Button_Close". Nothing else on it does anything, so a player can always get back out. A main
// window closes through UIMainController::Pop, a popup (`popup`) through HttpPop; with no window
// controller, or when it was shown outside the stacks, it closes its holder itself.
class UIEmptyWindow : public UIBaseWindow {
public:
    static constexpr const char* kCloseButtonName = "Button_Close";
    static constexpr const char* kTitleName = "Text_Title";

    std::string titleKey;
    bool popup = false;

    // Fields: those of UIBaseWindow, titleKey (a key the localization tables must have), popup.
    void Configure(engine::ConfigReader& reader) override;
    // Finds "Button_Close" and "Text_Title" and wires the button (with the click sound).
    void Awake() override;
    void OnEnable() override;

    void OnClickCloseBtn();
    // The back key closes it as its close button does.
    bool TakesBackKey() const override { return true; }
    void OnBackKey() override { OnClickCloseBtn(); }

    engine::Button* closeButton() const { return _closeBtn; }

private:
    void HideSelf();

    engine::Button* _closeBtn = nullptr;
    engine::Text* _titleTxt = nullptr;
};
