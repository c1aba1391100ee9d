#include "scene/sound_builder.h"

#include "assist/bgm_manager.h"
#include "assist/bgm_player.h"
#include "assist/resource_object_pooler.h"
#include "assist/sound_manager.h"
#include "core/start_sound_setter.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/resources/resources.h"

using namespace Engine;

namespace {
constexpr const char* kMainMusic = "Sounds/BGM/Main";
}  // namespace

void RegisterSoundTemplates() {
    if (Resources::HasTemplate(Brannoc::Assist::SoundManager::kAudioSourcePrefab)) return;
    Resources::RegisterTemplate(Brannoc::Assist::SoundManager::kAudioSourcePrefab, [](Transform* parent) {
        GameObject* go = GameObject::Create("AudioSourcePrefab", parent);
        go->AddComponent<AudioSource>();  // plays only when asked
        return go;
    });
}

// The managers are root objects so that they can survive scene changes; they come first
// so that every later component can play a sound when it wakes. The pool belongs to the
// scene: the other screens take their pooled objects from it too.
void BuildSound(GameSceneContext& ctx) {
    RegisterSoundTemplates();

    GameObject::Create("ResourceObjectPooler")->AddComponent<Brannoc::Assist::ResourceObjectPooler>();
    GameObject::Create("SoundManager")->AddComponent<Brannoc::Assist::SoundManager>();
    GameObject::Create("BGMManager")->AddComponent<Kestrun::Assist::BGMManager>();
    GameObject::Create("StartSoundSetter")->AddComponent<StartSoundSetter>();

    // The forging screen's music; it sits a little under the effects.
    GameObject* music = GameObject::Create("GameSceneBGM", ctx.world);
    auto* player = music->AddComponent<Kestrun::MainScene::BGMPlayer>();
    player->priority = 0.0;
    player->clipPath = kMainMusic;
    player->startTime = 0.0f;
    player->volume = 0.7f;
}
