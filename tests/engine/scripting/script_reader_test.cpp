// The script reader: every form of event it reads, every kind of bad line it refuses,
// and the line numbers it gives both in a file with comments, blank lines and CRLF.
#include <gtest/gtest.h>

#include <string>

#include "engine/scripting/script_reader.h"

using namespace Engine;

namespace {

using Kind = ScriptTarget::Kind;

// Each row is a script of one line. Together they cover the edges still accepted: the canvas
// corners 0,0 and 1080,1920, the highest frame 2147483646, blanks after a comma, tabs between
// words, and names with a space in them.
TEST(ScriptReader, ReadsEachFormOfEvent) {
    const struct {
        const char* line;
        int frame;
        ScriptAction action;
        Kind kind;
        // Written back in one normal form, so it can differ from the input: a path gains its
        // leading slash, "10.5, 20.25" loses its blank, and "@Button#1" becomes "@Button" because
        // the first match is the default.
        const char* target;  // the target as ToString writes it back
    } cases[] = {
        {"0 tap 540,960", 0, ScriptAction::Tap, Kind::Point, "540,960"},
        {"12 down 0,0", 12, ScriptAction::Down, Kind::Point, "0,0"},
        {"3 move 1080,1920", 3, ScriptAction::Move, Kind::Point, "1080,1920"},
        {"3 move 10.5, 20.25", 3, ScriptAction::Move, Kind::Point, "10.5,20.25"},
        {"4 up", 4, ScriptAction::Up, Kind::None, ""},
        {"4 up 5,6", 4, ScriptAction::Up, Kind::Point, "5,6"},
        {"7 tap /Canvas/ForgeScreen/SellButton", 7, ScriptAction::Tap, Kind::Path, "/Canvas/ForgeScreen/SellButton"},
        {"7 tap Canvas/ForgeScreen/SellButton", 7, ScriptAction::Tap, Kind::Path, "/Canvas/ForgeScreen/SellButton"},
        {"7 tap /Canvas/Shop Panel/Buy", 7, ScriptAction::Tap, Kind::Path, "/Canvas/Shop Panel/Buy"},
        {"8 tap @UpgradeButton", 8, ScriptAction::Tap, Kind::Type, "@UpgradeButton"},
        {"8 tap @Button#2", 8, ScriptAction::Tap, Kind::Type, "@Button#2"},
        {"\t9\ttap\t@Button#1  ", 9, ScriptAction::Tap, Kind::Type, "@Button"},
        {"2147483646 quit", 2147483646, ScriptAction::Quit, Kind::None, ""},
        {"5 screenshot shots/first.png", 5, ScriptAction::Screenshot, Kind::None, ""},
        {"5 key Space down", 5, ScriptAction::Key, Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptReading r = ReadScript(c.line);
        // Stops this test on a refused line, since the checks below read the first event. The
        // message is evaluated only on failure, when there is an error to show.
        ASSERT_TRUE(r.ok()) << r.errors.front().message;
        ASSERT_EQ(r.events.size(), 1u);
        const ScriptEvent& e = r.events.front();
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.frame, c.frame);
        EXPECT_EQ(e.action, c.action);
        EXPECT_EQ(e.target.kind, c.kind);
        EXPECT_EQ(e.target.ToString(), c.target);
    }
}

// Key names are matched without regard to case and may contain a blank, as "AC Back" does, so the
// last word is the direction and what lies between is the name.
TEST(ScriptReader, ReadsKeysBySdlsNamesAndScreenshotFiles) {
    const struct {
        const char* line;
        KeyCode key;
        // The name in its normal spelling, not as typed: "space" is kept as "Space" and "g" as
        // "G". "AC Back" keeps its own name although it maps to the same key code as Escape.
        const char* name;
        bool down;
    } keys[] = {
        {"0 key Space down", KeyCode::Space, "Space", true},
        {"0 key space up", KeyCode::Space, "Space", false},
        {"0 key Escape down", KeyCode::Escape, "Escape", true},
        {"0 key AC Back down", KeyCode::Escape, "AC Back", true},
        {"0 key Return up", KeyCode::Return, "Return", false},
        {"0 key backspace down", KeyCode::Backspace, "Backspace", true},
        {"0 key ` down", KeyCode::BackQuote, "`", true},
        {"0 key S down", KeyCode::S, "S", true},
        {"0 key g up", KeyCode::G, "G", false},
        {"0 key a down", KeyCode::A, "A", true},
        {"0 key 1 down", KeyCode::Digit1, "1", true},
        {"0 key 3 up", KeyCode::Digit3, "3", false},
        {"0 key 5 down", KeyCode::Digit5, "5", true},
        {"0 key f12 down", KeyCode::F12, "F12", true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.line);
        const ScriptReading r = ReadScript(k.line);
        ASSERT_TRUE(r.ok()) << r.errors.front().message;
        EXPECT_EQ(r.events.front().key, k.key);
        EXPECT_EQ(r.events.front().keyName, k.name);
        EXPECT_EQ(r.events.front().keyDown, k.down);
    }
    // A file name runs to the end of the line, blanks and all.
    EXPECT_EQ(ReadScript("1 screenshot my shots/after sale.PNG").events.front().file, "my shots/after sale.PNG");
}

// Typed text keeps its inner blanks and may hold any valid UTF-8, but must not be empty or contain
// broken byte sequences.
TEST(ScriptReader, ReadsTypedTextToTheEndOfTheLine) {
    // The escaped bytes are the UTF-8 form of the two characters expected at the start of the
    // second event's text. The blank after them also ends the last hex escape.
    const ScriptReading r = ReadScript("3 text getSaveValue gem\n4 text \xEA\xB0\x80\xEB\x82\x98 다");
    ASSERT_TRUE(r.ok()) << r.errors.front().message;
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].action, ScriptAction::Text);
    EXPECT_EQ(r.events[0].text, "getSaveValue gem");
    EXPECT_EQ(r.events[1].text, "가나 다");
    const struct {
        const char* line;
        const char* error;
    } bad[] = {
        {"5 text", "text needs the text to type"},
        {"5 text \xEA\xB0", "text must be UTF-8"},  // a cut character
        {"5 text \xC0\xAF", "text must be UTF-8"},  // an overlong slash
        {"5 text abc\x80", "text must be UTF-8"},   // a stray continuation byte
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.line);
        const ScriptReading reading = ReadScript(b.line);
        // Exactly one error, so a bad byte is not reported a second time under another rule.
        ASSERT_EQ(reading.errors.size(), 1u);
        EXPECT_NE(reading.errors.front().message.find(b.error), std::string::npos) << reading.errors.front().message;
    }
}

// Each row breaks one rule, often by the smallest step: frame 2147483647 is one past the highest
// allowed, and 1080.5 is half a unit beyond the right edge. Actions are case-sensitive, unlike key
// names, so TAP is unknown.
TEST(ScriptReader, RefusesBadLinesSayingWhy) {
    const struct {
        const char* line;
        // The first row of a group tends to hold the fuller wording, and later rows only the part
        // that differs, such as the word quoted back.
        const char* message;  // a piece of the error
    } cases[] = {
        {"tap 1,2", "the frame must be a whole number from 0 to 2147483646 (got \"tap\")"},
        {"-1 tap 1,2", "(got \"-1\")"},
        {"1.5 tap 1,2", "(got \"1.5\")"},
        {"2147483647 quit", "(got \"2147483647\")"},
        {"99999999999 quit", "(got \"99999999999\")"},
        {"5", "an action must follow the frame"},
        {"5 press 1,2", "unknown action \"press\" (the actions: down, move, up, tap, key, text, screenshot, quit)"},
        {"5 TAP 1,2", "unknown action \"TAP\""},
        {"5 tap", "tap needs a target"},
        {"5 down", "down needs a target"},
        {"5 tap 1080.5,10", "the point \"1080.5,10\" is outside the canvas"},
        {"5 tap 10,-1", "outside the canvas"},
        {"5 tap 1,2,3", "the point \"1,2,3\" takes two plain numbers"},
        {"5 tap 1e3,2", "takes two plain numbers"},
        {"5 tap /Canvas//Button", "the path \"/Canvas//Button\" has an empty name"},
        {"5 tap /Canvas/", "has an empty name"},
        {"5 tap /", "has an empty name"},
        {"5 tap @", "\"@\" is no class name"},
        {"5 tap @Button#0", "counts from 1"},
        {"5 tap @Button#", "counts from 1"},
        {"5 tap @Button#x", "counts from 1"},
        {"5 tap @Engine::Button", "name the class without its namespace"},
        {"5 tap @2Button", "is no class name"},
        {"5 key Space", "key takes a key name and down or up"},
        {"5 key down", "key needs a key name before down or up"},
        {"5 key Space pressed", "key takes a key name and down or up"},
        {"5 key Q down",
         "the game reads no key \"Q\" (Space, Escape, AC Back, Return, Backspace, `, S, G, A, 1-5, F12)"},
        {"5 key 6 down", "the game reads no key \"6\""},
        {"5 key F11 down", "the game reads no key \"F11\""},
        {"5 screenshot", "screenshot takes a file name ending in .png (got \"\")"},
        {"5 screenshot shot.jpg", "(got \"shot.jpg\")"},
        {"5 screenshot .png", "ending in .png"},
        {"5 quit now", "quit takes nothing after it (got \"now\")"},
        {"5 tap 1,2\x01", "a control character (\\x01) in the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptReading r = ReadScript(c.line);
        // One error for each bad line: reading it ends at the first rule it breaks. This also
        // guards the front() calls below.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors.front().line, 1);
        EXPECT_NE(r.errors.front().message.find(c.message), std::string::npos) << r.errors.front().message;
        // A refused line must leave no half-read event behind for a player to run.
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(ScriptReader, NumbersEveryLineOfAFileAndReportsEveryBadOne) {
    // Mixes CRLF and LF endings, and has a byte order mark that must be skipped for the first line
    // to count as a comment. Blank and comment lines yield nothing but still count, so the numbers
    // match what an editor shows.
    const std::string text =
        "\xEF\xBB\xBF# sell after five attempts\r\n"  // 1: a comment behind a byte order mark
        "0 tap @Button\r\n"                           // 2
        "\r\n"                                        // 3: blank
        "   # an indented comment\n"                  // 4
        "1 tap 5000,1\n"                              // 5: bad
        "2 key Space down\n"                          // 6
        "x quit\n"                                    // 7: bad
        "3 tap @Button#2";                            // 8: no newline at the end
    const ScriptReading r = ReadScript(text);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].line, 5);
    EXPECT_EQ(r.errors[1].line, 7);
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].line, 2);
    EXPECT_EQ(r.events[1].line, 6);
    EXPECT_EQ(r.events[2].line, 8);
    EXPECT_EQ(r.lastFrame(), 3);
    // Events alone do not make a reading good; a single error is enough to turn ok() false.
    EXPECT_FALSE(r.ok());

    EXPECT_TRUE(ReadScript("").ok());
    // The value is -1 because 0 is a real frame, so a script without events can be told from one
    // that ends at frame 0.
    EXPECT_EQ(ReadScript("# nothing but a comment\n\n").lastFrame(), -1);
}

// Errors quote the user's input, so that input must not be able to break or flood the line they
// are printed on.
TEST(ScriptReader, MessagesStayOneLineWhateverTheInput) {
    const std::string longWord(500, 'x');
    // The first line has an unknown action 500 characters long, the second a class name with a
    // quote inside it.
    const ScriptReading r = ReadScript("5 " + longWord + "\n5 tap @Bu\"tton\n");
    ASSERT_EQ(r.errors.size(), 2u);
    // The limit of 200 covers the whole message, wording included, so the quoted word has to be
    // shortened well below its 500 characters.
    EXPECT_LT(r.errors[0].message.size(), 200u) << "a long word is cut";
    EXPECT_NE(r.errors[0].message.find("..."), std::string::npos);
    // The inner quote comes back with a backslash before it, so the end of the quoted word stays
    // clear.
    EXPECT_NE(r.errors[1].message.find("\"@Bu\\\"tton\""), std::string::npos) << r.errors[1].message;
    // A tab turns into a backslash and a t, and the byte 7F, which has no short form, into its hex
    // escape; the result is wrapped in quotes.
    EXPECT_EQ(QuotedForLine("a\tb\x7f"), "\"a\\tb\\x7f\"");
}

}  // namespace
