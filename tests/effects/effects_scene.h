#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "assist/audio_source_setting.h"
#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/player_data_class.h"
#include "core/saves/save_manager.h"
#include "effects/coin_burst.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/drawing/sprite.h"
#include "engine/objects/game_object.h"
#include "engine/objects/runtime.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/number_format.h"
#include "scene/game_scene.h"
#include "support/built_assets.h"
#include "support/game_host.h"

namespace effects_test {

// The real game scene, headless on the stepped clock, with a fresh record, US number
// formats, and ways to watch the coins and the pop sound frame by frame.
class EffectsScene : public ::testing::Test {
protected:
    // The generated art and sounds, loaded as the game loads them; no sound device.
    struct Fresh {
        std::unique_ptr<Engine::AudioSystem> audio;
        Fresh() : audio(std::make_unique<Engine::AudioSystem>(Engine::AudioSettings{.noSound = true})) {
            SaveManager::data = PlayerDataClass{};
            Engine::NumberFormat::SetLocale("en_US");
            UseBuiltAssets();
            Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
        }
        ~Fresh() {
            Brannoc::Assist::AudioSourceSetting::cachedClips.clear();
            Engine::Resources::Clear(true);
            Engine::NumberFormat::UseEnvironmentLocale();
        }
    } fresh;
    GameHost host{GameScene::Build, 20261223};

    void SetUp() override { host.Step(3); }
    void TearDown() override {
        for (int id : hooks_) host.runtime().RemoveHook(id);
    }

    void OnEachFrame(Engine::FramePhase phase, std::function<void()> fn) {
        hooks_.push_back(host.runtime().AddHook(phase, std::move(fn)));
    }

    static Brannoc::Assist::ResourceObjectPooler& Pool() { return *Brannoc::Assist::ResourceObjectPooler::instance; }

    // Coins handed out by the pool and not yet back.
    static std::vector<Engine::GameObject*> FlyingCoins() {
        std::vector<Engine::GameObject*> coins;
        for (const auto& ref : Pool().pooledObjects) {
            if (ref && ref->name() == CoinBurst::kCoinTemplate) coins.push_back(ref.get());
        }
        return coins;
    }
    static std::vector<Engine::GameObject*> IdleCoins() {
        std::vector<Engine::GameObject*> coins;
        const auto stack = Pool().idleStacks.find(CoinBurst::kCoinTemplate);
        if (stack == Pool().idleStacks.end()) return coins;
        for (const auto& ref : stack->second) {
            if (ref) coins.push_back(ref.get());
        }
        return coins;
    }
    static int FlyingCount() { return static_cast<int>(FlyingCoins().size()); }
    static int IdleCount() { return static_cast<int>(IdleCoins().size()); }

    // Whether the pop sound was (re)started in this frame: a source played during a frame
    // stands at 0 until the next one.
    static bool PopStartedThisFrame() {
        auto* sounds = Brannoc::Assist::SoundManager::instance;
        if (sounds == nullptr) return false;
        const auto live = sounds->audioSourcesInPlaying.find(CoinBurst::kLandingSound);
        if (live == sounds->audioSourcesInPlaying.end()) return false;
        for (const auto& [id, setting] : live->second) {
            const Engine::AudioSource* source = setting->source.get();
            if (source != nullptr && source->isPlaying() && source->time() == 0.0f) return true;
        }
        return false;
    }

    // Steps until no coin is in the air (at most seconds).
    void StepUntilLanded(double seconds = 3.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && FlyingCount() > 0; ++i) host.Step();
    }

private:
    std::vector<int> hooks_;
};

}  // namespace effects_test
