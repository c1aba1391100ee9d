// What the generated content must be like to do its job in the game: every weapon its own
// and grander as the level rises, hammers heavier by tier, costumes that look different,
// heart halves that make a whole heart, blows that sound like blows, a seamless music loop,
// an icon for every item of the ascension shop in the colour its name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "asset_catalog.h"
#include "asset_root.h"
#include "catalog.h"

namespace {

Assetgen::Image MustLoad(const std::string& path) {
    std::optional<Assetgen::Image> img = AssetRoot::Picture(path);
    if (!img) ADD_FAILURE() << path << " cannot be read";
    return img.value_or(Assetgen::Image{1, 1, {0, 0, 0, 0}});
}

// Mean count of opaque pixels over pictures prefix + [from, to].
double MeanArea(const std::string& prefix, int from, int to) {
    double sum = 0.0;
    for (int i = from; i <= to; ++i) sum += AssetRoot::OpaquePixels(MustLoad(prefix + std::to_string(i)));
    return sum / (to - from + 1);
}

// Mean of the brightest tenth of the soft (partly transparent) halo pixels: the aura.
double MeanHalo(const std::string& prefix, int from, int to) {
    double sum = 0.0;
    for (int i = from; i <= to; ++i) {
        Assetgen::Image img = MustLoad(prefix + std::to_string(i));
        int halo = 0;
        for (size_t p = 3; p < img.rgba.size(); p += 4) halo += (img.rgba[p] > 8 && img.rgba[p] < 160) ? 1 : 0;
        sum += halo;
    }
    return sum / (to - from + 1);
}

TEST(Weapons, EveryLevelHasItsOwnPicture) {
    std::set<std::vector<uint8_t>> seen;
    for (int level = 0; level < AssetCatalog::kWeaponCount; ++level) {
        EXPECT_TRUE(seen.insert(MustLoad("Sprites/Swords/" + std::to_string(level)).rgba).second) << "level " << level;
    }
}

TEST(Weapons, GrowGranderByBandOfLevels) {
    // Bigger blades and stronger auras as the level climbs.
    double early = MeanArea("Sprites/Swords/", 0, 29), middle = MeanArea("Sprites/Swords/", 60, 89),
           late = MeanArea("Sprites/Swords/", 124, 153);
    EXPECT_LT(early * 1.3, middle);
    EXPECT_LT(middle * 1.15, late);
    EXPECT_LT(MeanHalo("Sprites/Swords/", 0, 29) * 2.0, MeanHalo("Sprites/Swords/", 124, 153));
}

// The box holding every pixel at least half opaque: {x0, y0, x1, y1}, x1 and y1 past the end.
std::array<int, 4> OpaqueBox(const Assetgen::Image& img) {
    std::array<int, 4> box{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] < 128) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
        }
    }
    return box;
}

TEST(Weapons, EveryLevelFillsMostOfItsDiagonal) {
    // From about 15% to 85% of the picture on both axes; the first levels once covered 45%.
    for (int level = 0; level < AssetCatalog::kWeaponCount; ++level) {
        Assetgen::Image img = MustLoad("Sprites/Swords/" + std::to_string(level));
        std::array<int, 4> box = OpaqueBox(img);
        EXPECT_GE(box[2] - box[0], img.width * 7 / 10) << "level " << level;
        EXPECT_GE(box[3] - box[1], img.height * 7 / 10) << "level " << level;
    }
}

// Share of the pixels opaque in either picture that are opaque in only one of them.
double MaskDifference(const Assetgen::Image& a, const Assetgen::Image& b) {
    if (a.rgba.size() != b.rgba.size()) return 1.0;
    int either = 0, one = 0;
    for (size_t i = 3; i < a.rgba.size(); i += 4) {
        bool inA = a.rgba[i] >= 128, inB = b.rgba[i] >= 128;
        either += (inA || inB) ? 1 : 0;
        one += (inA != inB) ? 1 : 0;
    }
    return either > 0 ? static_cast<double>(one) / either : 0.0;
}

// Mean colour of the opaque pixels, 0 to 255 a channel.
std::array<double, 3> MeanColour(const Assetgen::Image& img) {
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int n = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i + 3] < 128) continue;
        for (size_t c = 0; c < 3; ++c) sum[c] += img.rgba[i + c];
        ++n;
    }
    for (double& v : sum) v /= std::max(n, 1);
    return sum;
}

TEST(Weapons, EachOfTheFirstLevelsLooksNewAfterTheOneBefore) {
    // Measured on the drawn art (levels 0 to 12): the masks of neighbours differ in 0.295 to
    // 0.87 of their union and their mean colours lie 14.8 to 70 apart (RGB distance). The first
    // weapons used to be one small dagger again and again: 0.07 to 0.30 and 0.5 to 19, with nine
    // of the twelve pairs below one bound or both.
    constexpr double kMinMaskDifference = 0.27, kMinColourDistance = 13.0;
    for (int level = 0; level <= 11; ++level) {
        Assetgen::Image a = MustLoad("Sprites/Swords/" + std::to_string(level));
        Assetgen::Image b = MustLoad("Sprites/Swords/" + std::to_string(level + 1));
        EXPECT_GE(MaskDifference(a, b), kMinMaskDifference) << "levels " << level << " and " << level + 1;
        std::array<double, 3> ca = MeanColour(a), cb = MeanColour(b);
        double distance = std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]);
        EXPECT_GE(distance, kMinColourDistance) << "levels " << level << " and " << level + 1;
    }
}

TEST(Hammers, GrowHeavierByTier) {
    double low = MeanArea("Sprites/Hammer/", 0, 8), mid = MeanArea("Sprites/Hammer/", 9, 17),
           high = MeanArea("Sprites/Hammer/", 18, 26);
    EXPECT_LT(low * 1.15, mid);
    EXPECT_LT(mid * 1.1, high);
    std::set<std::vector<uint8_t>> seen;
    for (int tier = 0; tier < AssetCatalog::kHammerCount; ++tier) {
        EXPECT_TRUE(seen.insert(MustLoad("Sprites/Hammer/" + std::to_string(tier)).rgba).second) << "tier " << tier;
    }
}

// Mean absolute difference of two same-sized pictures, colour weighted by coverage, 0 to 255.
double Difference(const Assetgen::Image& a, const Assetgen::Image& b) {
    if (a.width != b.width || a.height != b.height) return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            sum += std::abs(a.rgba[i + c] * a.rgba[i + 3] / 255.0 - b.rgba[i + c] * b.rgba[i + 3] / 255.0);
        }
    }
    size_t channels = a.rgba.size() / 4 * 3;
    return sum / static_cast<double>(channels);
}

TEST(Costumes, EveryPartLooksDifferentFromEveryOtherCostume) {
    for (const char* part : {"/head", "/body", "/leftArm"}) {
        for (int a = 0; a < AssetCatalog::kCostumeCount; ++a) {
            for (int b = a + 1; b < AssetCatalog::kCostumeCount; ++b) {
                Assetgen::Image pa = MustLoad("Sprites/Characters/" + std::to_string(a) + part);
                Assetgen::Image pb = MustLoad("Sprites/Characters/" + std::to_string(b) + part);
                EXPECT_GT(Difference(pa, pb), 3.0) << "costumes " << a << " and " << b << part;
            }
        }
    }
}

TEST(Hearts, TheTwoHalvesMakeTheWholeHeart) {
    Assetgen::Image full = MustLoad(AssetCatalog::kHeart);
    Assetgen::Image left = MustLoad(AssetCatalog::kHeartHalfLeft), right = MustLoad(AssetCatalog::kHeartHalfRight);
    ASSERT_EQ(left.rgba.size(), full.rgba.size());
    ASSERT_EQ(right.rgba.size(), full.rgba.size());
    // How they rest together is tested below; here, each is a fair half.
    int fullArea = AssetRoot::OpaquePixels(full);
    EXPECT_GT(AssetRoot::OpaquePixels(left), fullArea / 3);
    EXPECT_GT(AssetRoot::OpaquePixels(right), fullArea / 3);
}

TEST(Hearts, FillTheirFrame) {
    // The game shows them small; the picture leaves no margin to waste. A half is as tall as
    // the heart but only about half as wide.
    struct Case {
        const char* path;
        bool fullWidth;
    };
    for (Case c : {Case{AssetCatalog::kHeart, true}, Case{AssetCatalog::kHeartEmpty, true},
                   Case{AssetCatalog::kHeartHalfLeft, false}, Case{AssetCatalog::kHeartHalfRight, false}}) {
        Assetgen::Image img = MustLoad(c.path);
        std::array<int, 4> box = OpaqueBox(img);
        EXPECT_GE(box[3] - box[1], img.height * 9 / 10) << c.path;
        if (c.fullWidth) {
            EXPECT_GE(box[2] - box[0], img.width * 9 / 10) << c.path;
        }
    }
}

TEST(Hearts, TheHalvesRestingTogetherAreTheWholeHeart) {
    // The right half is drawn over the left, as the durability row shows a full point. Where
    // the right half is not fully opaque (its edge on the crack, which screen filtering
    // softens further) the left one lies under it in the heart's own colours, so no seam
    // and nothing of the socket beneath shows; the left half reaches only a few pixels under.
    Assetgen::Image full = MustLoad(AssetCatalog::kHeart);
    Assetgen::Image left = MustLoad(AssetCatalog::kHeartHalfLeft);
    Assetgen::Image right = MustLoad(AssetCatalog::kHeartHalfRight);
    ASSERT_EQ(left.rgba.size(), full.rgba.size());
    ASSERT_EQ(right.rgba.size(), full.rgba.size());
    int uncovered = 0, wrongColour = 0, under = 0;
    for (size_t i = 0; i < full.rgba.size(); i += 4) {
        const int fa = full.rgba[i + 3], la = left.rgba[i + 3], ra = right.rgba[i + 3];
        if (fa == 0) {
            EXPECT_EQ(la + ra, 0);
            continue;
        }
        if (ra > 0 && la > 0) ++under;
        if (ra == 255 || fa < 255) continue;  // the outline's soft outer edge is the heart's own
        if (la < 253) ++uncovered;            // the socket would show here
        for (size_t c = 0; c < 3; ++c) {
            if (la > 0 && std::abs(left.rgba[i + c] - full.rgba[i + c]) > 2) ++wrongColour;
        }
    }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(wrongColour, 0);
    EXPECT_GT(under, 0) << "the left half does not reach under the right one";
    // Under the right half by a few pixels only: a sliver, not a second heart.
    int leftPixels = 0, rightPixels = 0;
    for (size_t i = 3; i < full.rgba.size(); i += 4) {
        leftPixels += left.rgba[i] > 0 ? 1 : 0;
        rightPixels += right.rgba[i] > 0 ? 1 : 0;
    }
    EXPECT_LT(leftPixels, rightPixels * 13 / 10);
}

// ---- The tabs' and the tutorial's pictures

// One RGBA pixel of a picture.
std::array<int, 4> PixelAt(const Assetgen::Image& img, int x, int y) {
    size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

int Luminance(const std::array<int, 4>& p) { return (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100; }

TEST(TabAndTutorialPictures, HaveTheirSizesAndAreNeitherEmptyNorSolid) {
    // Shares of pixels at least half opaque, measured on the drawn art: cursor 0.41, wave
    // 0.17, gift 0.54, panel 0.99, ribbon 0.69, strip 0.98 (panel and strip fill their
    // pictures; the rest leave room around their shapes).
    struct Case {
        const char* path;
        int width, height;
        double minShare, maxShare;
    };
    const Case cases[] = {
        {AssetCatalog::kTutorialCursor, 160, 160, 0.30, 0.55}, {AssetCatalog::kTutorialWave, 128, 128, 0.08, 0.30},
        {AssetCatalog::kIconEventShop, 96, 96, 0.35, 0.70},    {AssetCatalog::kUnderTabPanel, 256, 256, 0.90, 1.00},
        {AssetCatalog::kUnderTabHeader, 256, 96, 0.50, 0.85},  {AssetCatalog::kTabBar, 256, 160, 0.90, 1.00}};
    for (const Case& c : cases) {
        Assetgen::Image img = MustLoad(c.path);
        EXPECT_EQ(img.width, c.width) << c.path;
        EXPECT_EQ(img.height, c.height) << c.path;
        double share = static_cast<double>(AssetRoot::OpaquePixels(img)) / (img.width * img.height);
        EXPECT_GE(share, c.minShare) << c.path;
        EXPECT_LE(share, c.maxShare) << c.path;
    }
    EXPECT_EQ(AssetCatalog::kTutorialCursorSize.x, 160.0f);
    EXPECT_EQ(AssetCatalog::kTutorialCursorSize.y, 160.0f);
}

TEST(TutorialCursor, FingertipIsWhereTheCatalogSaysAndTheGloveReadsOnAnyGround) {
    Assetgen::Image img = MustLoad(AssetCatalog::kTutorialCursor);
    ASSERT_EQ(img.width, 160);
    const int tipX = static_cast<int>(AssetCatalog::kTutorialCursorTip.x);
    const int tipY = static_cast<int>(AssetCatalog::kTutorialCursorTip.y);
    EXPECT_LT(tipX, img.width / 2);
    EXPECT_LT(tipY, img.height / 2);
    // The point the game puts on a control is solidly on the finger.
    for (int y = tipY - 2; y <= tipY + 2; ++y) {
        for (int x = tipX - 2; x <= tipX + 2; ++x) EXPECT_GE(PixelAt(img, x, y)[3], 200) << x << ", " << y;
    }
    // And it is the fingertip: the hand reaches no further towards the top-left corner than
    // its outline around that point (the farthest pixel lies about 5 px off).
    int bestX = img.width, bestY = img.height;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (PixelAt(img, x, y)[3] >= 128 && x + y < bestX + bestY) bestX = x, bestY = y;
        }
    }
    EXPECT_LE(std::hypot(bestX - tipX, bestY - tipY), 8.0) << bestX << ", " << bestY;
    // A white glove inside a thick dark line: both show, whatever lies behind (measured 0.66
    // white and 0.20 dark of the opaque pixels).
    int opaque = 0, white = 0, dark = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            std::array<int, 4> p = PixelAt(img, x, y);
            if (p[3] < 250) continue;
            ++opaque;
            white += Luminance(p) > 215 ? 1 : 0;
            dark += Luminance(p) < 60 ? 1 : 0;
        }
    }
    ASSERT_GT(opaque, 0);
    EXPECT_GT(white, opaque / 2);
    EXPECT_GT(dark, opaque / 8);
}

TEST(TutorialWave, IsARoundRingClearInsideFadingOutwards) {
    Assetgen::Image img = MustLoad(AssetCatalog::kTutorialWave);
    ASSERT_EQ(img.width, 128);
    ASSERT_EQ(img.height, 128);
    const float c = 64.0f;
    int crest[8];
    for (int k = 0; k < 8; ++k) {
        float angle = static_cast<float>(k) * 3.14159265f / 4.0f;
        std::vector<int> alpha;  // along the ray, a pixel a step
        for (int r = 0; r < 64; ++r) {
            int x = std::min(127, static_cast<int>(c + static_cast<float>(r) * std::cos(angle)));
            int y = std::min(127, static_cast<int>(c + static_cast<float>(r) * std::sin(angle)));
            alpha.push_back(PixelAt(img, x, y)[3]);
        }
        crest[k] = static_cast<int>(std::max_element(alpha.begin(), alpha.end()) - alpha.begin());
        EXPECT_GE(alpha[crest[k]], 230) << "ray " << k;
        EXPECT_EQ(*std::max_element(alpha.begin(), alpha.begin() + 25), 0) << "ray " << k << ": not clear inside";
        // Softer outside the crest than inside it, and gone before the picture's edge.
        EXPECT_GT(alpha[crest[k] + 8], 32) << "ray " << k;
        EXPECT_LT(alpha[crest[k] + 8], 200) << "ray " << k;
        EXPECT_LT(alpha[crest[k] - 4], alpha[crest[k] + 4]) << "ray " << k;
        EXPECT_LE(alpha[63], 8) << "ray " << k;
    }
    EXPECT_LE(
        *std::max_element(std::begin(crest), std::end(crest)) - *std::min_element(std::begin(crest), std::end(crest)),
        3);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}}) {
        EXPECT_EQ(PixelAt(img, x, y)[3], 0);
    }
}

// The ".border" file beside a sliced picture: left, bottom, right, top.
std::array<int, 4> Border(const std::string& path) {
    std::ifstream in(AssetRoot::Dir() / (path + ".border"));
    std::array<int, 4> b{-1, -1, -1, -1};
    in >> b[0] >> b[1] >> b[2] >> b[3];
    return b;
}

// Largest difference of any channel between pixels of the given range that a 9-slice
// stretch repeats: along x within the middle columns, along y within the middle rows.
int StretchDifference(const Assetgen::Image& img, const std::array<int, 4>& border, bool alongX) {
    int worst = 0;
    const int lines = alongX ? img.height : img.width;
    const int from = alongX ? border[0] : border[3], to = alongX ? img.width - border[2] : img.height - border[1];
    for (int l = 0; l < lines; ++l) {
        std::array<int, 4> first = alongX ? PixelAt(img, from, l) : PixelAt(img, l, from);
        for (int i = from + 1; i < to; ++i) {
            std::array<int, 4> p = alongX ? PixelAt(img, i, l) : PixelAt(img, l, i);
            for (size_t ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(p[ch] - first[ch]));
        }
    }
    return worst;
}

TEST(TabPictures, RecordTheirSlicingAndStretchWithoutSmearing) {
    // What lies between the borders is repeated when the picture is stretched, so it must not
    // change along the stretch: grain, studs and corners stay in the borders. The panel and the
    // strip stretch both ways; the ribbon only grows longer (its ends are notched).
    struct Case {
        const char* path;
        std::array<int, 4> border;
        bool stretchesTaller;
    };
    for (const Case& c : {Case{AssetCatalog::kUnderTabPanel, {72, 72, 72, 72}, true},
                          Case{AssetCatalog::kUnderTabHeader, {64, 40, 64, 40}, false},
                          Case{AssetCatalog::kTabBar, {64, 48, 64, 48}, true}}) {
        EXPECT_EQ(Border(c.path), c.border) << c.path;
        Assetgen::Image img = MustLoad(c.path);
        ASSERT_LT(c.border[0] + c.border[2], img.width) << c.path;
        ASSERT_LT(c.border[1] + c.border[3], img.height) << c.path;
        EXPECT_LE(StretchDifference(img, c.border, true), 2) << c.path;
        if (c.stretchesTaller) {
            EXPECT_LE(StretchDifference(img, c.border, false), 2) << c.path;
        }
    }
}

TEST(TabPictures, PanelIsRecessedInsideAGoldTrimAndTheRibbonIsNotADialogsRed) {
    Assetgen::Image panel = MustLoad(AssetCatalog::kUnderTabPanel);
    ASSERT_EQ(panel.width, 256);
    // Across the left side at mid height: wooden frame, a gold line, then the darker field.
    int frame = 0, gold = 0;
    for (int x = 4; x < 24; ++x) {
        std::array<int, 4> p = PixelAt(panel, x, 128);
        frame = std::max(frame, Luminance(p));
        gold += (p[0] > 200 && p[1] > 130 && p[2] < 110) ? 1 : 0;
    }
    EXPECT_GT(gold, 0) << "no gold trim";
    EXPECT_LT(Luminance(PixelAt(panel, 128, 128)) + 30, frame);
    EXPECT_EQ(PixelAt(panel, 128, 128)[3], 255);

    // The ribbon's band, in the middle: blue-green, where the dialog's title is red.
    Assetgen::Image header = MustLoad(AssetCatalog::kUnderTabHeader), title = MustLoad(AssetCatalog::kDialogTitle);
    std::array<int, 4> band = PixelAt(header, 128, header.height / 2), red = PixelAt(title, 128, title.height / 2);
    EXPECT_GT(band[1], band[0] + 40);
    EXPECT_GT(band[2], band[0] + 40);
    EXPECT_GT(red[0], red[1] + 40);
}

TEST(Icons, LockHasItsShackleAndShopItsAwning) {
    // Both were once cut by the wrong half-plane: the lock's shackle kept only the half hidden
    // by its body, and the shop's scallops only the half behind the awning's bar.
    Assetgen::Image lock = MustLoad(AssetCatalog::kIconLock);
    int shackle = 0;
    for (int y = 14; y < 36; ++y) {
        for (int x = 28; x < 69; ++x) shackle += PixelAt(lock, x, y)[3] >= 128 ? 1 : 0;
    }
    EXPECT_GT(shackle, 300);
    // Below the bar, white and red scallops take turns (the shop's body is brown).
    Assetgen::Image shop = MustLoad(AssetCatalog::kIconShop);
    std::array<int, 4> white = PixelAt(shop, 24, 39), red = PixelAt(shop, 40, 39);
    EXPECT_GT(std::min({white[0], white[1], white[2]}), 190);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 90);
}

// Share of a clip's energy in [from, to) seconds below `low` Hz and above `high` Hz,
// through one-pole filters.
std::pair<double, double> BandShares(const Assetgen::Sound& s, float from, float to, float low, float high) {
    const double dt = 1.0 / s.sampleRate;
    const double kl = 1.0 - std::exp(-2.0 * 3.14159265 * low * dt), kh = 1.0 - std::exp(-2.0 * 3.14159265 * high * dt);
    double lp = 0.0, lp2 = 0.0, eLow = 0.0, eHigh = 0.0, eAll = 0.0;
    size_t a = static_cast<size_t>(from * static_cast<float>(s.sampleRate)),
           b = std::min(s.samples.size(), static_cast<size_t>(to * static_cast<float>(s.sampleRate)));
    for (size_t i = 0; i < b; ++i) {
        double x = s.samples[i];
        lp += kl * (x - lp);
        lp2 += kh * (x - lp2);
        if (i < a) continue;
        eLow += lp * lp;
        eHigh += (x - lp2) * (x - lp2);
        eAll += x * x;
    }
    return {eLow / eAll, eHigh / eAll};
}

TEST(HammerBlows, StrikeSharplyRingAndThudThenDecay) {
    for (const char* name : {"Sounds/SFX/NormalHammering", "Sounds/SFX/PerfectHammering"}) {
        std::optional<Assetgen::Sound> s = AssetRoot::Clip(name);
        ASSERT_TRUE(s.has_value()) << name;
        // The loudest moment is the impact, within the first 15 ms.
        size_t loudest = 0;
        for (size_t i = 0; i < s->samples.size(); ++i) {
            if (std::fabs(s->samples[i]) > std::fabs(s->samples[loudest])) loudest = i;
        }
        EXPECT_LT(static_cast<float>(loudest) / static_cast<float>(s->sampleRate), 0.015f) << name;
        // It dies away: the end is far quieter than the start.
        float length = static_cast<float>(s->samples.size()) / static_cast<float>(s->sampleRate);
        EXPECT_GT(AssetRoot::Rms(*s, 0.0f, 0.05f), 8.0f * AssetRoot::Rms(*s, length - 0.1f, length)) << name;
        // Both a low thud and a bright metallic ring carry real energy.
        auto [low, high] = BandShares(*s, 0.0f, 0.15f, 250.0f, 2000.0f);
        EXPECT_GT(low, 0.05) << name << " lacks the thud";
        EXPECT_GT(high, 0.05) << name << " lacks the ring";
    }
}

TEST(PerfectHit, ImpactLandsWhereTheGameStartsTheClip) {
    // The game plays this clip from 0.5 s: the swell before it is cut, the hit must be right there.
    std::optional<Assetgen::Sound> s = AssetRoot::Clip("Sounds/SFX/PerfectHit");
    ASSERT_TRUE(s.has_value());
    float best = 0.0f, bestAt = 0.0f;
    for (float t = 0.0f; t + 0.02f < 1.5f; t += 0.01f) {
        float r = AssetRoot::Rms(*s, t, t + 0.02f);
        if (r > best) best = r, bestAt = t;
    }
    EXPECT_GE(bestAt, 0.48f);
    EXPECT_LE(bestAt, 0.56f);
    EXPECT_LT(AssetRoot::Rms(*s, 0.0f, 0.45f), best * 0.5f);
}

TEST(SoundEffects, NoTwoAreTheSame) {
    std::set<std::vector<uint8_t>> seen;
    for (const auto& e : std::filesystem::directory_iterator(AssetRoot::Dir() / "Sounds/SFX")) {
        EXPECT_TRUE(seen.insert(AssetRoot::ReadBytes(e.path())).second) << e.path();
    }
    EXPECT_GE(seen.size(), 22u);
}

TEST(Music, LoopsWithoutASeam) {
    std::optional<Assetgen::Sound> s = AssetRoot::Clip(AssetCatalog::kMusicMain);
    ASSERT_TRUE(s.has_value());
    const std::vector<float>& v = s->samples;
    double meanStep = 0.0;
    for (size_t i = 1; i < v.size(); ++i) meanStep += std::fabs(v[i] - v[i - 1]);
    meanStep /= static_cast<double>(v.size() - 1);
    // Going from the last sample to the first is no bigger a step than the music takes anyway.
    EXPECT_LT(std::fabs(v.back() - v.front()), 4.0 * meanStep + 1e-3);
    // And the music does not fall silent around the loop point.
    float length = static_cast<float>(v.size()) / static_cast<float>(s->sampleRate);
    float overall = AssetRoot::Rms(*s, 0.0f, length);
    EXPECT_GT(AssetRoot::Rms(*s, 0.0f, 0.3f), 0.3f * overall);
    EXPECT_GT(AssetRoot::Rms(*s, length - 0.3f, length), 0.3f * overall);
}

// ---- The ascension shop's pictures

// Ids and icon paths of the item table the game reads.
std::vector<std::pair<std::string, std::string>> ShopTableIcons() {
    std::ifstream in(std::string(FERROWIN_SOURCE_ASSETS) + "/data/ascension_items.csv");
    EXPECT_TRUE(in) << "no item table";
    std::vector<std::pair<std::string, std::string>> rows;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields(1);
        for (char ch : line) {
            if (ch == ',') {
                fields.emplace_back();
            } else if (ch != '\r') {
                fields.back() += ch;
            }
        }
        if (fields.size() >= 6) rows.emplace_back(fields[0], fields[5]);
    }
    return rows;
}

TEST(ItemIcons, OneForEveryItemOfTheShopTableAndNoOther) {
    std::vector<std::pair<std::string, std::string>> table = ShopTableIcons();
    ASSERT_EQ(table.size(), 45u);
    std::set<std::string> tableIds, drawn;
    for (const auto& [id, icon] : table) tableIds.insert(id);
    for (const std::string& id : Assetgen::ItemIconIds()) EXPECT_TRUE(drawn.insert(id).second) << id << " twice";
    EXPECT_EQ(drawn, tableIds);
    std::set<std::vector<uint8_t>> seen;
    for (const auto& [id, icon] : table) {
        EXPECT_EQ(icon, AssetCatalog::kItemIconPrefix + id);
        Assetgen::Image img = MustLoad(icon);
        ASSERT_EQ(img.width, AssetCatalog::kItemIconSide) << id;
        ASSERT_EQ(img.height, AssetCatalog::kItemIconSide) << id;
        EXPECT_TRUE(seen.insert(img.rgba).second) << id << " looks like another item";
        // One bold object on a clear ground: it spans most of the picture one way and half
        // of it the other, and leaves the corners for the panel to show through.
        std::array<int, 4> box = OpaqueBox(img);
        const int wide = std::max(box[2] - box[0], box[3] - box[1]),
                  narrow = std::min(box[2] - box[0], box[3] - box[1]);
        EXPECT_GE(wide, img.width * 3 / 4) << id;
        EXPECT_GE(narrow, img.width / 2) << id;
        double share = static_cast<double>(AssetRoot::OpaquePixels(img)) / (img.width * img.height);
        EXPECT_GE(share, 0.18) << id;  // the arrows, thin along the diagonal, cover the least
        EXPECT_LE(share, 0.85) << id;
        EXPECT_LT(PixelAt(img, 0, 0)[3], 64) << id;
        EXPECT_LT(PixelAt(img, img.width - 1, img.height - 1)[3], 64) << id;
    }
}

TEST(ItemIcons, EachMemberOfAFamilyShowsItsOwnColour) {
    // The colour in a name is the colour the player sees: within its family, the red book is
    // the reddest, the white one the lightest, and so on.
    using Measure = double (*)(const std::array<double, 3>&);
    const Measure red = [](const std::array<double, 3>& c) { return c[0] - std::max(c[1], c[2]); };
    const Measure green = [](const std::array<double, 3>& c) { return c[1] - std::max(c[0], c[2]); };
    const Measure blue = [](const std::array<double, 3>& c) { return c[2] - std::max(c[0], c[1]); };
    const Measure yellow = [](const std::array<double, 3>& c) { return std::min(c[0], c[1]) - c[2]; };
    const Measure violet = [](const std::array<double, 3>& c) { return std::min(c[0], c[2]) - c[1]; };
    const Measure light = [](const std::array<double, 3>& c) { return c[0] * 0.3 + c[1] * 0.59 + c[2] * 0.11; };
    const Measure dark = [](const std::array<double, 3>& c) { return -(c[0] * 0.3 + c[1] * 0.59 + c[2] * 0.11); };
    const Measure grey = [](const std::array<double, 3>& c) {
        return -(std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}));
    };
    struct Case {
        std::vector<std::string> family;
        std::string winner;
        Measure measure;
        const char* what;
    };
    const std::vector<std::string> books = {"BrownSpellBook", "GreenSpellBook", "RedSpellBook",    "BlueSpellBook",
                                            "WhiteSpellBook", "BlackSpellBook", "AbilitySpellBook"};
    const std::vector<std::string> shoes = {"BrownShoe", "WhiteShoe", "BlueShoe", "YellowShoe"};
    const std::vector<std::string> gloves = {"BrownGlove", "YellowGlove", "BlueGlove", "RedGlove"};
    const std::vector<std::string> candies = {"RedCandy", "BlueCandy", "OrangeCandy"};
    const std::vector<std::string> leathers = {"RedLeather", "BlackLeather", "GrayLeather", "BrownLeather",
                                               "GoldLeather"};
    const std::vector<std::string> kites = {"WhiteKiteShield", "BlueKiteShield", "RedKiteShield"};
    const std::vector<std::string> ingots = {"CopperIngot", "IronIngot", "SilverIngot"};
    const std::vector<std::string> rings = {"WoodenRing", "SilverRing", "DevilRing", "KingRing"};
    const std::vector<std::string> arrows = {"PoisonArrow", "FrozenArrow", "GoldArrow"};
    const std::vector<std::string> skulls = {"WhiteSkull", "RedSkull"};
    const std::vector<std::string> shields = {"WoodenShield", "WhiteShield", "RedShield"};
    const Case cases[] = {
        {books, "GreenSpellBook", green, "green"},   {books, "RedSpellBook", red, "red"},
        {books, "BlueSpellBook", blue, "blue"},      {books, "WhiteSpellBook", light, "light"},
        {books, "BlackSpellBook", dark, "dark"},     {books, "AbilitySpellBook", violet, "violet"},
        {shoes, "WhiteShoe", light, "light"},        {shoes, "BlueShoe", blue, "blue"},
        {shoes, "YellowShoe", yellow, "yellow"},     {gloves, "YellowGlove", yellow, "yellow"},
        {gloves, "BlueGlove", blue, "blue"},         {gloves, "RedGlove", red, "red"},
        {candies, "RedCandy", red, "red"},           {candies, "BlueCandy", blue, "blue"},
        {candies, "OrangeCandy", yellow, "yellow"},  {leathers, "RedLeather", red, "red"},
        {leathers, "BlackLeather", dark, "dark"},    {leathers, "GrayLeather", grey, "grey"},
        {leathers, "GoldLeather", yellow, "yellow"}, {kites, "WhiteKiteShield", light, "light"},
        {kites, "BlueKiteShield", blue, "blue"},     {kites, "RedKiteShield", red, "red"},
        {ingots, "CopperIngot", red, "red"},         {ingots, "SilverIngot", light, "light"},
        {rings, "KingRing", yellow, "yellow"},       {rings, "DevilRing", red, "red"},
        {rings, "SilverRing", grey, "grey"},         {arrows, "PoisonArrow", green, "green"},
        {arrows, "FrozenArrow", blue, "blue"},       {arrows, "GoldArrow", yellow, "yellow"},
        {skulls, "WhiteSkull", light, "light"},      {skulls, "RedSkull", red, "red"},
        {shields, "WhiteShield", light, "light"},    {shields, "RedShield", red, "red"},
    };
    for (const Case& c : cases) {
        std::string best;
        double bestScore = -1e9;
        for (const std::string& id : c.family) {
            double score = c.measure(MeanColour(MustLoad(AssetCatalog::kItemIconPrefix + id)));
            if (score > bestScore) bestScore = score, best = id;
        }
        EXPECT_EQ(best, c.winner) << "the most " << c.what << " of its family";
    }
}

TEST(ItemPanels, ShowTheNodeStateOnTheirEdgeAndStretchWithoutSmearing) {
    struct Case {
        const char* path;
        int minRed, maxRed, minGreen, maxGreen;  // of the state line, at the top middle
    };
    // The line inside the frame, 7.5 px in from the picture's edge plus the 4 px margin.
    const Case cases[] = {{AssetCatalog::kItemPanelUnactivated, 0, 140, 0, 140},
                          {AssetCatalog::kItemPanelActivated, 200, 255, 180, 255},
                          {AssetCatalog::kItemPanelHalfActivated, 0, 170, 200, 255},
                          {AssetCatalog::kItemPanelHalfActivatedRed, 200, 255, 0, 130}};
    for (const Case& c : cases) {
        EXPECT_EQ(Border(c.path), (std::array<int, 4>{40, 40, 40, 40})) << c.path;
        Assetgen::Image img = MustLoad(c.path);
        ASSERT_EQ(img.width, 160) << c.path;
        ASSERT_EQ(img.height, 160) << c.path;
        EXPECT_LE(StretchDifference(img, {40, 40, 40, 40}, true), 2) << c.path;
        EXPECT_LE(StretchDifference(img, {40, 40, 40, 40}, false), 2) << c.path;
        std::array<int, 4> edge = PixelAt(img, 80, 12);
        EXPECT_GE(edge[0], c.minRed) << c.path;
        EXPECT_LE(edge[0], c.maxRed) << c.path;
        EXPECT_GE(edge[1], c.minGreen) << c.path;
        EXPECT_LE(edge[1], c.maxGreen) << c.path;
        EXPECT_EQ(PixelAt(img, 80, 80)[3], 255) << c.path;
    }
    // Locked is the dark one: its field is darker than any other's.
    const int locked = Luminance(PixelAt(MustLoad(AssetCatalog::kItemPanelUnactivated), 80, 80));
    for (const char* path : {AssetCatalog::kItemPanelActivated, AssetCatalog::kItemPanelHalfActivated,
                             AssetCatalog::kItemPanelHalfActivatedRed}) {
        EXPECT_LT(locked + 30, Luminance(PixelAt(MustLoad(path), 80, 80))) << path;
    }
}

TEST(ItemPanels, TheLineIsAWhiteBarSoftAlongItsSidesSlicedAtItsEnds) {
    EXPECT_EQ(Border(AssetCatalog::kItemPanelLine), (std::array<int, 4>{8, 0, 8, 0}));
    Assetgen::Image img = MustLoad(AssetCatalog::kItemPanelLine);
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 24);
    // Tinted by the game: white wherever it shows.
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            std::array<int, 4> p = PixelAt(img, x, y);
            if (p[3] > 0) {
                EXPECT_GE(std::min({p[0], p[1], p[2]}), 250) << x << ", " << y;
            }
        }
    }
    EXPECT_LE(StretchDifference(img, {8, 0, 8, 0}, true), 2);
    // Solid in the middle, fading to nothing at the long edges, never rising on the way out.
    EXPECT_EQ(PixelAt(img, 32, 12)[3], 255);
    EXPECT_LE(PixelAt(img, 32, 0)[3], 16);
    EXPECT_LE(PixelAt(img, 32, 23)[3], 16);
    EXPECT_GT(PixelAt(img, 32, 4)[3], 16);
    EXPECT_LT(PixelAt(img, 32, 4)[3], 250);
    for (int y = 12; y + 1 < img.height; ++y) EXPECT_GE(PixelAt(img, 32, y)[3], PixelAt(img, 32, y + 1)[3]) << y;
    for (int y = 12; y > 0; --y) EXPECT_GE(PixelAt(img, 32, y)[3], PixelAt(img, 32, y - 1)[3]) << y;
}

TEST(Icons, MarksOfTheShopSayWhatTheyMean) {
    for (const char* path : {AssetCatalog::kIconOwned, AssetCatalog::kIconNotYet, AssetCatalog::kIconUnlock,
                             AssetCatalog::kIconInfo, AssetCatalog::kIconItems, AssetCatalog::kIconAbilities}) {
        Assetgen::Image img = MustLoad(path);
        ASSERT_EQ(img.width, 96) << path;
        ASSERT_EQ(img.height, 96) << path;
        double share = static_cast<double>(AssetRoot::OpaquePixels(img)) / (96 * 96);
        EXPECT_GE(share, 0.2) << path;
        EXPECT_LE(share, 0.8) << path;
    }
    // Owned is gold, not yet is grey.
    std::array<double, 3> owned = MeanColour(MustLoad(AssetCatalog::kIconOwned));
    EXPECT_GT(owned[0], owned[2] + 60);
    EXPECT_GT(owned[1], owned[2] + 20);
    std::array<double, 3> notYet = MeanColour(MustLoad(AssetCatalog::kIconNotYet));
    EXPECT_LT(std::max({notYet[0], notYet[1], notYet[2]}) - std::min({notYet[0], notYet[1], notYet[2]}), 25);
    // The open padlock is the closed one with its shackle raised: its right leg stands free
    // above the body, where the closed one's enters it, and the arc rises higher.
    Assetgen::Image lock = MustLoad(AssetCatalog::kIconLock), open = MustLoad(AssetCatalog::kIconUnlock);
    EXPECT_GE(PixelAt(lock, 68, 36)[3], 200);
    EXPECT_EQ(PixelAt(open, 68, 36)[3], 0);
    EXPECT_EQ(PixelAt(lock, 48, 6)[3], 0);
    EXPECT_GE(PixelAt(open, 48, 6)[3], 200);
    // The "i" is white on a blue badge.
    Assetgen::Image info = MustLoad(AssetCatalog::kIconInfo);
    std::array<int, 4> badge = PixelAt(info, 24, 60), letter = PixelAt(info, 48, 58);
    EXPECT_GT(badge[2], badge[0] + 80);
    EXPECT_GT(std::min({letter[0], letter[1], letter[2]}), 200);
}

// ---- The star charts' pictures, the guide quest's panel and the costume shop's pieces

TEST(ChartPictures, StarAndLineAreWhiteToBeTintedAndTheStarHasFourPoints) {
    // Every shown pixel white, so that the chart's state colours come through as they are.
    for (const char* path : {AssetCatalog::kConstellationStar, AssetCatalog::kConstellationLine}) {
        Assetgen::Image img = MustLoad(path);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                std::array<int, 4> p = PixelAt(img, x, y);
                if (p[3] > 0) {
                    ASSERT_GE(std::min({p[0], p[1], p[2]}), 250) << path << " at " << x << ", " << y;
                }
            }
        }
    }
    Assetgen::Image star = MustLoad(AssetCatalog::kConstellationStar);
    ASSERT_EQ(star.width, 128);
    ASSERT_EQ(star.height, 128);
    EXPECT_EQ(PixelAt(star, 64, 64)[3], 255) << "no bright core";
    // The points reach far along the axes and hardly at all along the diagonals; a faint halo
    // lies between them, and the corners stay clear (measured: about 120 along, 20 between).
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int along = PixelAt(star, 64 + dx * 26, 64 + dy * 26)[3];
        const int between = PixelAt(star, 64 + (dx + dy) * 18, 64 + (dy - dx) * 18)[3];
        EXPECT_GT(along, 96) << dx << ", " << dy;
        EXPECT_GT(between, 0) << "no halo";
        EXPECT_LT(between, along / 3) << dx << ", " << dy;
    }
    for (auto [x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}}) {
        EXPECT_EQ(PixelAt(star, x, y)[3], 0);
    }

    EXPECT_EQ(Border(AssetCatalog::kConstellationLine), (std::array<int, 4>{8, 0, 8, 0}));
    Assetgen::Image line = MustLoad(AssetCatalog::kConstellationLine);
    ASSERT_EQ(line.width, 64);
    ASSERT_EQ(line.height, 8);
    EXPECT_LE(StretchDifference(line, {8, 0, 8, 0}, true), 2);
    // A glowing bar: solid in its middle rows, soft towards its long edges.
    EXPECT_EQ(PixelAt(line, 32, 3)[3], 255);
    EXPECT_EQ(PixelAt(line, 32, 4)[3], 255);
    EXPECT_LT(PixelAt(line, 32, 1)[3], 128);
    EXPECT_EQ(PixelAt(line, 32, 0)[3], 0);
}

TEST(ChartPictures, TheSkyIsADarkNavyWithTinyStarsDarkerTowardsItsFrame) {
    Assetgen::Image sky = MustLoad(AssetCatalog::kConstellationSky);
    ASSERT_EQ(sky.width, 1080);
    ASSERT_EQ(sky.height, 1400);
    // Opaque, dark and blue in the middle; darker again near every edge.
    const std::array<int, 4> middle = PixelAt(sky, 540, 700);
    EXPECT_EQ(middle[3], 255);
    EXPECT_LT(Luminance(middle), 80);
    EXPECT_GT(middle[2], middle[0] + 20);
    int brightestEdge = 0;
    for (int i = 0; i < 1080; i += 7) {
        brightestEdge = std::max({brightestEdge, Luminance(PixelAt(sky, i, 2)), Luminance(PixelAt(sky, i, 1397))});
    }
    for (int i = 0; i < 1400; i += 7) {
        brightestEdge = std::max({brightestEdge, Luminance(PixelAt(sky, 2, i)), Luminance(PixelAt(sky, 1077, i))});
    }
    double middleLight = 0.0;
    for (int y = 600; y < 800; ++y) {
        for (int x = 440; x < 640; ++x) middleLight += Luminance(PixelAt(sky, x, y));
    }
    EXPECT_LT(brightestEdge, middleLight / (200.0 * 200.0)) << "the edges are not dark";
    // Tiny stars: many small points brighter than the sky beside them, none of them as bright
    // as the chart's own stars (a locked one tinted over the sky peaks about 140).
    int stars = 0, brightest = 0;
    for (int y = 4; y < sky.height - 4; ++y) {
        for (int x = 4; x < sky.width - 4; ++x) {
            const int here = Luminance(PixelAt(sky, x, y));
            const int around = std::max({Luminance(PixelAt(sky, x - 4, y)), Luminance(PixelAt(sky, x + 4, y)),
                                         Luminance(PixelAt(sky, x, y - 4)), Luminance(PixelAt(sky, x, y + 4))});
            if (here > around + 25) ++stars, brightest = std::max(brightest, here);
        }
    }
    EXPECT_GT(stars, 200);
    EXPECT_LT(brightest, 170);
}

TEST(ChartPictures, TheConstellationIconsAreSmallIconsTheBearGold) {
    for (const char* path : {AssetCatalog::kIconRam, AssetCatalog::kIconBigBear}) {
        Assetgen::Image img = MustLoad(path);
        ASSERT_EQ(img.width, 96) << path;
        ASSERT_EQ(img.height, 96) << path;
        const double share = static_cast<double>(AssetRoot::OpaquePixels(img)) / (96 * 96);
        EXPECT_GE(share, 0.12) << path;
        EXPECT_LE(share, 0.8) << path;
    }
    // The ram's head is pale wool; the dipper's stars are gold.
    const std::array<int, 4> wool = PixelAt(MustLoad(AssetCatalog::kIconRam), 48, 62);
    EXPECT_GT(std::min({wool[0], wool[1], wool[2]}), 170);
    const std::array<double, 3> bear = MeanColour(MustLoad(AssetCatalog::kIconBigBear));
    EXPECT_GT(bear[0], bear[2] + 60);
}

TEST(QuestAndCostumePictures, HaveTheirSizesBordersAndStretchWithoutSmearing) {
    struct Case {
        const char* path;
        int width, height;
        std::array<int, 4> border;  // all -1: not sliced
        double minShare, maxShare;  // of the pixels at least half opaque
    };
    constexpr std::array<int, 4> kNone{-1, -1, -1, -1};
    const Case cases[] = {
        {AssetCatalog::kQuestPanel, 512, 144, {48, 48, 48, 48}, 0.8, 1.0},
        {AssetCatalog::kQuestPanelLit, 512, 144, {48, 48, 48, 48}, 0.8, 1.0},
        {AssetCatalog::kIconQuest, 64, 64, kNone, 0.4, 0.95},
        {AssetCatalog::kCostumeEntry, 300, 160, {48, 48, 48, 48}, 0.9, 1.0},
        {AssetCatalog::kRibbonWorn, 280, 86, kNone, 0.5, 0.95},
        {AssetCatalog::kPriceTag, 280, 86, kNone, 0.5, 0.95},
        {AssetCatalog::kCostumeMark, 96, 96, kNone, 0.5, 0.9},
        {AssetCatalog::kIconSword, 96, 96, kNone, 0.12, 0.5},
    };
    for (const Case& c : cases) {
        Assetgen::Image img = MustLoad(c.path);
        ASSERT_EQ(img.width, c.width) << c.path;
        ASSERT_EQ(img.height, c.height) << c.path;
        const double share = static_cast<double>(AssetRoot::OpaquePixels(img)) / (img.width * img.height);
        EXPECT_GE(share, c.minShare) << c.path;
        EXPECT_LE(share, c.maxShare) << c.path;
        EXPECT_EQ(Border(c.path), c.border) << c.path;
        if (c.border == kNone) continue;
        EXPECT_LE(StretchDifference(img, c.border, true), 2) << c.path;
        EXPECT_LE(StretchDifference(img, c.border, false), 2) << c.path;
    }
}

TEST(QuestAndCostumePictures, TheLitPanelIsThePanelsShapeInGoldOverAMidToneScroll) {
    Assetgen::Image panel = MustLoad(AssetCatalog::kQuestPanel), lit = MustLoad(AssetCatalog::kQuestPanelLit);
    ASSERT_EQ(panel.width, lit.width);
    ASSERT_EQ(panel.height, lit.height);
    // Faded in over the panel, it lights exactly the panel: the same pixels shown, a few
    // anti-aliased edge pixels aside.
    int differ = 0, shown = 0;
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            const bool a = PixelAt(panel, x, y)[3] >= 128, b = PixelAt(lit, x, y)[3] >= 128;
            differ += a != b ? 1 : 0;
            shown += a ? 1 : 0;
        }
    }
    EXPECT_LT(differ, shown / 200);
    const std::array<double, 3> gold = MeanColour(lit);
    EXPECT_GT(gold[0], 240);
    EXPECT_GT(gold[0], gold[2] + 100);
    // The parchment is mid-toned: dark ink reads on it and the gold light shows over it.
    const int sheet = Luminance(PixelAt(panel, 256, 72));
    EXPECT_GT(sheet, 120);
    EXPECT_LT(sheet, 210);
}

TEST(QuestAndCostumePictures, MarksTagAndSwordLookTheirPart) {
    // The worn marks are gold, each with a white tick.
    for (const char* path : {AssetCatalog::kRibbonWorn, AssetCatalog::kCostumeMark}) {
        const std::array<double, 3> mean = MeanColour(MustLoad(path));
        EXPECT_GT(mean[0], mean[2] + 60) << path;
        EXPECT_GT(mean[1], mean[2] + 20) << path;
    }
    const std::array<int, 4> tick = PixelAt(MustLoad(AssetCatalog::kCostumeMark), 48, 60);
    EXPECT_GT(std::min({tick[0], tick[1], tick[2]}), 200) << "no white tick in the badge";
    // The tag is gem green, with a dark round socket on its left for the gem icon.
    Assetgen::Image tag = MustLoad(AssetCatalog::kPriceTag);
    const std::array<int, 4> body = PixelAt(tag, 180, 43), socket = PixelAt(tag, 54, 43);
    EXPECT_GT(body[1], body[0] + 60);
    EXPECT_GT(body[1], body[2] + 20);
    EXPECT_EQ(socket[3], 255);
    EXPECT_LT(Luminance(socket) + 60, Luminance(body));
    // The sword stands upright and narrow: its blade, guard and grip on the middle column.
    Assetgen::Image sword = MustLoad(AssetCatalog::kIconSword);
    for (int y = 12; y < 88; y += 4) EXPECT_GE(PixelAt(sword, 48, y)[3], 200) << y;
    int bladeWidth = 0;
    for (int x = 0; x < 96; ++x) bladeWidth += PixelAt(sword, x, 40)[3] >= 128 ? 1 : 0;
    EXPECT_GE(bladeWidth, 14);
    EXPECT_LE(bladeWidth, 30);
}

}  // namespace
