#pragma once

// Resource paths of the generated assets whose names the game chooses, and the pixel
// facts the scene needs to put the pictures together. The numbered families are loaded
// by computed paths: "Sprites/Swords/" + level (0 to 153), "Sprites/Hammer/" + tier
// (0 to 26), "Sprites/Characters/" + costume + "/head" | "/body" | "/leftArm" (0 to 10),
// "Sprites/RankPanels/" + rank (0 to 4), "Sounds/SFX/Upgrade" + band (0 to 4),
// "Sprites/Items/" + ascension item id (the ids of assets/data/ascension_items.csv).
// The game copies what it uses from here; nothing in src/ includes this file.
namespace AssetCatalog {

// A position in a picture, in pixels from its top-left corner.
struct Point {
    float x;
    float y;
};

inline constexpr int kWeaponCount = 154;
inline constexpr int kHammerCount = 27;
inline constexpr int kCostumeCount = 11;
inline constexpr int kRankPanelCount = 5;

// Weapons: 256 x 256, drawn along the diagonal with the hilt at the lower left and the
// tip at the upper right; the centre of the picture is the middle of the weapon.
inline constexpr Point kWeaponSize = {256, 256};
// Hammers: 256 x 256, upright, head at the top; the hand holds the handle here.
inline constexpr Point kHammerSize = {256, 256};
inline constexpr Point kHammerGrip = {128, 196};

// The blacksmith faces right. Put the head's neck point on the body's neck point, the
// arm's shoulder point on the body's shoulder point (the arm swings about it), and the
// hammer's grip on the arm's hand point. Draw order: body, head, arm (arm in front).
inline constexpr Point kCharacterHeadSize = {164, 164};
inline constexpr Point kCharacterHeadNeck = {80, 142};
inline constexpr Point kCharacterBodySize = {192, 224};
inline constexpr Point kCharacterBodyNeck = {100, 30};
inline constexpr Point kCharacterBodyShoulder = {128, 70};
inline constexpr Point kCharacterArmSize = {96, 176};
inline constexpr Point kCharacterArmShoulder = {48, 26};
inline constexpr Point kCharacterArmHand = {48, 146};

// Hearts under the weapon (64 x 64). The two halves together cover the full heart exactly.
inline constexpr const char* kHeart = "Sprites/UI/Heart";
inline constexpr const char* kHeartHalfLeft = "Sprites/UI/HeartHalfLeft";
inline constexpr const char* kHeartHalfRight = "Sprites/UI/HeartHalfRight";
inline constexpr const char* kHeartEmpty = "Sprites/UI/HeartEmpty";

// Currency: counter icons (96 x 96) and the small flying coin (48 x 48).
inline constexpr const char* kIconMoney = "Sprites/UI/IconMoney";
inline constexpr const char* kIconGem = "Sprites/UI/IconGem";
inline constexpr const char* kIconAltagra = "Sprites/UI/IconAltagra";
inline constexpr const char* kIconWeaponFragment = "Sprites/UI/IconWeaponFragment";
inline constexpr const char* kCoin = "Sprites/UI/Coin";

// Buttons, sliced (a ".border" file beside each gives the borders): 160 x 96.
inline constexpr const char* kButton = "Sprites/UI/Button";
inline constexpr const char* kButtonPressed = "Sprites/UI/ButtonPressed";
inline constexpr const char* kButtonBlue = "Sprites/UI/ButtonBlue";
inline constexpr const char* kButtonBluePressed = "Sprites/UI/ButtonBluePressed";
inline constexpr const char* kButtonGreen = "Sprites/UI/ButtonGreen";
inline constexpr const char* kButtonGreenPressed = "Sprites/UI/ButtonGreenPressed";
inline constexpr const char* kButtonRed = "Sprites/UI/ButtonRed";
inline constexpr const char* kButtonRedPressed = "Sprites/UI/ButtonRedPressed";
inline constexpr const char* kButtonDisabled = "Sprites/UI/ButtonDisabled";
// Round buttons, not sliced: small 112 x 112, the hammer button 320 x 320.
inline constexpr const char* kButtonSmall = "Sprites/UI/ButtonSmall";
inline constexpr const char* kButtonSmallPressed = "Sprites/UI/ButtonSmallPressed";
inline constexpr const char* kHammerButton = "Sprites/UI/HammerButton";
inline constexpr const char* kHammerButtonPressed = "Sprites/UI/HammerButtonPressed";
inline constexpr const char* kButtonClose = "Sprites/UI/ButtonClose";
// Bottom tab buttons, sliced.
inline constexpr const char* kTabButton = "Sprites/UI/TabButton";
inline constexpr const char* kTabButtonSelected = "Sprites/UI/TabButtonSelected";
// Switch of the skip toggle: 128 x 64.
inline constexpr const char* kToggleOff = "Sprites/UI/ToggleOff";
inline constexpr const char* kToggleOn = "Sprites/UI/ToggleOn";

// Panels, all sliced: dark wood with gold trim, a recessed inner field, the dialog frame
// with ornate corners, the title ribbon, the pill behind a counter, the name plate.
inline constexpr const char* kPanel = "Sprites/UI/Panel";
inline constexpr const char* kPanelInner = "Sprites/UI/PanelInner";
inline constexpr const char* kDialog = "Sprites/UI/Dialog";
inline constexpr const char* kDialogTitle = "Sprites/UI/DialogTitle";
inline constexpr const char* kCounterBar = "Sprites/UI/CounterBar";
inline constexpr const char* kNamePlate = "Sprites/UI/NamePlate";
// A plain white square, for tinted overlays (the dimming shadow, the popup shade).
inline constexpr const char* kWhite = "Sprites/UI/White";

// Charge gauge: sliced frame, and a fill drawn inside it (scaled along x by the charge).
inline constexpr const char* kGaugeFrame = "Sprites/UI/GaugeFrame";
inline constexpr const char* kGaugeFill = "Sprites/UI/GaugeFill";
inline constexpr const char* kGaugeFillPerfect = "Sprites/UI/GaugeFillPerfect";

// Small icons, 96 x 96.
inline constexpr const char* kIconLock = "Sprites/UI/IconLock";
inline constexpr const char* kIconAuto = "Sprites/UI/IconAuto";
inline constexpr const char* kIconSkip = "Sprites/UI/IconSkip";
inline constexpr const char* kIconCollection = "Sprites/UI/IconCollection";
inline constexpr const char* kIconAd = "Sprites/UI/IconAd";
inline constexpr const char* kIconSell = "Sprites/UI/IconSell";
inline constexpr const char* kIconHammer = "Sprites/UI/IconHammer";
inline constexpr const char* kIconAscension = "Sprites/UI/IconAscension";
inline constexpr const char* kIconShop = "Sprites/UI/IconShop";
inline constexpr const char* kIconSettings = "Sprites/UI/IconSettings";

// Under-tab pages, sliced: the big wooden panel of a sliding tab (borders 72) and the
// blue-green ribbon with the tab's name (64 40 64 40), apart from the dialogs' red one; and
// the dark strip the bottom tab buttons sit on (64 on the sides, 48 top and bottom).
inline constexpr const char* kUnderTabPanel = "Sprites/UI/UnderTabPanel";
inline constexpr const char* kUnderTabHeader = "Sprites/UI/UnderTabHeader";
inline constexpr const char* kTabBar = "Sprites/UI/TabBar";
// Icon of the event shop, 96 x 96.
inline constexpr const char* kIconEventShop = "Sprites/UI/IconEventShop";

// Tutorial: a white-gloved hand (160 x 160) pointing up-left; put its fingertip point on
// the control to show. The wave (128 x 128) is a bright ring, clear in the middle, that
// the game scales up and fades around that control.
inline constexpr const char* kTutorialCursor = "Sprites/UI/TutorialCursor";
inline constexpr Point kTutorialCursorSize = {160, 160};
inline constexpr Point kTutorialCursorTip = {20, 20};
inline constexpr const char* kTutorialWave = "Sprites/UI/TutorialWave";

// The ascension shop: item icons (128 x 128, kItemIconPrefix + item id), the node panels
// (160 x 160, sliced 40: locked and dark, owned and gold, buyable light wood with a green
// edge, buyable but too dear with a red edge) and the line between two nodes (64 x 24,
// white, sliced 8 0 8 0: stretched along x and tinted).
inline constexpr const char* kItemIconPrefix = "Sprites/Items/";
inline constexpr int kItemIconSide = 128;
inline constexpr const char* kItemPanelUnactivated = "Sprites/ItemPanels/Unactivated";
inline constexpr const char* kItemPanelActivated = "Sprites/ItemPanels/Activated";
inline constexpr const char* kItemPanelHalfActivated = "Sprites/ItemPanels/HalfActivated";
inline constexpr const char* kItemPanelHalfActivatedRed = "Sprites/ItemPanels/HalfActivatedRed";
inline constexpr const char* kItemPanelLine = "Sprites/ItemPanels/Line";
// Marks of the item dialog and the ascension categories, 96 x 96: a gold tick (owned), a grey
// padlock on a chain (not yet buyable), an open padlock, a round "i", a leather satchel (the
// items) and an open spell book (the abilities).
inline constexpr const char* kIconOwned = "Sprites/UI/IconOwned";
inline constexpr const char* kIconNotYet = "Sprites/UI/IconNotYet";
inline constexpr const char* kIconUnlock = "Sprites/UI/IconUnlock";
inline constexpr const char* kIconInfo = "Sprites/UI/IconInfo";
inline constexpr const char* kIconItems = "Sprites/UI/IconItems";
inline constexpr const char* kIconAbilities = "Sprites/UI/IconAbilities";

// The guide quest's panel on the forging screen: an aged parchment scroll (512 x 144, sliced
// 48) and, the same size and borders, its lit state: the scroll's shape as a gold light,
// faded in over it while a completed quest waits; a scroll with a tick (64 x 64).
inline constexpr const char* kQuestPanel = "Sprites/UI/QuestPanel";
inline constexpr const char* kQuestPanelLit = "Sprites/UI/QuestPanelLit";
inline constexpr const char* kIconQuest = "Sprites/UI/IconQuest";

// The costume shop: an entry's wooden frame (300 x 160, sliced 48: corners, studs and mitres
// keep their size, the sides stretch along, the plain recessed field fills the rest), the
// gold ribbon with a tick of the costume worn and the gem-green price tag with a socket on its
// left for a gem icon (both 280 x 86), a gold badge with a tick and a plain upright sword
// (both 96 x 96).
inline constexpr const char* kCostumeEntry = "Sprites/UI/CostumeEntry";
inline constexpr const char* kRibbonWorn = "Sprites/UI/RibbonWorn";
inline constexpr const char* kPriceTag = "Sprites/UI/PriceTag";
inline constexpr const char* kCostumeMark = "Sprites/UI/CostumeMark";
inline constexpr const char* kIconSword = "Sprites/UI/IconSword";

// The star charts: a soft four-pointed white star (128 x 128) and a glowing white line
// (64 x 8, sliced 8 0 8 0), both tinted by the chart; the night sky behind them
// (1080 x 1400, dark towards its edges); the icons of the two constellations (96 x 96).
inline constexpr const char* kConstellationStar = "Sprites/Constellation/Star";
inline constexpr const char* kConstellationSky = "Sprites/Constellation/Sky";
inline constexpr const char* kConstellationLine = "Sprites/Constellation/Line";
inline constexpr const char* kIconRam = "Sprites/UI/IconRam";
inline constexpr const char* kIconBigBear = "Sprites/UI/IconBigBear";

// Particles and effect pictures (white or light, to be tinted by the effect).
inline constexpr const char* kSpark = "Sprites/Effects/Spark";
inline constexpr const char* kGlow = "Sprites/Effects/Glow";
inline constexpr const char* kStar = "Sprites/Effects/Star";
inline constexpr const char* kSmoke = "Sprites/Effects/Smoke";
inline constexpr const char* kRing = "Sprites/Effects/Ring";
inline constexpr const char* kEmber = "Sprites/Effects/Ember";
inline constexpr const char* kShard = "Sprites/Effects/Shard";
inline constexpr const char* kFlash = "Sprites/Effects/Flash";
inline constexpr const char* kGodRay = "Sprites/Effects/GodRay";
inline constexpr const char* kShield = "Sprites/Effects/Shield";
inline constexpr const char* kSunburst = "Sprites/Effects/Sunburst";

// The forge: wall (540 x 960, to be scaled to the screen), floor strip, anvil, furnace,
// and a soft shadow to put under objects.
inline constexpr const char* kBackgroundWall = "Sprites/Background/Wall";
inline constexpr const char* kBackgroundFloor = "Sprites/Background/Floor";
inline constexpr const char* kBackgroundAnvil = "Sprites/Background/Anvil";
inline constexpr const char* kBackgroundFurnace = "Sprites/Background/Furnace";
inline constexpr const char* kBackgroundShadow = "Sprites/Background/Shadow";

// Music: one seamless loop.
inline constexpr const char* kMusicMain = "Sounds/BGM/Main";

}  // namespace AssetCatalog
