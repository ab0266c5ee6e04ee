/*
 * Keeps an edited string and its caret in step while text arrives from configuration, setters and
 * the keyboard. Whole strings go through Clean, typed pieces are filtered in OnTextInput, and
 * edits made after configuration end in Changed, which refreshes the display before telling
 * listeners. The caret counts code points while the string holds bytes, so edits at the caret
 * convert through utf8::ByteOffset. Typing and keys take effect only between ActivateInputField
 * and DeactivateInputField, which share focused_.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiConfig.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

REGISTER_COMPONENT(InputField);

void InputField::Configure(ConfigReader& r) {
    Selectable::Configure(r);
    uiconfig::Ranged(r, "characterLimit", characterLimit_, 0, 1 << 20);
    r.Field("text", text_);
    if (utf8::Sanitize(text_) != text_) r.Fail("text", "is not valid UTF-8");
    // characterLimit_ must already be read here, since Clean cuts to it. Nothing is shown or
    // notified yet; Awake does the first display.
    text_ = Clean(text_);
    r.Reference("textComponent", textComponent);
    r.Reference("emptyHint", emptyHint);
    caret_ = utf8::CodePointCount(text_);
}

std::string InputField::Clean(const std::string& in) const {
    std::string s = utf8::Sanitize(in);
    if (s.size() != in.size()) Log::Warn("text field '{}': dropped malformed UTF-8 bytes", gameObject().name);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t cp;
        utf8::DecodeNext(s, i, cp);
        // A one-line field keeps no line breaks, tabs or other control characters.
        if (cp < 0x20 || cp == 0x7F) continue;
        out.append(s, start, i - start);
    }
    // Cutting comes after the filter, so dropped control characters use up none of the limit.
    if (characterLimit_ > 0) out = utf8::TruncateUtf16(out, static_cast<size_t>(characterLimit_));
    return out;
}

void InputField::Awake() {
    Selectable::Awake();
    ShowText();
}

void InputField::SetText(const std::string& utf8) {
    Set(utf8, true);
}

void InputField::SetTextWithoutNotify(const std::string& utf8) {
    Set(utf8, false);
}

void InputField::Set(const std::string& in, bool notify) {
    std::string s = Clean(in);
    // Compares the cleaned text, so input that differs only in dropped characters neither notifies
    // nor moves the caret.
    if (s == text_) return;
    text_ = std::move(s);
    caret_ = utf8::CodePointCount(text_);
    Changed(notify);
}

void InputField::SetCharacterLimit(int units) {
    characterLimit_ = units < 0 ? 0 : units;
    std::string s = Clean(text_);
    if (s == text_) return;
    text_ = std::move(s);
    // The caret stays put unless the cut removed its place: with text cut from 8 characters to 5,
    // caret 3 stays and caret 7 becomes 5.
    caret_ = std::min(caret_, utf8::CodePointCount(text_));
    Changed(true);
}

void InputField::Changed(bool notify) {
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = emptyHint.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || focused_) return;
    focused_ = true;
    caret_ = utf8::CodePointCount(text_);
    if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a nested call from a listener returns at once and onEndEdit
    // fires once per edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect(UiEventSystem& system) {
    DeactivateInputField();
    Selectable::OnDeselect(system);
}

bool InputField::OnTextInput(const std::string& typed) {
    if (!focused_) return false;
    std::string clean = utf8::Sanitize(typed);
    if (clean.size() != typed.size())
        Log::Warn("text field '{}': dropped malformed UTF-8 input", gameObject().name);
    size_t used = utf8::Utf16Length(text_);
    size_t at = utf8::ByteOffset(text_, caret_);
    std::string insert;
    size_t added = 0;
    for (size_t i = 0; i < clean.size();) {
        size_t start = i;
        char32_t cp;
        utf8::DecodeNext(clean, i, cp);
        if (cp < 0x20 || cp == 0x7F) continue;
        // Stops at the first character that does not fit, even if a later one would: with limit 5
        // and 4 units used, typing "a", an emoji of 2 units, then "b" keeps only the "a".
        if (characterLimit_ > 0 && used + utf8::Utf16Units(cp) > static_cast<size_t>(characterLimit_)) break;
        used += utf8::Utf16Units(cp);
        insert.append(clean, start, i - start);
        ++added;
    }
    // Input with nothing to insert still counts as handled, but raises no change.
    if (added == 0) return true;
    text_.insert(at, insert);
    caret_ += added;
    Changed(true);
    return true;
}

bool InputField::OnKey(UiKey key) {
    if (!focused_) return false;
    size_t length = utf8::CodePointCount(text_);
    switch (key) {
        case UiKey::Backspace:
            if (caret_ == 0) return true;
            // Both offsets are taken before the erase. With the caret after one ASCII letter and a
            // Chinese character of 3 bytes, they are 1 and 4, so 3 bytes go.
            text_.erase(utf8::ByteOffset(text_, caret_ - 1),
                        utf8::ByteOffset(text_, caret_) - utf8::ByteOffset(text_, caret_ - 1));
            --caret_;
            Changed(true);
            return true;
        case UiKey::Delete:
            if (caret_ >= length) return true;
            text_.erase(utf8::ByteOffset(text_, caret_),
                        utf8::ByteOffset(text_, caret_ + 1) - utf8::ByteOffset(text_, caret_));
            Changed(true);
            return true;
        case UiKey::Left:
            if (caret_ > 0) --caret_;
            return true;
        case UiKey::Right:
            if (caret_ < length) ++caret_;
            return true;
        case UiKey::Home:
            caret_ = 0;
            return true;
        case UiKey::End:
            caret_ = length;
            return true;
        case UiKey::Enter:
        case UiKey::Escape:
            DeactivateInputField();
            return true;
    }
    return false;
}

}  // namespace engine
