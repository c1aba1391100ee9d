/*
 * Feeds a text field with characters, compositions and keys one frame at a time, and checks the
 * line it keeps, what it submits and where its pieces stand. Each test goes through Input, whose
 * static state the field reads while the host steps, so the order is begin a frame, feed, then
 * step. Focus comes from a press or from ActivateInputField, and without it fed text is dropped.
 */
#include "engine/widgets/input_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/image.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/text.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// A field on a canvas with its typed text, composition, underline and caret, as the
// console builds it; frames begin as the presenter begins them.
class InputFieldTest : public ::testing::Test {
protected:
    // Declared before the canvas because members are initialised in order, so the host already
    // exists when CreateUI runs, and it is destroyed after the other members.
    GameHost host;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    InputField* field = nullptr;
    Text* typed = nullptr;
    Text* composing = nullptr;
    Image* underline = nullptr;
    Image* caret = nullptr;
    std::vector<std::string> submitted;

    void SetUp() override {
        canvas->AddComponent<Canvas>();
        canvas->rectTransform()->Stretch();
        GameObject* row = GameObject::CreateUI("Field", canvas->transform());
        row->rectTransform()->Place({0, 0}, {0, 0}, {100, 100}, {800, 100});
        row->AddComponent<Image>();
        field = row->AddComponent<InputField>();
        typed = Piece(row, "Text")->AddComponent<Text>();
        composing = Piece(row, "Composition")->AddComponent<Text>();
        underline = Piece(row, "Underline")->AddComponent<Image>();
        caret = Piece(row, "Caret")->AddComponent<Image>();
        typed->set_fontSize(40);
        composing->set_fontSize(40);
        field->set_textComponent(typed);
        field->set_compositionText(composing);
        field->set_compositionUnderline(underline);
        field->set_caret(caret);
        field->onSubmit.AddListener([this](const std::string& line) { submitted.push_back(line); });
        host.Step(1);
    }
    void TearDown() override {
        // Input is reached through static calls and outlives the fixture, so a wish for text input
        // or a fed key left here would leak into the next test.
        Input::StopTextInput();
        Input::BeginFrame();
    }
    static GameObject* Piece(GameObject* row, const char* name) {
        GameObject* go = GameObject::CreateUI(name, row->transform());
        // Every piece gets the same left-middle anchor and pivot, which is what lets the tests
        // compare their x values directly.
        go->rectTransform()->Place({0, 0.5f}, {0, 0.5f}, {20, 0}, {700, 60});
        return go;
    }
    // One frame with what the back end would have fed before it.
    void Frame(const std::function<void()>& feed = {}) {
        // The feed must fall between BeginFrame and the step: the field reads the frame's input
        // during the step.
        Input::BeginFrame();
        if (feed) feed();
        host.Step(1);
    }
    void Key(KeyCode key) {
        Frame([key] { Input::PressKey(key); });
        // Released after the step, so the key is down for that frame and the next call with the
        // same key counts as a new press.
        Input::ReleaseKey(key);
    }
    float X(Component* c) const { return c->rectTransform()->anchoredPosition().x; }
};

TEST_F(InputFieldTest, TakesTextOnlyWhileFocusedAndTurnsTextInputOnAndOff) {
    Frame([] { Input::AddText("ignored"); });
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(Input::textInputWanted());
    EXPECT_FALSE(caret->enabled());

    EventSystem events;
    events.PointerDown({300, 150});  // a press on the field gives it focus
    events.PointerUp({300, 150});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted());
    EXPECT_TRUE(caret->enabled());

    field->DeactivateInputField();
    EXPECT_FALSE(Input::textInputWanted());
    EXPECT_FALSE(caret->enabled());
}

TEST_F(InputFieldTest, AppendsTypedAsciiAndKoreanAndDropsControlsAndBrokenBytes) {
    field->ActivateInputField();
    // The steps build on one another: each line is the whole text after all the steps so far, so a
    // step whose input is rejected repeats the line before it.
    const struct {
        const char* typed;
        const char* line;
    } steps[] = {
        {"echo ", "echo "},
        {"안녕", "echo 안녕"},
        {"\t\x7f!", "echo 안녕!"},               // a tab and DEL are no text
        {"\xEA\xB0", "echo 안녕!"},              // a cut character
        {"\xC0\xAF\xED\xA0\x80", "echo 안녕!"},  // an overlong slash, a surrogate
        {"😀", "echo 안녕!😀"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        Frame([&s] { Input::AddText(s.typed); });
        EXPECT_EQ(field->text(), s.line);
        EXPECT_EQ(typed->text(), s.line);
    }
    // The caret follows the end of the line.
    EXPECT_FLOAT_EQ(X(caret), X(typed) + typed->preferredWidth());
}

TEST_F(InputFieldTest, ShowsTheCompositionAfterTheLineUntilItIsCommitted) {
    field->ActivateInputField();
    Frame([] { Input::AddText("a"); });
    // Each composition replaces the last one instead of adding to it, so the second frame leaves
    // one syllable, not two.
    Frame([] { Input::SetComposition("ㅎ"); });
    Frame([] { Input::SetComposition("하"); });
    EXPECT_EQ(field->text(), "a") << "a syllable being composed is not yet text";
    EXPECT_EQ(field->composition(), "하");
    EXPECT_EQ(composing->text(), "하");
    EXPECT_TRUE(composing->enabled());
    EXPECT_TRUE(underline->enabled());
    EXPECT_EQ(composing->color(), field->compositionColor);
    const float end = X(typed) + typed->preferredWidth();
    EXPECT_FLOAT_EQ(X(composing), end);
    EXPECT_FLOAT_EQ(X(underline), end);
    EXPECT_FLOAT_EQ(underline->rectTransform()->sizeDelta().x, composing->preferredWidth());
    EXPECT_FLOAT_EQ(X(caret), end + composing->preferredWidth());

    // While composing, Backspace and Return belong to the input method.
    Key(KeyCode::Backspace);
    // Neither key frame sets the composition again, so this also relies on a composition lasting
    // across frames until text is committed.
    Key(KeyCode::Return);
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(submitted.empty());

    Frame([] { Input::AddText("한"); });  // the input method commits the syllable
    EXPECT_EQ(field->text(), "a한");
    EXPECT_EQ(field->composition(), "");
    EXPECT_FALSE(composing->enabled());
    EXPECT_FALSE(underline->enabled());
}

TEST_F(InputFieldTest, BackspaceDeletesOneWholeCharacter) {
    field->ActivateInputField();
    Frame([] { Input::AddText("a한😀"); });
    // In UTF-8 the three characters take 1, 3 and 4 bytes, so the presses remove 4, then 3, then
    // 1. The fourth press meets an empty line and must change nothing.
    const char* after[] = {"a한", "a", "", ""};
    for (const char* line : after) {
        Key(KeyCode::Backspace);
        EXPECT_EQ(field->text(), line);
    }
}

TEST_F(InputFieldTest, ReturnSubmitsANonEmptyLineAndClearsIt) {
    field->ActivateInputField();
    Key(KeyCode::Return);
    EXPECT_TRUE(submitted.empty()) << "an empty line is not submitted";
    Frame([] { Input::AddText("getSaveValue gem"); });
    Key(KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"getSaveValue gem"});
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(typed->text(), "");
}

TEST_F(InputFieldTest, KeepsAtMostTheCharacterLimit) {
    field->characterLimit = 3;
    field->ActivateInputField();
    // The limit counts characters, not bytes: of these four syllables, 12 bytes in all, the first
    // three stay, which is 9 bytes.
    Frame([] { Input::AddText("가나다라"); });
    EXPECT_EQ(field->text(), "가나다");
    // Setting the text from code is cut to the limit too, not just typing.
    field->set_text("abcdef\n");
    EXPECT_EQ(field->text(), "abc");
}

}  // namespace
