#pragma once

#include <string_view>

#include "assist/sound_manager.h"
#include "base/math.h"
#include "core/player_data_class.h"
#include "core/saves/save_file.h"
#include "core/saves/save_manager.h"
#include "core/saves/save_settings.h"
#include "engine/objects/rect_transform.h"

#include <gtest/gtest.h>

// What scene tests read back from the game: the clips played, the record saved and the
// colours shown.
namespace GameChecks {

// How many sources of clip the sound manager has started. A rewinding clip restarts its
// live source instead: stop all sounds before a play that is to be counted.
inline int Plays(std::string_view clip) {
    if (Brannoc::Assist::SoundManager::instance == nullptr) return 0;
    const auto& counter = Brannoc::Assist::SoundManager::instance->audioIdCounter;
    const auto found = counter.find(clip);
    return found == counter.end() ? 0 : found->second;
}

// How many sources of any sound effect the sound manager has started. The music is left
// out: it starts whenever its worker has decoded it, so no test can know the frame.
inline int AllPlays() {
    if (Brannoc::Assist::SoundManager::instance == nullptr) {
        ADD_FAILURE() << "no sound manager in the scene";
        return 0;
    }
    int total = 0;
    for (const auto& [clip, count] : Brannoc::Assist::SoundManager::instance->audioIdCounter) {
        if (!std::string_view(clip).starts_with("Sounds/BGM/")) total += count;
    }
    return total;
}

// The record in the save file as written last (saves reach the disk on the writer thread).
inline PlayerDataClass Saved() {
    SaveManager::Flush();
    const SaveReadResult read =
        SaveFile::Read(SaveManager::SavePath().string(), {SaveManager::EncodeFlag(), SaveSettings::Password()});
    EXPECT_TRUE(read.ok()) << read.detail;
    return read.record.value_or(PlayerDataClass{});
}

// A colour as shown, channel by channel, to well within what a person could tell apart.
inline void ExpectColor(Engine::Color actual, Engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// A rectangle in canvas units (1080 x 1920, origin lower left).
struct CanvasSpan {
    Engine::Vector2 min;
    Engine::Vector2 max;
};

// A UI object's rectangle round its position, as laid out with a centre pivot.
inline CanvasSpan SpanOf(const Engine::RectTransform& rect) {
    const Engine::Vector2 centre = rect.position().xy();
    const Engine::Vector2 half = Engine::Vector2{rect.rect().width, rect.rect().height} * 0.5f;
    return {centre - half, centre + half};
}

// Whether inner lies wholly inside outer, edges touching allowed.
inline ::testing::AssertionResult LiesInside(CanvasSpan inner, CanvasSpan outer) {
    if (inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
        inner.max.y <= outer.max.y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << inner.min.x << ", " << inner.min.y << ")-(" << inner.max.x << ", "
                                         << inner.max.y << ") is not inside (" << outer.min.x << ", " << outer.min.y
                                         << ")-(" << outer.max.x << ", " << outer.max.y << ")";
}

}  // namespace GameChecks
