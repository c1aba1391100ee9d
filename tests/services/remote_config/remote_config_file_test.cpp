/*
 * Checks how the text of a remote settings file becomes a map of settings, and when it is refused
 * as a whole. Decode is fed literal texts and needs no scene or file. One table holds texts that
 * read, with the exact map expected. The other holds texts that do not, with a part of the reason
 * that must be reported.
 */
#include "services/remote_config/remote_config_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(RemoteConfigFile, StringMembersOfTheObjectAreTheSettings) {
    struct Case {
        const char* name;
        std::string text;
        Engine::RemoteSettings settings;
    };
    const std::vector<Case> cases = {
        {"one setting", R"({"latestVersion": "1.3.0"})", {{"latestVersion", "1.3.0"}}},
        {"empty object", "{}", {}},
        {"with a byte order mark and blank lines",
         "\xEF\xBB\xBF\n{ \"latestVersion\" : \"2\" }\n",
         {{"latestVersion", "2"}}},
        {"other kinds skipped",
         R"({"latestVersion": 1.3, "n": null, "a": ["1"], "o": {"x": "y"}, "s": "t"})",
         {{"s", "t"}}},
        {"a repeated key keeps its first value",
         R"({"latestVersion": "1.0.0", "latestVersion": "9.0.0"})",
         {{"latestVersion", "1.0.0"}}},
        {"escapes", R"({"k\u00e9y": "a\"b"})", {{"k\xc3\xa9y", "a\"b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Members that are not texts are dropped without failing the rest: a latestVersion written
        // as the number 1.3 is simply absent from the result.
        const std::optional<Engine::RemoteSettings> settings = RemoteConfigFile::Decode(c.text, error);
        ASSERT_TRUE(settings) << error;
        EXPECT_EQ(*settings, c.settings);
    }
}

TEST(RemoteConfigFile, AnythingElseDoesNotReadAndSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    std::string manySettings = "{";
    // The loop includes the cap itself, so the object has one setting too many. The numbered keys
    // are all different, so none is dropped as a repeat.
    for (std::size_t i = 0; i <= RemoteConfigFile::kMaxSettings; ++i) {
        manySettings += (i == 0 ? "" : ",") + std::string("\"k") + std::to_string(i) + R"(":"v")";
    }
    manySettings += "}";
    const std::vector<Case> cases = {
        {"empty", "", "expected"},
        {"an array", R"(["latestVersion"])", "not an object"},
        {"a text", R"("1.3.0")", "not an object"},
        {"cut off", R"({"latestVersion": "1.3)", ""},
        {"trailing text", R"({"latestVersion": "1.3.0"} x)", ""},
        {"too deep", R"({"a": [[[[[[[[[["x"]]]]]]]]]]})", ""},
        {"a long value", R"({"latestVersion": ")" + std::string(RemoteConfigFile::kMaxTextBytes + 1, '1') + "\"}",
         "longer than"},
        {"too many settings", manySettings, "more than"},
        {"invalid UTF-8", "{\"latestVersion\": \"\xff\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(RemoteConfigFile::Decode(c.text, error));
        EXPECT_FALSE(error.empty());
        // An empty why is found in any text, so for those cases only the check above, that some
        // reason was given, has force.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}
