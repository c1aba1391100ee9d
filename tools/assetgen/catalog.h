#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "asset_job.h"

namespace Assetgen {

// Every asset the generator makes, the slowest first so that parallel runs end together.
std::vector<AssetJob> BuildCatalog();

const AssetJob* FindJob(const std::vector<AssetJob>& catalog, std::string_view path);

// The families, one file each.
void AddMusic(std::vector<AssetJob>& jobs);
void AddSounds(std::vector<AssetJob>& jobs);
void AddBackgrounds(std::vector<AssetJob>& jobs);
void AddWeapons(std::vector<AssetJob>& jobs);
void AddHammers(std::vector<AssetJob>& jobs);
void AddCharacters(std::vector<AssetJob>& jobs);
void AddUi(std::vector<AssetJob>& jobs);
void AddEffects(std::vector<AssetJob>& jobs);
void AddItems(std::vector<AssetJob>& jobs);
void AddConstellation(std::vector<AssetJob>& jobs);

// The item ids that have an icon ("Sprites/Items/" + id), in the shop's order.
std::vector<std::string> ItemIconIds();

}  // namespace Assetgen
