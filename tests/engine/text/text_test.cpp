/*
 * Checks text from the choice of font to the pixels of a frame. The fixture keeps a canvas in a
 * small scene, puts labels in its middle and turns the scene into a draw list, in which a text is
 * one textured command, plus one beneath it for a shadow or outline. Most checks read the
 * position, size and colour of those commands; two draw the list headless and sample pixels.
 * Others compare a global count of rasterisations before and after a change, so labels have to be
 * built before the count is taken unless their first rasterisation is meant to be included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/backends/video.h"
#include "engine/drawing/image.h"
#include "engine/drawing/scene_renderer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/text/font_library.h"
#include "engine/text/text.h"
#include "support/game_host.h"

using namespace Engine;

namespace {

// A canvas with one label of a given size in its middle; draw lists are built the way a
// frame builds them.
class TextTest : public ::testing::Test {
protected:
    GameHost host;
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        // The canvas covers the whole frame, 1080 by 1920 units, so the middle that the tests
        // compute with is (540, 960).
        canvas->rectTransform()->Stretch();
    }

    // The label's object owns the returned Text, so the pointer ends with
    // DestroyImmediate(text->gameObject()). Tests that loop over cases do that, or old labels
    // would add commands to the next case.
    Text* MakeLabel(std::string_view s, Vector2 size, int fontSize = 40) {
        GameObject* go = GameObject::CreateUI("Label", canvas->transform());
        go->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text* text = go->AddComponent<Text>();
        text->set_text(s);
        text->set_fontSize(fontSize);
        return text;
    }

    // The reference is to the one list the fixture keeps, and the next Build() replaces its
    // commands.
    const DrawList& Build() {
        renderer_.Build(list_);
        return list_;
    }

    // The commands of the last build that draw a text (plain rectangles are backgrounds).
    std::vector<DrawCommand> TextCommands() {
        // Builds the scene again and returns copies, so a test can keep a command of one build and
        // compare it with the next.
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : Build().commands()) {
            if (c.texture != nullptr) out.push_back(c);
        }
        return out;
    }

private:
    SceneRenderer renderer_;
    DrawList list_;
};

// Compares red, green and blue separately and ignores alpha.
bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(FontLibraryTest, KoreanIsDrawnWithAFaceThatHasHangul) {
    FontLibrary& fonts = FontLibrary::instance();
    ASSERT_TRUE(fonts.available());
    const FontFile* main = fonts.face(FontRole::Main, false);
    // Fatal, since the next line reads through the pointer. The message names the package to
    // install.
    ASSERT_NE(main, nullptr) << "no Korean-capable font; install fonts-nanum";
    // Puts the chosen font into the test report, which helps when results differ between machines.
    RecordProperty("main_font", main->family + " " + main->path.string());
    EXPECT_TRUE(fonts.Covers(FontRole::Main, false, "강화하기 Forge 12%"));
    EXPECT_TRUE(fonts.Covers(FontRole::Main, true, "강화하기"));
    EXPECT_EQ(fonts.RoleFor("무기 Lv.12", false), FontRole::Main);
    // The Latin fallback does not draw Hangul: choosing it for Korean would show boxes.
    if (fonts.face(FontRole::Fallback, false) != nullptr) {
        EXPECT_FALSE(fonts.Covers(FontRole::Fallback, false, "강"));
        // One character that the main face lacks is enough to move the whole string to the
        // fallback face, Latin letters included.
        EXPECT_EQ(fonts.RoleFor("Smile \u263A", false), FontRole::Fallback) << "the main face has no U+263A";
    }
    // The same face, weight and size is opened once.
    TTF_Font* a = fonts.Font(FontRole::Main, false, 33);
    // Counted after the first request, so the second one must return the same pointer and leave
    // the count alone.
    const std::size_t open = fonts.openFontCount();
    EXPECT_EQ(fonts.Font(FontRole::Main, false, 33), a);
    EXPECT_EQ(fonts.openFontCount(), open);
}

// A text drawn headless puts its colour inside its rectangle and nothing around it. Each
// read of a pixel copies the whole frame, so the frame is small and the samples sparse.
TEST_F(TextTest, HeadlessRenderInksInsideTheRectangleOnly) {
    // 1080 by 1920 canvas pixels divided by 6 give the 180 by 320 frame. The two have to change
    // together.
    constexpr float kScale = 6;  // canvas pixels per frame pixel
    auto video = Video::Create({.headless = true, .width = 180, .height = 320});
    ASSERT_TRUE(video);
    const auto pixel = [&](float x, float y) {
        return video->ReadPixel(static_cast<int>(x / kScale), static_cast<int>(y / kScale));
    };
    struct Case {
        const char* name;
        const char* text;
        Color ink;
        Color background;
        bool outline;
    };
    const Case cases[] = {
        {"English, light on dark", "Forge on", Color::White(), Color::Black(), false},
        {"Korean, dark on light", "무기 강화", Color::Black(), Color::White(), false},
        {"Korean, outlined on grey", "강화하기", Color::White(), {0.5f, 0.5f, 0.5f, 1.0f}, true},
    };
    // Works out to x 90, y 840, 900 wide and 240 high, centred on the canvas like the label made
    // below.
    const Rect box{540 - 450, 960 - 120, 900, 240};  // canvas pixels, y down
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The background is created before the label so that the letters are drawn over it.
        GameObject* back = GameObject::CreateUI("Back", canvas->transform());
        back->rectTransform()->Stretch();
        back->AddComponent<Image>()->set_color(c.background);
        Text* text = MakeLabel(c.text, {box.width, box.height}, 150);
        text->set_alignment(TextAnchor::MiddleCenter);
        text->set_color(c.ink);
        if (c.outline) text->SetOutline(Color::Black(), 8);
        video->Draw(Build(), Color::Black());

        int ink = 0, outline = 0, samples = 0;
        // Starting 3 in puts the samples in the middle of a frame pixel, and a step of 18 moves
        // three frame pixels. That makes 14 rows of 50, or 700 samples: more than 17 and fewer
        // than 350 must have the ink's colour, and more than 8 the outline's.
        for (float y = box.y + 3; y < box.y + box.height; y += 18) {
            for (float x = box.x + 3; x < box.x + box.width; x += 18) {
                const Color p = pixel(x, y);
                ++samples;
                if (Near(p, c.ink, 0.2f)) ++ink;
                // Counted in all cases but checked with an outline alone, where the grey
                // background is far enough from both black and white not to be counted as either.
                if (Near(p, Color::Black(), 0.2f)) ++outline;
            }
        }
        EXPECT_GT(ink, samples / 40) << "too little of the text's colour inside its rectangle";
        EXPECT_LT(ink, samples / 2) << "the rectangle is filled, not lettered";
        if (c.outline) {
            EXPECT_GT(outline, samples / 80) << "no outline around the letters";
        }
        // Samples one row 30 above the rectangle and one 30 below it, starting 30 to the left of
        // its edge.
        for (float x = box.x - 30; x < box.x + box.width + 30; x += 30) {
            for (float y : {box.y - 30, box.y + box.height + 30}) {
                EXPECT_TRUE(Near(pixel(x, y), c.background, 0.05f))
                    << "ink outside the rectangle at " << x << ", " << y;
            }
        }
        // Both go, or the next case would be drawn over this one's letters.
        DestroyImmediate(back);
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(TextTest, DifferentHangulGivesDifferentPictures) {
    // Glyphs missing from the font would all be drawn as the same box.
    auto video = Video::Create({.headless = true, .width = 135, .height = 240});
    ASSERT_TRUE(video);
    Text* text = MakeLabel("", {560, 560}, 480);
    text->set_alignment(TextAnchor::MiddleCenter);
    // Draws a string in the same label and reduces the frame to lit or unlit samples. The frame is
    // an eighth of the canvas, so a step of 24 is three frame pixels and the 560 square gives 24
    // by 24 bits.
    const auto picture = [&](const char* s) {
        text->set_text(s);
        video->Draw(Build(), Color::Black());
        std::vector<bool> bits;
        for (float y = 960 - 280; y < 960 + 280; y += 24) {
            for (float x = 540 - 280; x < 540 + 280; x += 24) {
                bits.push_back(video->ReadPixel(static_cast<int>(x / 8), static_cast<int>(y / 8)).r > 0.5f);
            }
        }
        return bits;
    };
    const auto ga = picture("가");
    // Without this, a blank first picture would also differ from the second one and the test would
    // pass.
    EXPECT_GT(std::count(ga.begin(), ga.end(), true), 10);
    EXPECT_NE(ga, picture("몸"));
}

TEST_F(TextTest, OnlyAChangeOfTheLettersRasterisesAgain) {
    struct Case {
        const char* name;
        // Applied to a label that is already built; the flag says whether the change may cost one
        // new rasterisation.
        std::function<void(Text&)> change;
        bool rasterises;
    };
    // What changes the letters or their layout rasterises; what can be done while drawing does
    // not. Position, vertical alignment, colour, tint and shadow are of the second kind, while
    // horizontal alignment and the width of a wrapping text are of the first.
    const Case cases[] = {
        {"nothing", [](Text&) {}, false},
        {"the same text again", [](Text& t) { t.set_text("Level 12"); }, false},
        {"colour and alpha",
         [](Text& t) {
             t.set_color({1, 0, 0, 0.5f});
         },
         false},
        {"a button's tint",
         [](Text& t) {
             t.set_tint({0.5f, 0.5f, 0.5f, 1});
         },
         false},
        {"shadow",
         [](Text& t) {
             t.SetShadow({0, 0, 0, 1}, {3, -3});
         },
         false},
        {"moved",
         [](Text& t) {
             t.rectTransform()->set_anchoredPosition({50, 80});
         },
         false},
        {"vertical alignment", [](Text& t) { t.set_alignment(TextAnchor::LowerLeft); }, false},
        {"taller rectangle, no best fit",
         [](Text& t) {
             t.rectTransform()->set_sizeDelta({400, 300});
         },
         false},
        {"wider rectangle, no wrapping",
         [](Text& t) {
             t.set_wrap(false);
             // Applies the wrap switch now, so its rasterisation falls before the inner count. The
             // width change after it must then add none, which leaves the outer count at one.
             t.Rebuild();
             const auto before = Text::rasterizationCount();
             t.rectTransform()->set_sizeDelta({500, 100});
             t.Rebuild();
             EXPECT_EQ(Text::rasterizationCount(), before);
         },
         true},  // the wrap switch itself rasterises once
        {"text", [](Text& t) { t.set_text("Level 13"); }, true},
        {"font size", [](Text& t) { t.set_fontSize(41); }, true},
        {"bold", [](Text& t) { t.set_fontStyle(FontStyle::Bold); }, true},
        {"horizontal alignment", [](Text& t) { t.set_alignment(TextAnchor::UpperRight); }, true},
        {"line spacing", [](Text& t) { t.set_lineSpacing(1.5f); }, true},
        {"wider rectangle, wrapping",
         [](Text& t) {
             t.rectTransform()->set_sizeDelta({500, 100});
         },
         true},
        {"outline",
         [](Text& t) {
             t.SetOutline({0, 0, 0, 1}, 2);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeLabel("Level 12", {400, 100});
        // Builds once so that the label's first rasterisation lies before the count.
        Build();
        const auto before = Text::rasterizationCount();
        c.change(*text);
        // Thirty frames tell a single new rasterisation from one in each frame.
        for (int frame = 0; frame < 30; ++frame) {
            host.Step();
            Build();
        }
        EXPECT_EQ(Text::rasterizationCount() - before, c.rasterises ? 1u : 0u);
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(TextTest, ManyUnchangedTextsRasteriseOnceOverManyFrames) {
    for (int i = 0; i < 50; ++i) {
        Text* t = MakeLabel("Gold " + std::to_string(i) + " 골드", {300, 60}, 32);
        // Spreads the labels from -750 to 720 around the middle, which keeps them inside the
        // canvas.
        t->rectTransform()->set_anchoredPosition({0, static_cast<float>(i * 30 - 750)});
    }
    // Taken before the first build, so the expected 50 are the first rasterisations themselves and
    // the 300 frames may add none.
    const auto before = Text::rasterizationCount();
    for (int frame = 0; frame < 300; ++frame) {
        host.Step();
        Build();
    }
    EXPECT_EQ(Text::rasterizationCount() - before, 50u);
}

TEST_F(TextTest, WrapsInsideTheWidth) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        bool wrap;
        int minLines;
        int maxLines;
    };
    // The line counts are ranges because they depend on the font that is installed. Line breaks in
    // the text count even without wrapping, and "\r\n" is one break, so that case has exactly
    // three lines.
    const Case cases[] = {
        {"one line when it fits", "Forge", 400, true, 1, 1},
        {"English at spaces", "The quick brown fox jumps over the lazy dog", 300, true, 3, 6},
        {"Korean at spaces", "무기 하나를 한 단계씩 강화하세요", 260, true, 2, 5},
        {"a word longer than a line", "Supercalifragilisticexpialidocious", 200, true, 3, 8},
        {"Korean without spaces", "가나다라마바사아자차카타파하", 200, true, 3, 8},
        {"explicit line breaks, no wrapping", "Line one\nLine two\r\nthree", 100, false, 3, 3},
        {"no wrapping overflows", "The quick brown fox jumps over the lazy dog", 300, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeLabel(c.text, {c.width, 600});
        text->set_wrap(c.wrap);
        // Builds the scene, so the line count read below belongs to the text and wrap mode set
        // above. The whole text is one command, however many lines it has.
        const auto commands = TextCommands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_GE(text->lineCount(), c.minLines);
        EXPECT_LE(text->lineCount(), c.maxLines);
        if (c.wrap) {
            EXPECT_LE(commands[0].width, c.width);
        }
        EXPECT_NEAR(commands[0].height, text->preferredHeight(), 1.0f);
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(TextTest, KoreanBreaksBetweenWordsRatherThanInsideThem) {
    // "가 나다라마" in a width that holds four syllables: at the space the lines are "가" and
    // "나다라마"; breaking between syllables would give "가 나다" and "라마", narrower.
    Text* probe = MakeLabel("나다라마", {1000, 100});
    // Measured with the installed font, so the test does not depend on its metrics.
    const float fourSyllables = probe->preferredWidth();
    // One pixel more than four syllables leaves room for rounding but not for a fifth syllable or
    // the space.
    Text* text = MakeLabel("가 나다라마", {fourSyllables + 1, 400});
    text->Rebuild();
    EXPECT_EQ(text->lineCount(), 2);
    // Two commands because the probe is still in the scene: [0] is the probe and [1] the wrapped
    // label. Its width is that of its longest line, which must be the whole word.
    ASSERT_EQ(TextCommands().size(), 2u);
    EXPECT_NEAR(TextCommands()[1].width, fourSyllables, 1.0f);
}

TEST_F(TextTest, AlignsInsideTheRectangle) {
    const float left = 540 - 300, top = 960 - 150, right = 540 + 300, bottom = 960 + 150;  // y down
    const TextAnchor anchors[] = {TextAnchor::UpperLeft,  TextAnchor::UpperCenter,  TextAnchor::UpperRight,
                                  TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight,
                                  TextAnchor::LowerLeft,  TextAnchor::LowerCenter,  TextAnchor::LowerRight};
    Text* text = MakeLabel("Align me", {600, 300});
    for (TextAnchor anchor : anchors) {
        // Relies on the anchors being numbered 0 to 8 row by row, so i % 3 is the column and i / 3
        // the row. MiddleRight is 5: column 2 gives x = 840 - width, row 1 gives y = 960 - height
        // / 2.
        const int i = static_cast<int>(anchor);
        SCOPED_TRACE(i);
        text->set_alignment(anchor);
        const DrawCommand c = TextCommands().at(0);
        // The text has to be narrower than the rectangle, or left, centre and right would not
        // differ.
        EXPECT_LT(c.width, 600.0f);
        const float expectedX = i % 3 == 0 ? left : i % 3 == 1 ? 540 - c.width / 2 : right - c.width;
        const float expectedY = i / 3 == 0 ? top : i / 3 == 1 ? 960 - c.height / 2 : bottom - c.height;
        EXPECT_NEAR(c.x, expectedX, 1.0f);
        EXPECT_NEAR(c.y, expectedY, 1.0f);
    }
}

TEST_F(TextTest, OutlineAndShadowAreDrawnUnderTheLettersInTheirColour) {
    Text* text = MakeLabel("Effect", {600, 200});
    text->set_color({1, 1, 0, 0.5f});
    auto commands = TextCommands();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand plain = commands[0];

    // The offset has y up while draw commands have y down, so -6 here becomes +6 in the command.
    text->SetShadow({0, 0, 1, 1}, {4, -6});  // right and down
    commands = TextCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, (Color{0, 0, 1, 0.5f})) << "the shadow fades with the text";
    EXPECT_EQ(commands[1].color, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(commands[0].texture, commands[1].texture) << "a shadow reuses the letters";
    EXPECT_NEAR(commands[0].x - commands[1].x, 4.0f, 0.01f);
    EXPECT_NEAR(commands[0].y - commands[1].y, 6.0f, 0.01f);
    EXPECT_NEAR(commands[1].x, plain.x, 0.01f);
    // The letters are multiplied in all four channels: (1, 1, 0, 0.5) becomes (0.5, 0.5, 0, 0.25).
    // The shadow takes over just the alpha and keeps its blue at 1.
    text->set_tint({0.5f, 0.5f, 0.5f, 0.5f});
    commands = TextCommands();
    EXPECT_EQ(commands[1].color, (Color{0.5f, 0.5f, 0, 0.25f})) << "drawn in colour times tint";
    EXPECT_EQ(commands[0].color, (Color{0, 0, 1, 0.25f}));
    // Back to white, since the outline's alpha of 0.5 below assumes no tint.
    text->set_tint(Color::White());

    // Takes the shadow's place, as there are still two commands. An outline has a texture of its
    // own, unlike a shadow, but with the same x and width, so that it lines up with the letters.
    text->SetOutline({0, 0, 0, 1}, 3);
    commands = TextCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, (Color{0, 0, 0, 0.5f}));
    EXPECT_NE(commands[0].texture, commands[1].texture);
    EXPECT_EQ(commands[0].x, commands[1].x);
    EXPECT_EQ(commands[0].width, commands[1].width);
    // 3 on the left and 3 on the right make 6. The wider picture starts 3 further left, which
    // keeps the letters in place.
    EXPECT_NEAR(commands[1].width, plain.width + 6.0f, 1.0f) << "room for the outline on both sides";
    EXPECT_NEAR(commands[1].x, plain.x - 3.0f, 1.0f) << "the letters stay where they were";
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    Text* text = MakeLabel("Forge one weapon upward, level by level, on luck alone", {300, 100}, 80);
    text->Rebuild();
    EXPECT_EQ(text->resolvedFontSize(), 80);
    // Shows that the text really overflows at size 80; otherwise the shrinking below would prove
    // nothing.
    EXPECT_GT(TextCommands().at(0).height, 100.0f);

    text->set_bestFit(true);
    text->set_bestFitMinSize(8);
    const DrawCommand c = TextCommands().at(0);
    EXPECT_LT(text->resolvedFontSize(), 80);
    EXPECT_GE(text->resolvedFontSize(), 8);
    EXPECT_LE(c.width, 300.0f);
    EXPECT_LE(c.height, 100.0f);
    // One size larger would not have fitted.
    Text* larger = MakeLabel(text->text(), {300, 1000}, text->resolvedFontSize() + 1);
    EXPECT_GT(larger->preferredHeight(), 100.0f);

    text->set_text("Fits");
    // Called for the build alone, which works out the size anew for the shorter text.
    TextCommands();
    EXPECT_EQ(text->resolvedFontSize(), 80) << "best fit never grows a text past its size";
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    Text* text = MakeLabel("", {300, 100});
    EXPECT_TRUE(TextCommands().empty());
    EXPECT_EQ(text->preferredWidth(), 0.0f);
    // The same label has to come back once it has letters, so being empty must not switch it off
    // for good.
    text->set_text("x");
    EXPECT_EQ(TextCommands().size(), 1u);
}
