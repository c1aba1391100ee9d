/*
 * Runs the asset generator on a small sample of the catalog in a temporary folder and checks the
 * files it leaves there. The fixture supplies an empty folder and the catalog, and Files reads a
 * finished folder back as a map from relative path to bytes. Runs are compared with each other,
 * with the assembled asset root and with the count of files the generator reports as written. The
 * last test checks the catalog's own rules without generating anything.
 */
#include "generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "asset_root.h"
#include "catalog.h"

namespace {

namespace fs = std::filesystem;

// A spread of the families, including sliced pictures and the music loop, whose render
// paths are the most involved.
bool InSample(std::string_view path) {
    // The tests below rely on this list's size: 14 assets, two of which add a border file, make 16
    // files. A change here must be carried over to those numbers.
    static const std::vector<std::string> sample = {
        "Sprites/Swords/0",          "Sprites/Swords/77",           "Sprites/Swords/153",       "Sprites/Hammer/13",
        "Sprites/Characters/6/head", "Sprites/UI/Dialog",           "Sprites/UI/HeartHalfLeft", "Sprites/Effects/Smoke",
        "Sprites/Background/Anvil",  "Sounds/SFX/PerfectHammering", "Sounds/SFX/Upgrade3",      "Sounds/BGM/Main",
        "Sprites/Items/DevilRing",   "Sprites/ItemPanels/Activated"};
    for (const std::string& s : sample) {
        if (path == s) return true;
    }
    return false;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture do not share a
        // folder.
        base_ = fs::temp_directory_path() /
                ("ferrowin-assetgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same name can come up again, and a run that was cut short leaves its files behind;
        // these would upset the file counts.
        fs::remove_all(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Keys are relative and use forward slashes on every platform, so maps from different folders
    // can be compared and matched against catalog paths.
    static std::map<std::string, std::vector<uint8_t>> Files(const fs::path& dir) {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.is_regular_file())
                files[fs::relative(e.path(), dir).generic_string()] = AssetRoot::ReadBytes(e.path());
        }
        return files;
    }

    fs::path base_;
    std::vector<Assetgen::AssetJob> catalog_ = Assetgen::BuildCatalog();
};

TEST_F(GeneratorTest, SameBytesOnEveryRunWhateverTheThreadCount) {
    // One thread against three, writing to separate folders, so the second run cannot find the
    // first one's files and leave them as they are.
    Assetgen::GenerateOptions one{1, InSample};
    Assetgen::GenerateOptions many{3, InSample};
    Assetgen::GenerateReport a = Assetgen::Generate(catalog_, base_ / "a", one);
    Assetgen::GenerateReport b = Assetgen::Generate(catalog_, base_ / "b", many);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_TRUE(b.errors.empty());
    EXPECT_EQ(a.assets, 14);
    auto filesA = Files(base_ / "a"), filesB = Files(base_ / "b");
    // Fourteen assets, two of them sliced and so with a border file beside each.
    EXPECT_EQ(filesA.size(), 16u);
    // Equal sizes, together with each name of the first run being found in the second, mean that
    // both runs wrote the same set of files.
    ASSERT_EQ(filesA.size(), filesB.size());
    for (const auto& [name, bytes] : filesA) {
        ASSERT_TRUE(filesB.count(name)) << name;
        EXPECT_TRUE(bytes == filesB[name]) << name << " differs between runs";
    }
}

TEST_F(GeneratorTest, GeneratedFilesMatchTheBuiltAssetRoot) {
    // The build's own run produced the same bytes (unless assets/ overrides a file).
    Assetgen::Generate(catalog_, base_, {0, InSample});
    for (const auto& [name, bytes] : Files(base_)) {
        // The names include the extension, so a hand-made picture exempts only itself and not the
        // border file beside it.
        if (fs::exists(fs::path(FERROWIN_SOURCE_ASSETS) / name)) continue;
        EXPECT_TRUE(bytes == AssetRoot::ReadBytes(AssetRoot::Dir() / name)) << name;
    }
}

TEST_F(GeneratorTest, RewritesOnlyFilesWhoseBytesChanged) {
    Assetgen::GenerateOptions options{2, InSample};
    Assetgen::GenerateReport first = Assetgen::Generate(catalog_, base_, options);
    // The folder starts empty, so the whole sample counts as written.
    EXPECT_EQ(first.filesWritten, 16);
    fs::path touched = base_ / "Sprites/Hammer/13.png";
    // The temporary stream closes at the end of this statement, so the stale text is on disk
    // before the generator runs again.
    std::ofstream(touched, std::ios::binary | std::ios::trunc) << "stale";
    Assetgen::GenerateReport second = Assetgen::Generate(catalog_, base_, options);
    EXPECT_EQ(second.filesWritten, 1);
    // A size can be read again only if the stale text was really replaced by a PNG.
    EXPECT_TRUE(Assetgen::PngSize(AssetRoot::ReadBytes(touched)).has_value());
}

TEST(CatalogTest, EveryPathIsUniqueAndHasOneKindOfContent) {
    std::vector<Assetgen::AssetJob> catalog = Assetgen::BuildCatalog();
    std::set<std::string> seen;
    for (const Assetgen::AssetJob& job : catalog) {
        EXPECT_TRUE(seen.insert(job.path).second) << "twice: " << job.path;
        // Comparing the two as booleans demands exactly one of them: a job with both or with
        // neither fails.
        EXPECT_NE(static_cast<bool>(job.picture), static_cast<bool>(job.sound)) << job.path;
        EXPECT_EQ(job.path.find('.'), std::string::npos) << "paths carry no extension: " << job.path;
        if (job.border) {
            EXPECT_TRUE(job.isPicture()) << job.path;
        }
    }
}

}  // namespace
