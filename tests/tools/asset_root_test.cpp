// The asset root the build assembles holds every picture and sound the forging screen
// loads, at sensible sizes and formats, with the hand-made files of assets/ on top.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_catalog.h"
#include "asset_root.h"

namespace {

namespace fs = std::filesystem;

// One row of the required-picture table: either a numbered series or, with a count of 0, a single
// picture. The side limits are in pixels and apply to each picture the row expands to.
struct PictureFamily {
    std::string prefix;  // numbered families end with '/' and take 0 .. count-1
    int count;
    std::vector<std::string> suffixes;  // per number, e.g. "/head"; empty: none
    int minSide, maxSide;
};

// GoogleTest finds this by argument-dependent lookup and so names the family in a failure instead
// of dumping the struct's bytes.
void PrintTo(const PictureFamily& f, std::ostream* os) { *os << f.prefix; }

// Turns a row into root-relative paths without extension. The Characters row, with 11 numbers and
// three suffixes, gives 33 paths: 0/head, 0/body, 0/leftArm, then 1/head and so on up to
// 10/leftArm.
std::vector<std::string> Expand(const PictureFamily& f) {
    std::vector<std::string> paths;
    // Here the prefix is already the whole path, so no number is appended.
    if (f.count == 0) return {f.prefix};
    for (int i = 0; i < f.count; ++i) {
        // With suffixes present the bare number is not a picture of its own, so it is left out.
        if (f.suffixes.empty()) paths.push_back(f.prefix + std::to_string(i));
        for (const std::string& s : f.suffixes) paths.push_back(f.prefix + std::to_string(i) + s);
    }
    return paths;
}

class RequiredPictures : public ::testing::TestWithParam<PictureFamily> {};

TEST_P(RequiredPictures, ExistWithSaneSize) {
    for (const std::string& path : Expand(GetParam())) {
        std::optional<Assetgen::Image> img = AssetRoot::Picture(path);
        // Stops this family at its first missing picture, because the checks below dereference the
        // result; the other families still run as tests of their own.
        ASSERT_TRUE(img.has_value()) << path << ".png is missing or unreadable";
        // The shorter side is held to the minimum and the longer to the maximum, so both sides end
        // up within the range.
        EXPECT_GE(std::min(img->width, img->height), GetParam().minSide) << path;
        EXPECT_LE(std::max(img->width, img->height), GetParam().maxSide) << path;
        // More than a fiftieth of the pixels must have an alpha of at least 16. A 128 by 128
        // picture has 16384 pixels, and 16384 / 50 is 327 in integers, so 328 such pixels are the
        // least that pass.
        EXPECT_GT(AssetRoot::OpaquePixels(*img, 16), img->width * img->height / 50) << path << " is nearly empty";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ForgingScreen, RequiredPictures,
    ::testing::Values(
        PictureFamily{"Sprites/Swords/", 154, {}, 128, 512}, PictureFamily{"Sprites/Hammer/", 27, {}, 128, 512},
        PictureFamily{"Sprites/Characters/", 11, {"/head", "/body", "/leftArm"}, 64, 512},
        PictureFamily{"Sprites/RankPanels/", 5, {}, 64, 256}, PictureFamily{AssetCatalog::kHeart, 0, {}, 32, 128},
        PictureFamily{AssetCatalog::kHeartHalfLeft, 0, {}, 32, 128},
        PictureFamily{AssetCatalog::kHeartHalfRight, 0, {}, 32, 128},
        PictureFamily{AssetCatalog::kHeartEmpty, 0, {}, 32, 128},
        PictureFamily{AssetCatalog::kIconMoney, 0, {}, 48, 256}, PictureFamily{AssetCatalog::kIconGem, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kIconAltagra, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kIconWeaponFragment, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kCoin, 0, {}, 24, 128}, PictureFamily{AssetCatalog::kButton, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kButtonPressed, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kHammerButton, 0, {}, 128, 512},
        PictureFamily{AssetCatalog::kHammerButtonPressed, 0, {}, 128, 512},
        PictureFamily{AssetCatalog::kButtonSmall, 0, {}, 48, 256}, PictureFamily{AssetCatalog::kPanel, 0, {}, 48, 256},
        PictureFamily{AssetCatalog::kDialog, 0, {}, 64, 256}, PictureFamily{AssetCatalog::kGaugeFrame, 0, {}, 24, 512},
        PictureFamily{AssetCatalog::kGaugeFill, 0, {}, 16, 512}, PictureFamily{AssetCatalog::kSpark, 0, {}, 16, 128},
        PictureFamily{AssetCatalog::kGlow, 0, {}, 32, 256}, PictureFamily{AssetCatalog::kStar, 0, {}, 32, 256},
        PictureFamily{AssetCatalog::kSmoke, 0, {}, 32, 256}, PictureFamily{AssetCatalog::kGodRay, 0, {}, 128, 1024},
        PictureFamily{AssetCatalog::kShield, 0, {}, 128, 512},
        PictureFamily{AssetCatalog::kBackgroundWall, 0, {}, 256, 1920},
        PictureFamily{AssetCatalog::kBackgroundAnvil, 0, {}, 128, 512}),
    [](const ::testing::TestParamInfo<PictureFamily>& info) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. The first folder is dropped and other characters are replaced, so
        // "Sprites/Swords/" becomes "Swords_". Without a slash, npos + 1 wraps to 0 and the whole
        // prefix is kept.
        std::string name = info.param.prefix.substr(info.param.prefix.find('/') + 1);
        for (char& c : name) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// Every clip the forging, hammer and ascension screens name.
const char* const kEffects[] = {"pop",
                                "ButtonClick",
                                "NormalHammering",
                                "PerfectHammering",
                                "PerfectHit",
                                "Upgrade0",
                                "Upgrade1",
                                "Upgrade2",
                                "Upgrade3",
                                "Upgrade4",
                                "UpgradeFailed",
                                "SellSword",
                                "SwordUpgradeSuccessTouch_PanelClose",
                                "MoneyTabOpen",
                                "NewCollectionEarned_Highscore",
                                "HammerUpgrade",
                                "HammerUpgradeStart",
                                "HammerUpgradeTabOpen",
                                "HammerTransUpgrade",
                                "Ascension",
                                "AscensionHammer",
                                "AscensionEnd"};

// Runs through the whole list in one test. A clip that fails to load ends the test there, while a
// wrong length or level is reported and the loop goes on.
TEST(RequiredSounds, EveryEffectIsShortAudibleMonoPcm) {
    for (const char* name : kEffects) {
        std::string path = std::string("Sounds/SFX/") + name;
        std::optional<Assetgen::Sound> s = AssetRoot::Clip(path);
        ASSERT_TRUE(s.has_value()) << path << ".wav is missing or not 16-bit PCM";
        EXPECT_TRUE(s->sampleRate == 44100 || s->sampleRate == 48000) << path;
        // Counts one sample per time step, as for a single channel: at 48 kHz the 0.03 s minimum
        // is 1440 samples.
        float seconds = static_cast<float>(s->samples.size()) / static_cast<float>(s->sampleRate);
        EXPECT_GT(seconds, 0.03f) << path;
        EXPECT_LT(seconds, 3.0f) << path;
        float peak = 0.0f;
        // The absolute value makes a deep negative swing count as much as a positive one.
        for (float v : s->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << path << " is too quiet";
        // A sample at full scale, 1.0 or -1.0, already counts as clipping.
        EXPECT_LT(peak, 0.999f) << path << " clips";
    }
}

TEST(RequiredSounds, MusicIsAGentleLoopOfModestSize) {
    std::optional<Assetgen::Sound> s = AssetRoot::Clip(AssetCatalog::kMusicMain);
    ASSERT_TRUE(s.has_value());
    float seconds = static_cast<float>(s->samples.size()) / static_cast<float>(s->sampleRate);
    EXPECT_GE(seconds, 20.0f);
    // The file size limit below is the tighter one for 16-bit mono at 48 kHz: 2,500,000 bytes at
    // 96,000 bytes per second is about 26 s.
    EXPECT_LE(seconds, 40.0f);
    // Mono at the mixer's 48 kHz (no resampling at start-up): about 2.3 MB for 24 s.
    EXPECT_LE(fs::file_size(AssetRoot::Dir() / (std::string(AssetCatalog::kMusicMain) + ".wav")), 2'500'000u);
    // Averages over the whole loop, so one loud moment in a nearly silent track is not enough to
    // pass.
    EXPECT_GT(AssetRoot::Rms(*s, 0.0f, seconds), 0.05f);
}

// Starts from the border files and looks up the picture of the same name beside each, so a border
// file without a readable picture fails.
TEST(SlicedPictures, BordersLeaveAStretchableCentre) {
    int sliced = 0;
    for (const auto& e : fs::recursive_directory_iterator(AssetRoot::Dir())) {
        if (e.path().extension() != ".border") continue;
        ++sliced;
        fs::path png = e.path();
        png.replace_extension(".png");
        auto size = Assetgen::PngSize(AssetRoot::ReadBytes(png));
        ASSERT_TRUE(size.has_value()) << png;
        std::ifstream in(e.path());
        // The file holds four whole numbers separated by white space, in the order left, bottom,
        // right, top.
        int left = -1, bottom = -1, right = -1, top = -1;
        in >> left >> bottom >> right >> top;
        // The stream is in a failed state if any of the four could not be read; text after the
        // fourth is not looked at.
        ASSERT_TRUE(in) << e.path() << " needs four numbers";
        EXPECT_GT(left, 0) << e.path();
        EXPECT_GT(right, 0) << e.path();
        // Strictly less across, so at least one column is left to stretch: in a picture 64 wide,
        // 31 + 32 passes and 32 + 32 does not.
        EXPECT_LT(left + right, size->first) << e.path();
        // Top and bottom may meet, which suits a picture that is stretched only sideways.
        EXPECT_LE(top + bottom, size->second) << e.path();
    }
    // Buttons, panels, the dialog, the gauge frame, tabs and rank panels at least.
    EXPECT_GE(sliced, 15);
}

TEST(HandMadeAssets, OverrideGeneratedFilesOfTheSamePath) {
    fs::path source = FERROWIN_SOURCE_ASSETS;
    // A source tree without hand-made files is valid, so the test is skipped rather than failed.
    if (!fs::exists(source)) GTEST_SKIP() << "no assets/ folder";
    for (const auto& e : fs::recursive_directory_iterator(source)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), source);
        // A file absent from the root reads as empty and so differs from any source file that has
        // content. Comparing inside EXPECT_TRUE keeps the bytes out of the failure message.
        EXPECT_TRUE(AssetRoot::ReadBytes(e.path()) == AssetRoot::ReadBytes(AssetRoot::Dir() / rel)) << rel;
    }
}

}  // namespace
