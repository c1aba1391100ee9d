#pragma once

#include "scene/game_scene.h"

// Registers the template "Prefabs/AudioSourcePrefab": one audio source, not playing.
// Safe to call more than once.
void RegisterSoundTemplates();

// The sound manager, the music manager, the pool their sources come from (when the scene
// has none yet), the setter of the saved mute switches and the game scene's music.
void BuildSound(GameSceneContext& ctx);
