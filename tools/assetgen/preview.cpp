/*
 * Composes preview pictures by loading the PNGs under an asset root and painting them on one
 * canvas. Load turns a path into a Canvas, and the drawing helpers place it by an anchor point, by
 * its centre or stretched to a size. PreviewForge and PreviewCostumes share DrawSmith, which
 * assembles the figure from its parts. Later drawing covers earlier drawing, so the order of the
 * calls is the layering of the picture.
 */
#include "preview.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "asset_catalog.h"
#include "canvas.h"
#include "png_codec.h"

namespace Assetgen {

namespace {

Canvas Load(const std::filesystem::path& root, const std::string& path) {
    std::ifstream in(root / (path + ".png"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes, which DecodePng rejects like a damaged one.
    // Either way the caller gets a 1 x 1 canvas and can go on drawing without a check.
    std::optional<Image> img = DecodePng(bytes);
    return img ? Canvas::FromImage(*img) : Canvas(1, 1);
}

Vec2 V(AssetCatalog::Point p) { return {p.x, p.y}; }

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// The blacksmith with its neck at `neck`, the arm turned by armDegrees (0 hangs down).
void DrawSmith(Canvas& out, const std::filesystem::path& root, int costume, int hammer, Vec2 neck, float scale,
               float armDegrees) {
    std::string base = "Sprites/Characters/" + std::to_string(costume);
    Canvas body = Load(root, base + "/body"), head = Load(root, base + "/head"), arm = Load(root, base + "/leftArm");
    Canvas hammerPic = Load(root, "Sprites/Hammer/" + std::to_string(hammer));
    // Body and head are both pinned by their own neck point to the same spot, so they stay joined
    // at any scale.
    out.DrawTransformed(body, V(AssetCatalog::kCharacterBodyNeck), neck, scale, 0.0f);
    out.DrawTransformed(head, V(AssetCatalog::kCharacterHeadNeck), neck, scale, 0.0f);
    // The catalogue points are in picture pixels; their difference is scaled to give the offset on
    // the output.
    Vec2 shoulder = neck + (V(AssetCatalog::kCharacterBodyShoulder) - V(AssetCatalog::kCharacterBodyNeck)) * scale;
    float a = Radians(armDegrees);
    // Follows the arm from shoulder to hand with the same scale and angle the arm is drawn with,
    // so the hammer stays in the fist at any pose.
    Vec2 hand =
        shoulder + Rotated((V(AssetCatalog::kCharacterArmHand) - V(AssetCatalog::kCharacterArmShoulder)) * scale, a);
    // The handle leaves the fist at right angles to the forearm, head forward.
    out.DrawTransformed(hammerPic, V(AssetCatalog::kHammerGrip), hand, scale * 0.7f, a + Radians(90.0f));
    // Drawn after the hammer, so that the fist covers the handle.
    out.DrawTransformed(arm, V(AssetCatalog::kCharacterArmShoulder), shoulder, scale, a);
}

void Place(Canvas& out, const Canvas& pic, Vec2 at, float scale) {
    out.DrawTransformed(pic, {static_cast<float>(pic.width()) * 0.5f, static_cast<float>(pic.height()) * 0.5f}, at,
                        scale, 0.0f);
}

void Stretch(Canvas& out, const Canvas& pic, Vec2 centre, float width, float height) {
    // Good enough for a preview: a plain stretch (the game slices).
    Canvas scaled(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            // Takes the nearest source pixel without blending: 40 pixels stretched to 120 repeat
            // each one three times, and x = 119 reads column 39.
            int sx = std::min(pic.width() - 1, x * pic.width() / scaled.width());
            int sy = std::min(pic.height() - 1, y * pic.height() / scaled.height());
            scaled.At(x, y) = pic.At(sx, sy);
        }
    }
    // Turns the centre into a top left corner: 300 x 56 around (270, 120) starts at (120, 92).
    out.Draw(scaled, static_cast<int>(centre.x - width * 0.5f), static_cast<int>(centre.y - height * 0.5f));
}

}  // namespace

// Paints from back to front: room, furnace, shadow, anvil, smith, weapon, then the interface on
// top. Level, costume and hammer tier go straight into the file paths.
Image PreviewForge(const std::filesystem::path& root, int weaponLevel, int costume, int hammerTier) {
    Canvas out(540, 960);
    out.Draw(Load(root, AssetCatalog::kBackgroundWall));
    out.Draw(Load(root, AssetCatalog::kBackgroundFloor), 0, 640);
    Place(out, Load(root, AssetCatalog::kBackgroundFurnace), {84, 520}, 0.7f);
    Place(out, Load(root, AssetCatalog::kBackgroundShadow), {330, 712}, 1.1f);
    Canvas anvil = Load(root, AssetCatalog::kBackgroundAnvil);
    // Pins the picture's point (160, 248), rather than its centre, to (336, 720).
    out.DrawTransformed(anvil, {160, 248}, {336, 720}, 0.85f, 0.0f);
    DrawSmith(out, root, costume, hammerTier, {176, 500}, 0.95f, -130.0f);
    Place(out, Load(root, "Sprites/Swords/" + std::to_string(weaponLevel)), {350, 440}, 0.95f);
    Canvas heart = Load(root, AssetCatalog::kHeart), empty = Load(root, AssetCatalog::kHeartEmpty);
    // A sample state with two of three hearts full, at x = 320, 350 and 380.
    for (int i = 0; i < 3; ++i) Place(out, i < 2 ? heart : empty, {320.0f + 30.0f * static_cast<float>(i), 560}, 0.42f);
    // Interface: counters on top, name plate, gauge, hammer button, tabs.
    const char* icons[] = {AssetCatalog::kIconMoney, AssetCatalog::kIconGem, AssetCatalog::kIconAltagra,
                           AssetCatalog::kIconWeaponFragment};
    Canvas bar = Load(root, AssetCatalog::kCounterBar);
    for (int i = 0; i < 4; ++i) {
        // Counters are centred on x = 70, 203, 336 and 469. The last bar spans 423 to 535, just
        // inside the 540 pixel width.
        Vec2 c{70.0f + 133.0f * static_cast<float>(i), 34};
        Stretch(out, bar, {c.x + 10.0f, c.y}, 112, 40);
        Place(out, Load(root, icons[i]), {c.x - 36.0f, c.y}, 0.5f);
    }
    Stretch(out, Load(root, AssetCatalog::kNamePlate), {270, 120}, 300, 56);
    Stretch(out, Load(root, AssetCatalog::kGaugeFrame), {270, 770}, 300, 40);
    // The frame spans x = 120 to 420 and the fill 127 to 337, so the gauge shows as partly full,
    // growing from the left.
    Stretch(out, Load(root, AssetCatalog::kGaugeFill), {232, 770}, 210, 22);
    Place(out, Load(root, AssetCatalog::kHammerButton), {270, 852}, 0.42f);
    Place(out, Load(root, AssetCatalog::kButtonSmall), {80, 852}, 0.6f);
    Place(out, Load(root, AssetCatalog::kIconAuto), {80, 850}, 0.45f);
    Place(out, Load(root, AssetCatalog::kButtonSmall), {460, 852}, 0.6f);
    Place(out, Load(root, AssetCatalog::kIconSell), {460, 850}, 0.45f);
    Stretch(out, Load(root, AssetCatalog::kButtonGreen), {460, 180}, 120, 56);
    Place(out, Load(root, AssetCatalog::kIconGem), {430, 178}, 0.35f);
    Canvas tab = Load(root, AssetCatalog::kTabButton), tabOn = Load(root, AssetCatalog::kTabButtonSelected);
    // Five tabs at a pitch of 108 fill the 540 pixels, each 104 wide to leave a gap of 4.
    for (int i = 0; i < 5; ++i)
        Stretch(out, i == 0 ? tabOn : tab, {54.0f + 108.0f * static_cast<float>(i), 934}, 104, 52);
    return out.ToImage();
}

Image PreviewCostumes(const std::filesystem::path& root) {
    const int cell = 220, cols = 6;
    // Two rows of 240 pixels, the cell plus a gap of 20, so there is room for 12 costumes.
    Canvas out(cell * cols, cell * 2 + 40);
    out.Fill({0.18f, 0.14f, 0.12f, 1.0f});
    for (int c = 0; c < AssetCatalog::kCostumeCount; ++c) {
        int column = c % cols, row = c / cols;
        // Costume 7 falls in column 1, row 1, which puts its neck at (300, 310).
        Vec2 neck{static_cast<float>(column * cell) + 80.0f, static_cast<float>(row * (cell + 20)) + 70.0f};
        // Hammers climb with the costume, from 4 for costume 0 up to the cap of 26, and the arm
        // alternates between two poses.
        DrawSmith(out, root, c, std::min(26, c * 2 + 4), neck, 0.6f, c % 2 ? -130.0f : -60.0f);
    }
    return out.ToImage();
}

}  // namespace Assetgen
