#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

// A one-line text box. A click focuses it (the app then shows the on-screen keyboard and feeds
// typed text and editing keys through the event system); losing the selection, Enter or Escape
// ends the edit and notifies onEndEdit with the text. `characterLimit` (0: none) counts UTF-16
// units, as phone keyboards do: a Chinese character counts 1, most emoji 2; typed text that
// would pass the limit is cut at a whole character. Setting the text applies the limit too.
// Malformed UTF-8 and control characters are dropped. `textComponent` shows the text and
// `emptyHint` is shown only while the text is empty. The caret is a character index.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> emptyHint;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    // Fields: those of Selectable, text, characterLimit (>= 0), textComponent, emptyHint
    // (object paths).
    void Configure(ConfigReader& r) override;

    const std::string& text() const { return text_; }
    // Applies the limit; notifies onValueChanged when the text changes.
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);
    int characterLimit() const { return characterLimit_; }
    // Cuts the current text to the new limit.
    void SetCharacterLimit(int units);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit (notifying onEndEdit) when focused.
    void DeactivateInputField();
    // Caret as a character (code point) index, 0 .. length.
    size_t caretPosition() const { return caret_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect(UiEventSystem& system) override;
    bool OnTextInput(const std::string& utf8) override;
    bool OnKey(UiKey key) override;
    bool WantsTextInput() const override { return focused_; }

private:
    void Set(const std::string& utf8, bool notify);
    void Changed(bool notify);
    void ShowText();
    std::string Clean(const std::string& utf8) const;

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    size_t caret_ = 0;
};

}  // namespace engine
