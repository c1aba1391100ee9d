// The blacksmith wears the record's costume and holds its hammer, from the moment a save
// loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/drawing/sprite.h"
#include "engine/drawing/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "forge_scene_fixture.h"

using namespace forge_scene_test;

namespace {

// The looks below are compared by pointer, so they match only while Load returns the same shared
// sprite for the same path.
std::shared_ptr<Engine::Sprite> Picture(const std::string& path) {
    return Engine::Resources::Load<Engine::Sprite>(path);
}

}  // namespace

TEST_F(ForgeScene, TheLoadedRecordDressesTheBlacksmithAndArmsTheHammer) {
    struct Case {
        int costume;
        int hammerLevel;
        int hammerCostume;
        const char* costumeFolder;
        const char* hammer;
    };
    const Case cases[] = {
        {0, 0, -1, "Sprites/Characters/0", "Sprites/Hammer/0"},
        {4, 85, -1, "Sprites/Characters/4", "Sprites/Hammer/8"},    // tier 85 / 10
        {10, 269, 3, "Sprites/Characters/10", "Sprites/Hammer/3"},  // the chosen hammer picture wins
    };
    CharacterManager& blacksmith = *CharacterManager::instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costumeFolder);
        // The costume is unlocked before it is worn, so the saved record does not wear one it
        // lacks.
        Own({static_cast<int>(c.costume)});
        data.playerCostumeIndex = c.costume;
        data.hammerLevel = c.hammerLevel;
        data.hammerCostumeIndex = c.hammerCostume;
        SaveManager::Save();
        // Blanking the live record leaves the save file as the source of the look; without it a
        // load that did nothing would still pass.
        data = PlayerDataClass{};
        SaveManager::Load();

        ASSERT_EQ(data.playerCostumeIndex, c.costume);
        const std::string folder = c.costumeFolder;
        // Two null pointers compare equal, so a missing picture has to stop the test before the
        // renderers are compared with it.
        ASSERT_NE(Picture(folder + "/head"), nullptr);
        EXPECT_EQ(blacksmith.headSprite->sprite(), Picture(folder + "/head"));
        EXPECT_EQ(blacksmith.bodySprite->sprite(), Picture(folder + "/body"));
        EXPECT_EQ(blacksmith.handSprite->sprite(), Picture(folder + "/leftArm"));
        // Tier 85 / 10 is 8 by integer division, and a hammer costume of -1 leaves the choice to
        // that tier.
        ASSERT_NE(Picture(c.hammer), nullptr);
        EXPECT_EQ(blacksmith.hammerSprite->sprite(), Picture(c.hammer));
    }
}
