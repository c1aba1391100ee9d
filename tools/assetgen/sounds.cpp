// Sound effects "Sounds/SFX/<name>", 16-bit mono 44100 Hz: short, each its own, the
// hammer blows built like real ones (a sharp metallic click, an inharmonic ring of the
// struck steel, a low thud of the anvil, all decaying).
#include <string>

#include "catalog.h"
#include "synth.h"

namespace Assetgen {

namespace {

using namespace Synth;

// Modes of a struck steel bar: far from harmonic, which is what makes it sound like metal.
const std::vector<Partial> kAnvil = {
    {1.0f, 1.0f, 0.32f}, {2.76f, 0.55f, 0.2f}, {5.40f, 0.35f, 0.11f}, {8.93f, 0.22f, 0.06f}, {1.51f, 0.25f, 0.25f}};
// Used where a sound should chime: the lowest modes lie near whole multiples, and the third
// numbers are larger than those of kAnvil, for a longer ring.
const std::vector<Partial> kBell = {
    {1.0f, 1.0f, 0.9f}, {2.0f, 0.45f, 0.6f}, {2.92f, 0.3f, 0.4f}, {4.16f, 0.2f, 0.25f}, {5.43f, 0.1f, 0.15f}};
const std::vector<Partial> kCoin = {
    {1.0f, 1.0f, 0.12f}, {2.41f, 0.6f, 0.08f}, {3.93f, 0.4f, 0.05f}, {5.7f, 0.2f, 0.03f}};

// Last step of the sounds below. It runs after all parts are mixed, so the peak applies to the
// whole and the amplitudes given to the parts matter relative to each other.
Sound Finish(Sound s, float peak) {
    Normalize(s, peak);
    FadeEdges(s);
    return s;
}

// Adds one hammer blow at time t to what s already holds. weight changes only the thud: 1.3 starts
// it at 182 Hz instead of 140 and makes it louder, while click and ring stay the same.
void Blow(Sound& s, float t, float f0, float weight, float ringLength, uint32_t seed) {
    // Click of the hammer face.
    Noise(s, t, 0.9f, {0.0002f, 0.004f, 0.03f, 0.002f}, 2500.0f, 0.0f, seed);
    // Ring of the steel, partials decaying at their own rates.
    Strike(s, t, f0, 0.5f, kAnvil, ringLength);
    // Thud of the anvil block: a falling low sine and dull noise.
    Tone(s, t, 140.0f * weight, 48.0f, 0.9f * weight, {0.001f, 0.09f, 0.35f, 0.05f});
    // A seed of its own keeps this noise from repeating the click's.
    Noise(s, t, 0.5f * weight, {0.001f, 0.05f, 0.2f, 0.02f}, 0.0f, 350.0f, seed + 1);
}

Sound NormalHammering() {
    Sound s = Silence(0.8f);
    Blow(s, 0.0f, 1180.0f, 1.0f, 0.8f, 11u);
    Room(s, 0.12f, 0.6f);
    return Finish(s, 0.9f);
}

Sound PerfectHammering() {
    Sound s = Silence(1.4f);
    // Lower pitched, heavier and longer ringing than the normal blow.
    Blow(s, 0.0f, 880.0f, 1.3f, 1.4f, 21u);
    // A bright, beating shimmer over the blow.
    Strike(s, 0.0f, 2637.0f, 0.25f, kBell, 1.3f);
    // 13 Hz above the strike before it, so the two fundamentals beat 13 times a second.
    Strike(s, 0.0f, 2650.0f, 0.2f, kBell, 1.3f);
    Noise(s, 0.01f, 0.2f, {0.01f, 0.3f, 1.0f, 0.1f}, 6000.0f, 0.0f, 22u);
    Room(s, 0.2f, 0.9f);
    return Finish(s, 0.92f);
}

Sound PerfectHit() {
    // The game starts this clip 0.5 s in: a swell rises to the impact at 0.5 s.
    Sound s = Silence(1.9f);
    // Noise and tone are timed to end at the impact: 0.0 + 0.5 and 0.05 + 0.45. Moving the hit
    // means changing both.
    Noise(s, 0.0f, 0.35f, {0.48f, 0.0f, 0.5f, 0.02f}, 300.0f, 900.0f, 31u, 1500.0f, 6000.0f);
    Tone(s, 0.05f, 240.0f, 960.0f, 0.2f, {0.4f, 0.0f, 0.45f, 0.02f});
    const float hit = 0.5f;
    Tone(s, hit, 90.0f, 36.0f, 1.0f, {0.001f, 0.25f, 0.8f, 0.1f});
    Noise(s, hit, 0.8f, {0.0002f, 0.01f, 0.1f, 0.01f}, 1500.0f, 0.0f, 32u);
    // The same four notes as the held chord in Highscore, 12 steps higher.
    for (int n : {3, 7, 10, 15}) Strike(s, hit, Note(n + 12), 0.22f, kBell, 1.35f);
    Noise(s, hit, 0.18f, {0.02f, 0.45f, 1.3f, 0.2f}, 7000.0f, 0.0f, 33u);
    Room(s, 0.25f, 1.0f);
    return Finish(s, 0.92f);
}

// Success jingle of band b (0 to 4): higher, longer and richer as the weapon climbs.
Sound Upgrade(int band) {
    static const std::vector<std::vector<int>> chords = {
        {3, 10}, {5, 9, 12}, {7, 11, 14, 19}, {8, 12, 15, 20}, {10, 14, 17, 22, 26}};
    // The band is used as an index without a check, so it must be 0 to 4, one for each chord
    // above.
    const std::vector<int>& notes = chords[static_cast<size_t>(band)];
    // From band 0 to 4 the gap shrinks from 0.075 to 0.051 s and the tail grows from 0.6 to 1.4 s.
    float gap = 0.075f - 0.006f * static_cast<float>(band);
    float tail = 0.6f + 0.2f * static_cast<float>(band);
    // Leaves room for all the notes, a full tail after the last step and 0.2 s more. Band 4 gives
    // 0.051 * 5 + 1.4 + 0.2 = 1.855 s.
    Sound s = Silence(gap * static_cast<float>(notes.size()) + tail + 0.2f);
    for (size_t i = 0; i < notes.size(); ++i) {
        float t = gap * static_cast<float>(i);
        RichTone(s, t, Note(notes[i] + 12), 0.5f, {0.004f, 0.18f + 0.05f * static_cast<float>(band), tail, 0.05f},
                 0.4f);
        // A quiet bell 12 steps above each note, struck together with it.
        Strike(s, t, Note(notes[i] + 24), 0.12f, kBell, tail);
    }
    // From band 2 on, the whole chord sounds again together one gap after the last note, with a
    // hiss that gets louder by band.
    if (band >= 2) {
        float end = gap * static_cast<float>(notes.size());
        for (int n : notes)
            RichTone(s, end, Note(n + 12), 0.18f, {0.02f, 0.3f + 0.1f * static_cast<float>(band), tail, 0.1f}, 0.25f);
        Noise(s, end, 0.08f * static_cast<float>(band), {0.01f, 0.25f, tail, 0.1f}, 7000.0f, 0.0f, 40u + band);
    }
    Room(s, 0.18f + 0.04f * static_cast<float>(band), 0.8f);
    return Finish(s, 0.85f);
}

Sound UpgradeFailed() {
    Sound s = Silence(0.9f);
    // Two sagging notes and a dull clunk with crumbling grit.
    Brass(s, 0.0f, Note(-5), 0.5f, {0.01f, 0.25f, 0.3f, 0.05f}, 400.0f, 1200.0f);
    // The second note is 5 steps lower and held longer. The falling tone below shares its start
    // and envelope, which adds the sag.
    Brass(s, 0.22f, Note(-10), 0.5f, {0.01f, 0.3f, 0.6f, 0.1f}, 300.0f, 900.0f);
    Tone(s, 0.22f, 440.0f, 300.0f, 0.15f, {0.01f, 0.3f, 0.6f, 0.1f});
    Tone(s, 0.0f, 120.0f, 50.0f, 0.7f, {0.001f, 0.08f, 0.3f, 0.05f});
    Noise(s, 0.05f, 0.25f, {0.01f, 0.2f, 0.6f, 0.1f}, 200.0f, 2500.0f, 51u);
    Room(s, 0.12f, 0.6f);
    return Finish(s, 0.85f);
}

void Clink(Sound& s, float t, float f0, float amp) { Strike(s, t, f0, amp, kCoin, 0.45f); }

Sound SellSword() {
    Sound s = Silence(0.9f);
    const float pitches[] = {2637.0f, 3136.0f, 2794.0f, 3520.0f, 3322.0f};
    // Five coins 0.06 s apart, from 0 to 0.24 s. The closing note at 0.3 s falls on the next step
    // of the same rhythm.
    for (int i = 0; i < 5; ++i) Clink(s, 0.06f * static_cast<float>(i), pitches[i], 0.45f);
    Noise(s, 0.0f, 0.15f, {0.005f, 0.15f, 0.4f, 0.05f}, 3000.0f, 9000.0f, 61u);
    RichTone(s, 0.3f, Note(15), 0.3f, {0.005f, 0.2f, 0.55f, 0.05f}, 0.3f);
    Room(s, 0.15f, 0.7f);
    return Finish(s, 0.85f);
}

Sound MoneyTabOpen() {
    Sound s = Silence(0.5f);
    // The noise band moves upwards for opening; PanelClose moves it downwards.
    Noise(s, 0.0f, 0.35f, {0.06f, 0.0f, 0.16f, 0.08f}, 800.0f, 2500.0f, 71u, 2000.0f, 6000.0f);
    Clink(s, 0.12f, 2960.0f, 0.35f);
    Clink(s, 0.19f, 3520.0f, 0.3f);
    return Finish(s, 0.8f);
}

Sound PanelClose() {
    Sound s = Silence(0.7f);
    Noise(s, 0.0f, 0.3f, {0.05f, 0.0f, 0.2f, 0.1f}, 3000.0f, 8000.0f, 81u, 600.0f, 2000.0f);
    // Two bell notes 0.08 s apart, the second 5 steps higher and a little softer.
    Strike(s, 0.08f, Note(10 + 12), 0.25f, kBell, 0.55f);
    Strike(s, 0.16f, Note(15 + 12), 0.2f, kBell, 0.5f);
    Room(s, 0.15f, 0.7f);
    return Finish(s, 0.8f);
}

Sound Highscore() {
    // A short fanfare: rising triad, then the full chord held.
    Sound s = Silence(2.0f);
    const int steps[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i)
        Brass(s, 0.12f * static_cast<float>(i), Note(steps[i]), 0.35f, {0.02f, 0.15f, 0.2f, 0.04f}, 600.0f, 3000.0f);
    // The chord enters at 0.36 s, one step of 0.12 s after the third note, so the rhythm runs on
    // without a break.
    for (int n : {3, 7, 10, 15}) Brass(s, 0.36f, Note(n), 0.25f, {0.03f, 0.0f, 1.2f, 0.6f}, 500.0f, 2600.0f);
    // Start and end pitch are equal, so this bass holds steady, 24 steps below the lowest note of
    // the chord.
    Tone(s, 0.36f, Note(-21), Note(-21), 0.35f, {0.02f, 0.6f, 1.2f, 0.4f});
    // Bell notes 27, 31 and 35, played twice from 0.4 to 0.85 s over the held chord.
    for (int i = 0; i < 6; ++i)
        Strike(s, 0.4f + 0.09f * static_cast<float>(i), Note(27 + (i % 3) * 4), 0.08f, kBell, 0.6f);
    Room(s, 0.25f, 1.0f);
    return Finish(s, 0.88f);
}

Sound Pop() {
    Sound s = Silence(0.14f);
    // The quick rise in pitch, almost threefold within 0.12 s, is what makes the pop.
    Tone(s, 0.0f, 380.0f, 1100.0f, 0.9f, {0.002f, 0.035f, 0.12f, 0.02f});
    Noise(s, 0.0f, 0.2f, {0.0005f, 0.004f, 0.02f, 0.005f}, 2000.0f, 0.0f, 91u);
    return Finish(s, 0.8f);
}

Sound ButtonClick() {
    // At 0.07 s there is no time for a room tail, so none is added.
    Sound s = Silence(0.07f);
    Tone(s, 0.0f, 1900.0f, 1500.0f, 0.7f, {0.0005f, 0.012f, 0.06f, 0.01f});
    Noise(s, 0.0f, 0.4f, {0.0002f, 0.003f, 0.015f, 0.003f}, 4000.0f, 0.0f, 101u);
    return Finish(s, 0.75f);
}

Sound HammerUpgrade() {
    Sound s = Silence(1.3f);
    Blow(s, 0.0f, 1320.0f, 0.8f, 0.9f, 111u);
    // Notes 19, 23 and 27 climb after the blow, starting at 0.15, 0.23 and 0.31 s.
    for (int i = 0; i < 3; ++i)
        RichTone(s, 0.15f + 0.08f * static_cast<float>(i), Note(7 + 4 * i + 12), 0.3f, {0.005f, 0.25f, 0.8f, 0.1f},
                 0.3f);
    Room(s, 0.18f, 0.8f);
    return Finish(s, 0.88f);
}

Sound HammerUpgradeStart() {
    // A ratchet winding up, faster and higher.
    Sound s = Silence(0.8f);
    float t = 0.0f;
    for (int i = 0; i < 10; ++i) {
        // Each click has its own seed and a higher cutoff, from 1500 up to 3750 Hz at the tenth.
        Noise(s, t, 0.6f, {0.0003f, 0.006f, 0.03f, 0.005f}, 1500.0f + 250.0f * static_cast<float>(i), 0.0f, 121u + i);
        Tone(s, t, 700.0f + 90.0f * static_cast<float>(i), 650.0f + 90.0f * static_cast<float>(i), 0.25f,
             {0.0005f, 0.01f, 0.04f, 0.01f});
        // The pause shrinks by 4 ms a click, from 75 ms to 43 ms before the last one, which lands
        // at 0.531 s. More than 18 steps would make it negative.
        t += 0.075f - 0.004f * static_cast<float>(i);
    }
    // A rising tone under the clicks ties them into one movement.
    Tone(s, 0.0f, 200.0f, 600.0f, 0.2f, {0.3f, 0.0f, 0.7f, 0.1f});
    return Finish(s, 0.8f);
}

Sound HammerUpgradeTabOpen() {
    // Two knocks on wood.
    Sound s = Silence(0.3f);
    // The second knock comes 0.09 s later and 40 Hz lower, with its own noise seed, so it is not a
    // plain copy.
    for (int i = 0; i < 2; ++i) {
        float t = 0.09f * static_cast<float>(i);
        Noise(s, t, 0.6f, {0.0005f, 0.02f, 0.08f, 0.01f}, 300.0f, 1400.0f, 131u + i);
        Tone(s, t, 320.0f - 40.0f * static_cast<float>(i), 260.0f - 40.0f * static_cast<float>(i), 0.5f,
             {0.001f, 0.03f, 0.1f, 0.02f});
    }
    return Finish(s, 0.8f);
}

Sound HammerTransUpgrade() {
    // A magical swell: a detuned cluster rising, trembling, then shimmering.
    Sound s = Silence(1.8f);
    for (int k = 0; k < 5; ++k) {
        float f = Note(-9 + k * 7);
        // Two voices per note, slightly apart, climb about an octave. For a 100 Hz note they go
        // from 98 and 101 to 200 and 202 Hz, so the beating slows from 3 to 2 Hz: the trembling.
        Tone(s, 0.0f, f * 0.98f, f * 2.0f, 0.15f, {0.8f, 0.0f, 1.2f, 0.4f});
        Tone(s, 0.0f, f * 1.01f, f * 2.02f, 0.15f, {0.8f, 0.0f, 1.2f, 0.4f});
    }
    Noise(s, 0.3f, 0.2f, {0.6f, 0.0f, 1.2f, 0.5f}, 4000.0f, 0.0f, 141u);
    // The bells start at 0.9 s, just after the voices' 0.8 s rise, and climb in steps of 3.
    for (int i = 0; i < 5; ++i) Strike(s, 0.9f + 0.07f * static_cast<float>(i), Note(24 + 3 * i), 0.1f, kBell, 0.8f);
    Room(s, 0.3f, 1.1f);
    return Finish(s, 0.85f);
}

Sound Ascension() {
    // Deep drone rising into open fifths, a slow choir-like swell.
    Sound s = Silence(2.6f);
    Tone(s, 0.0f, 55.0f, 110.0f, 0.5f, {0.6f, 0.0f, 2.4f, 0.6f});
    // The notes lie 7 and 5 steps apart in turn, which keeps the chord open. The slow 1 s attack
    // makes them swell instead of being struck.
    for (int n : {-21, -14, -9, -2, 3}) Brass(s, 0.2f, Note(n), 0.18f, {1.0f, 0.0f, 2.2f, 0.7f}, 200.0f, 2200.0f);
    Noise(s, 0.8f, 0.15f, {0.8f, 0.0f, 1.7f, 0.6f}, 5000.0f, 0.0f, 151u);
    Room(s, 0.35f, 1.2f);
    return Finish(s, 0.85f);
}

Sound AscensionHammer() {
    // The hammer spinning away: a whoosh that swells and fades three times.
    Sound s = Silence(1.1f);
    // Each whoosh lasts 0.3 s and the next starts as it ends. The noise band moves up each time,
    // from 500 to 2500 Hz at first to 900 to 4100 Hz at last.
    for (int i = 0; i < 3; ++i) {
        float t = 0.3f * static_cast<float>(i);
        Noise(s, t, 0.5f, {0.12f, 0.0f, 0.3f, 0.15f}, 500.0f + 200.0f * static_cast<float>(i),
              2500.0f + 800.0f * static_cast<float>(i), 161u + i);
    }
    return Finish(s, 0.75f);
}

Sound AscensionEnd() {
    Sound s = Silence(1.6f);
    Tone(s, 0.0f, 100.0f, 34.0f, 1.0f, {0.002f, 0.3f, 1.0f, 0.2f});
    Noise(s, 0.0f, 0.5f, {0.001f, 0.1f, 0.4f, 0.05f}, 0.0f, 1200.0f, 171u);
    // The bells come 0.05 s after the falling boom, so the impact is heard first.
    for (int n : {15, 19, 22, 27}) Strike(s, 0.05f, Note(n + 12), 0.16f, kBell, 1.4f);
    Room(s, 0.3f, 1.1f);
    return Finish(s, 0.9f);
}

void Add(std::vector<AssetJob>& jobs, const std::string& name, std::function<Sound()> make) {
    AssetJob job;
    job.path = "Sounds/SFX/" + name;
    // The maker is stored here, not run; the sound is built when the job calls it.
    job.sound = std::move(make);
    jobs.push_back(std::move(job));
}

}  // namespace

void AddSounds(std::vector<AssetJob>& jobs) {
    Add(jobs, "NormalHammering", NormalHammering);
    Add(jobs, "PerfectHammering", PerfectHammering);
    Add(jobs, "PerfectHit", PerfectHit);
    // band is captured by value because the lambda runs after the loop has moved on. The jobs are
    // named Upgrade0 to Upgrade4, matching the range Upgrade accepts.
    for (int band = 0; band < 5; ++band) Add(jobs, "Upgrade" + std::to_string(band), [band] { return Upgrade(band); });
    Add(jobs, "UpgradeFailed", UpgradeFailed);
    Add(jobs, "SellSword", SellSword);
    Add(jobs, "MoneyTabOpen", MoneyTabOpen);
    Add(jobs, "SwordUpgradeSuccessTouch_PanelClose", PanelClose);
    Add(jobs, "NewCollectionEarned_Highscore", Highscore);
    Add(jobs, "pop", Pop);
    Add(jobs, "ButtonClick", ButtonClick);
    Add(jobs, "HammerUpgrade", HammerUpgrade);
    Add(jobs, "HammerUpgradeStart", HammerUpgradeStart);
    Add(jobs, "HammerUpgradeTabOpen", HammerUpgradeTabOpen);
    Add(jobs, "HammerTransUpgrade", HammerTransUpgrade);
    Add(jobs, "Ascension", Ascension);
    Add(jobs, "AscensionHammer", AscensionHammer);
    Add(jobs, "AscensionEnd", AscensionEnd);
}

}  // namespace Assetgen
