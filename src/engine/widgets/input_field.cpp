/*
 * Keeps one line of valid, printable UTF-8 and draws it with the unfinished composition and the
 * caret behind it. A press turns focus on; while focused, Update takes the frame's typed text,
 * then the composition, then Backspace and Return from Input. Changes to the line, the focus or
 * the wired parts end in Refresh, which lays the parts out from left to right. Sanitized filters
 * both ways into the line, set_text and typing, and the character helpers rely on that.
 */
#include "engine/widgets/input_field.h"

#include <cstdint>

#include "engine/drawing/graphic.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/text.h"
#include "engine/widgets/input.h"

namespace Engine {
namespace {

// The length of the valid UTF-8 sequence at the start of s and its code point, or 0 when
// the bytes are no character (overlong forms, surrogates and values past U+10FFFF too).
std::size_t DecodeOne(std::string_view s, char32_t& code) {
    // s must not be empty. The top bits of the first byte give the length and its other bits the
    // highest part of the code: C3 A9 gives 3 << 6 | 29 hex = E9. A sequence longer than its code
    // needs falls below min and is refused, as C0 80 is with code 0.
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    if ((b0 & 0xE0u) == 0xC0u) {
        length = 2, code = b0 & 0x1Fu, min = 0x80;
    } else if ((b0 & 0xF0u) == 0xE0u) {
        length = 3, code = b0 & 0x0Fu, min = 0x800;
    } else if ((b0 & 0xF8u) == 0xF0u) {
        length = 4, code = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Leaves out the controls below 20 hex, newline and tab among them, and 7F to 9F.
bool Printable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); }

void PlaceAt(Component* c, float x) {
    if (c == nullptr) return;
    RectTransform* r = c->rectTransform();
    if (r != nullptr) r->set_anchoredPosition({x, r->anchoredPosition().y});
}

}  // namespace

std::string InputField::Sanitized(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        char32_t code = 0;
        const std::size_t n = DecodeOne(s, code);
        if (n == 0) {
            // Only one byte is skipped, so a character right after a broken start survives: E2 41
            // gives A.
            s.remove_prefix(1);
            continue;
        }
        if (Printable(code)) out.append(s.substr(0, n));
        s.remove_prefix(n);
    }
    return out;
}

std::string_view InputField::WithoutLastCharacter(std::string_view s) {
    if (s.empty()) return s;
    // Steps back over continuation bytes to the lead byte: 61 C3 A9 becomes 61.
    std::size_t n = s.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0u) == 0x80u) --n;
    return s.substr(0, n);
}

std::size_t InputField::CharacterCount(std::string_view s) {
    std::size_t count = 0;
    // In valid UTF-8 each character has just one byte that is not a continuation byte.
    for (const char c : s) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    return count;
}

void InputField::set_text(std::string_view text) {
    // A text over the limit loses characters from its end until it fits.
    text_ = Sanitized(text);
    while (CharacterCount(text_) > characterLimit) text_.resize(WithoutLastCharacter(text_).size());
    Refresh();
}

void InputField::ActivateInputField() {
    focused_ = true;
    Input::StartTextInput();
    Refresh();
}

void InputField::DeactivateInputField() {
    // A field without focus must not stop the text input, which another field may be using.
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    Input::StopTextInput();
    Refresh();
}

void InputField::set_textComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::set_compositionText(Text* text) {
    compositionText_ = text;
    // The colour is taken only here, so a later change of compositionColor does not show until the
    // text is wired again.
    if (text != nullptr) text->set_color(compositionColor);
    Refresh();
}

void InputField::set_compositionUnderline(Graphic* line) {
    underline_ = line;
    if (line != nullptr) line->set_color(compositionColor);
    Refresh();
}

void InputField::set_caret(Graphic* caret) {
    caret_ = caret;
    Refresh();
}

void InputField::OnPointerDown(const PointerEventData& /*event*/) { ActivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    bool changed = false;
    // Text goes in before the keys are read, so letters and Return of one frame submit the whole
    // line.
    if (!Input::inputString().empty()) {
        const std::string typed = Sanitized(Input::inputString());
        std::string_view rest = typed;
        while (!rest.empty() && CharacterCount(text_) < characterLimit) {
            char32_t code = 0;
            // typed is already sanitized, so n is never 0 here and the loop moves on.
            const std::size_t n = DecodeOne(rest, code);
            text_.append(rest.substr(0, n));
            rest.remove_prefix(n);
        }
        changed = true;
    }
    if (Input::compositionString() != composition_) {
        composition_ = Input::compositionString();
        changed = true;
    }
    // While a syllable is composing, the input method owns Backspace and Return.
    if (composition_.empty()) {
        if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
            text_.resize(WithoutLastCharacter(text_).size());
            changed = true;
        }
        if (Input::GetKeyDown(KeyCode::Return) && !text_.empty()) {
            // A copy, because text_ may be cleared here or changed by a listener. Listeners find
            // the field already cleared and redrawn.
            const std::string line = text_;
            if (clearOnSubmit) text_.clear();
            Refresh();
            changed = false;
            onSubmit.Invoke(line);
        }
    }
    if (changed) Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Refresh() {
    Text* text = textComponent_.get();
    if (text == nullptr) return;
    text->set_text(text_);
    const float left = text->rectTransform() != nullptr ? text->rectTransform()->anchoredPosition().x : 0.0f;
    // With the line at 20 and 100 wide and a composition 30 wide, the composition and its
    // underline start at 120 and the caret stands at 150.
    const float end = left + (text_.empty() ? 0.0f : text->preferredWidth());
    float composedWidth = 0.0f;
    if (Text* composing = compositionText_.get()) {
        composing->set_text(composition_);
        composing->set_enabled(!composition_.empty());
        composedWidth = composition_.empty() ? 0.0f : composing->preferredWidth();
        PlaceAt(composing, end);
    }
    if (Graphic* line = underline_.get()) {
        line->set_enabled(!composition_.empty());
        PlaceAt(line, end);
        if (RectTransform* r = line->rectTransform()) r->set_sizeDelta({composedWidth, r->sizeDelta().y});
    }
    if (Graphic* caret = caret_.get()) {
        caret->set_enabled(focused_);
        PlaceAt(caret, end + composedWidth);
    }
}

}  // namespace Engine
