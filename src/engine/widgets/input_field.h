#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/math.h"
#include "base/object.h"
#include "engine/objects/component.h"
#include "engine/widgets/pointer_events.h"
#include "engine/widgets/ui_event.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text field. A press gives it focus, and while it has focus the platform's
// text input is on: typed text (UTF-8, Korean through the input method) is appended, the
// input method's unfinished syllable is shown after it in compositionColor with an
// underline, Backspace deletes the last character and Return submits a non-empty line.
// The caret sits at the end of the line. Control characters and broken UTF-8 are dropped.
class InputField : public Component, public PointerDownHandler {
public:
    // Called with the line when Return is pressed; the field is cleared first when
    // clearOnSubmit is set.
    UIEvent<const std::string&> onSubmit;
    bool clearOnSubmit = true;
    // The most characters (not bytes) the line holds; more typing is dropped.
    std::size_t characterLimit = 200;
    Color compositionColor{1.0f, 0.85f, 0.3f, 1.0f};

    const std::string& text() const { return text_; }
    void set_text(std::string_view text);
    // The input method's text being composed, as shown.
    const std::string& composition() const { return composition_; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The committed line; left-aligned, left-pivoted, as are the composition text, its
    // underline and the caret, which are moved to follow it.
    void set_textComponent(Text* text);
    void set_compositionText(Text* text);
    void set_compositionUnderline(Graphic* line);
    void set_caret(Graphic* caret);

    void OnPointerDown(const PointerEventData& event) override;

    // The UTF-8 characters of s that are whole and printable, in order.
    static std::string Sanitized(std::string_view s);
    // s without its last UTF-8 character.
    static std::string_view WithoutLastCharacter(std::string_view s);
    static std::size_t CharacterCount(std::string_view s);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string text_;
    std::string composition_;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Ref<Text> compositionText_;
    Ref<Graphic> underline_;
    Ref<Graphic> caret_;
};

}  // namespace Engine
