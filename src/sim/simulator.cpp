#include "sim/simulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>

#include "base/random.h"
#include "core/env_var.h"
#include "core/saturating.h"
#include "rules/ascension_rules.h"
#include "rules/forging_chances.h"
#include "rules/forging_rules.h"
#include "rules/formula_terms.h"
#include "rules/hammer_rules.h"

namespace Sim {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void CountLevel(std::vector<LevelRow>* levels, std::int32_t level, bool won, bool quick) {
    if (levels == nullptr || level < 0) return;
    if (static_cast<std::size_t>(level) >= levels->size()) levels->resize(static_cast<std::size_t>(level) + 1);
    LevelRow& row = (*levels)[static_cast<std::size_t>(level)];
    if (quick) {
        row.quickPasses += 1;
        return;
    }
    row.attempts += 1;
    if (won) row.successes += 1;
}

// The rules as the attempt asks them, called directly: the reference the cache must match.
struct DirectBook {
    float Percent(const PlayerDataClass& d, float charge) { return Rules::UpgradePercent(d, charge); }
    float MinPercent(const PlayerDataClass& d) { return Rules::UpgradeMinPercent(d, d.swordLevel); }
    double Price(const PlayerDataClass& d) { return Rules::AttemptPrice(d); }
    double Sale(const PlayerDataClass& d, std::int32_t level) { return Rules::SalePrice(d, level); }
    std::int32_t Sure(const PlayerDataClass& d) { return Rules::SureLevelCount(d); }
    float FragmentChance(const PlayerDataClass& d) { return ForgingChances::GetFragmentOnSuccessChance(d); }
    float Protection(const PlayerDataClass& d) { return ForgingChances::GetProtectionChance(d); }
    std::int32_t Payout(const PlayerDataClass& d, std::int32_t draw) {
        return ForgingChances::GetFragmentPayout(d, draw);
    }
    std::int32_t AscensionNeed(const PlayerDataClass& d) { return Rules::FragmentCountForAscension(d); }
    double HammerCost(const PlayerDataClass& d) { return Rules::HammerUpgradeCost(d); }
};

// The same answers remembered: the simulator changes only the weapon, the hammer, the
// hearts, the records and the ascensions, so a rule's answer is kept until one of the
// fields it reads changes (items, costumes and abilities stay as they are in a run).
class CachedBook {
public:
    float Percent(const PlayerDataClass& d, float charge) {
        Sync(d);
        if (charge != charge_) {
            charge_ = charge;
            percent_.fill(kUnknown);
        }
        float& v = percent_[Slot(d.swordLevel)];
        if (std::isnan(v)) v = Rules::UpgradePercent(d, charge);
        return v;
    }
    float MinPercent(const PlayerDataClass& d) {
        Sync(d);
        float& v = minPercent_[Slot(d.swordLevel)];
        if (std::isnan(v)) v = Rules::UpgradeMinPercent(d, d.swordLevel);
        return v;
    }
    double Price(const PlayerDataClass& d) {
        double& v = price_[Slot(d.swordLevel)];
        if (std::isnan(v)) v = Rules::AttemptPrice(d);
        return v;
    }
    double Sale(const PlayerDataClass& d, std::int32_t level) {
        Sync(d);
        double& v = sale_[Slot(level)];
        if (std::isnan(v)) v = Rules::SalePrice(d, level);
        return v;
    }
    std::int32_t Sure(const PlayerDataClass& d) {
        Sync(d);
        if (d.preservedHighestSwordLevel != record_) {
            record_ = d.preservedHighestSwordLevel;
            sure_.fill(-1);
        }
        std::int32_t& v = sure_[Slot(d.swordLevel)];
        if (v < 0) v = Rules::SureLevelCount(d);
        return v;
    }
    float FragmentChance(const PlayerDataClass& d) {
        if (std::isnan(fragmentChance_)) fragmentChance_ = ForgingChances::GetFragmentOnSuccessChance(d);
        return fragmentChance_;
    }
    float Protection(const PlayerDataClass& d) {
        if (std::isnan(protection_)) protection_ = ForgingChances::GetProtectionChance(d);
        return protection_;
    }
    std::int32_t Payout(const PlayerDataClass& d, std::int32_t draw) {
        if (draw < 0 || static_cast<std::size_t>(draw) >= payout_.size())
            return ForgingChances::GetFragmentPayout(d, draw);
        std::int32_t& v = payout_[static_cast<std::size_t>(draw)];
        if (v < 0) v = ForgingChances::GetFragmentPayout(d, draw);
        return v;
    }
    std::int32_t AscensionNeed(const PlayerDataClass& d) {
        if (d.ascensionCount != needFor_) {
            needFor_ = d.ascensionCount;
            need_ = Rules::FragmentCountForAscension(d);
        }
        return need_;
    }
    double HammerCost(const PlayerDataClass& d) {
        const std::int32_t seen = std::min(d.highestSwordLevel, EnvVar::swordCount);
        if (d.hammerLevel != costHammer_ || seen != costSeen_) {
            costHammer_ = d.hammerLevel;
            costSeen_ = seen;
            cost_ = Rules::HammerUpgradeCost(d);
        }
        return cost_;
    }

private:
    static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
    static constexpr std::size_t kLevels = EnvVar::swordCount + 2;

    static std::size_t Slot(std::int32_t level) {
        return static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(kLevels) - 1));
    }
    // The chance reads the hammer and whether the weapon is on its last heart; the sale
    // reads the hammer's tier.
    void Sync(const PlayerDataClass& d) {
        const bool last = d.swordDurability <= 1;
        if (d.hammerLevel == hammer_ && last == lastHeart_) return;
        hammer_ = d.hammerLevel;
        lastHeart_ = last;
        percent_.fill(kUnknown);
        minPercent_.fill(kUnknown);
        sale_.fill(std::numeric_limits<double>::quiet_NaN());
        sure_.fill(-1);
    }

    std::int32_t hammer_ = -1;
    bool lastHeart_ = false;
    float charge_ = -1.0f;
    std::int32_t record_ = -1;
    std::array<float, kLevels> percent_{};
    std::array<float, kLevels> minPercent_{};
    std::array<double, kLevels> price_ = Filled<double>(std::numeric_limits<double>::quiet_NaN());
    std::array<double, kLevels> sale_{};
    std::array<std::int32_t, kLevels> sure_{};
    std::array<std::int32_t, 2 * EnvVar::swordCount + 8> payout_ = Filled<std::int32_t, 2 * EnvVar::swordCount + 8>(-1);
    float fragmentChance_ = kUnknown;
    float protection_ = kUnknown;
    std::int32_t needFor_ = -1;
    std::int32_t need_ = 0;
    std::int32_t costHammer_ = -1;
    std::int32_t costSeen_ = -1;
    double cost_ = 0.0;

    template <typename T, std::size_t N = kLevels>
    static std::array<T, N> Filled(T v) {
        std::array<T, N> a;
        a.fill(v);
        return a;
    }
};

// The game's AddFragment: a draw from L to 2L at the weapon's level, paid by the rule.
template <typename Game, typename Book>
void AddFragment(PlayerDataClass& data, Game& game, Book& book) {
    const std::int32_t level = data.swordLevel;
    const std::int64_t upper =
        std::min<std::int64_t>(2 * static_cast<std::int64_t>(level) + 1, std::numeric_limits<std::int32_t>::max());
    const std::int32_t draw = game.Range(level, static_cast<std::int32_t>(upper));
    data.weaponFragment = SaturatingAdd(data.weaponFragment, book.Payout(data, draw));
}

template <typename Game, typename Book>
bool FragmentOnSuccess(const PlayerDataClass& data, Game& game, Book& book) {
    return game.Range(0.0f, 100.0f) < book.FragmentChance(data);
}

// The sale through the ten-times dialog: the weapon back to level 0 with full hearts.
template <typename Book>
void Sell(PlayerDataClass& data, Snapshot& totals, Book& book) {
    const double paid = book.Sale(data, data.swordLevel) * 10.0;
    data.money = data.money + paid;
    totals.moneyFromSales += paid;
    data.swordLevel = 0;
    data.swordMaxDurability = Rules::MaxDurability(data);
    data.swordDurability = data.swordMaxDurability;
    data.canWatchRewardAndRevive = true;
}

Snapshot Take(const PlayerDataClass& data, std::int64_t attempts, const Snapshot& totals) {
    Snapshot s = totals;
    s.attempts = attempts;
    s.money = data.money;
    s.fragments = data.weaponFragment;
    s.altagra = data.altagra;
    s.weaponLevel = data.swordLevel;
    s.record = data.preservedHighestSwordLevel;
    s.hammerLevel = data.hammerLevel;
    s.ascensions = data.ascensionCount;
    return s;
}

}  // namespace

Generator::Generator(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
    s_[0] = SplitMix(x);
    s_[1] = SplitMix(x);
    if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

std::uint32_t Generator::Next32() {
    // xoroshiro128+: the high half is the well-mixed one.
    const std::uint64_t s0 = s_[0];
    std::uint64_t s1 = s_[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    s_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    s_[1] = (s1 << 37) | (s1 >> 27);
    return static_cast<std::uint32_t>(result >> 32);
}

float Generator::Range(float a, float b) {
    // The game's mapping: 2^24 + 1 steps so that both ends are reachable.
    constexpr std::uint32_t kSteps = 1u << 24;
    const std::uint32_t k = (Next32() >> 8) % (kSteps + 1);
    const float t = static_cast<float>(k) / static_cast<float>(kSteps);
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

std::int32_t Generator::Range(std::int32_t a, std::int32_t b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<std::int32_t>(a +
                                     static_cast<std::int64_t>((static_cast<std::uint64_t>(Next32()) * span) >> 32));
}

float GameGenerator::Range(float a, float b) { return Engine::Random::Range(source_, a, b); }

std::int32_t GameGenerator::Range(std::int32_t a, std::int32_t b) { return Engine::Random::Range(source_, a, b); }

PlayerDataClass NewPlayer() {
    PlayerDataClass data;
    data.swordMaxDurability = Rules::MaxDurability(data);
    data.swordDurability = data.swordMaxDurability;
    return data;
}

namespace {

template <typename Game, typename Book>
bool AttemptWith(PlayerDataClass& data, const Strategy& strategy, Game& game, Generator& player,
                 std::vector<LevelRow>* levels, Book& book) {
    if (data.swordLevel >= EnvVar::swordCount) return false;
    const double price = book.Price(data);
    if (!(data.money >= price)) return false;
    data.money = data.money - price;

    // The release: a perfect one fills the gauge, as costume 3 always does.
    const bool perfect = strategy.perfectShare > 0.0f && player.Range(0.0f, 1.0f) < strategy.perfectShare;
    const float charge = (perfect || IsCostumeOwned(data, 3)) ? 100.0f : strategy.charge;
    const float percent = book.Percent(data, charge);

    // The quick pass through the sure levels below the record, the last left to the roll.
    const std::int32_t skip = book.Sure(data) - 1;
    for (std::int32_t i = 0; i < skip; ++i) {
        if (FragmentOnSuccess(data, game, book)) AddFragment(data, game, book);
        CountLevel(levels, data.swordLevel, true, true);
        data.swordLevel += 1;
    }

    const std::int32_t rolledAt = data.swordLevel;
    const float roll = game.Range(0.0f, 100.0f);
    if (roll < percent) {
        CountLevel(levels, rolledAt, true, false);
        data.swordLevel += 1;
        data.highestSwordLevel = std::max(data.highestSwordLevel, data.swordLevel);
        data.preservedHighestSwordLevel = std::max(data.preservedHighestSwordLevel, data.swordLevel);
        if (FragmentOnSuccess(data, game, book)) AddFragment(data, game, book);
        return true;
    }
    CountLevel(levels, rolledAt, false, false);
    AddFragment(data, game, book);
    if (!(game.Range(0.0f, 100.0f) < book.Protection(data))) data.swordDurability -= 1;
    if (data.swordDurability > 0) return true;

    // The break: the weapon at level 0 with full hearts; the restore popup when offered.
    const std::int32_t broken = data.swordLevel;
    data.swordDurability = data.swordMaxDurability;
    data.swordLevel = 0;
    if (data.canWatchRewardAndRevive && strategy.restore) {
        data.swordLevel = broken;
        data.canWatchRewardAndRevive = false;
        return true;
    }
    if (IsCostumeOwned(data, 10)) data.money = data.money + book.Sale(data, broken) * 10.0;
    data.canWatchRewardAndRevive = true;
    return true;
}

}  // namespace

template <typename Game>
bool Attempt(PlayerDataClass& data, const Strategy& strategy, Game& game, Generator& player,
             std::vector<LevelRow>* levels) {
    DirectBook book;
    return AttemptWith(data, strategy, game, player, levels, book);
}
template bool Attempt<Generator>(PlayerDataClass&, const Strategy&, Generator&, Generator&, std::vector<LevelRow>*);
template bool Attempt<GameGenerator>(PlayerDataClass&, const Strategy&, GameGenerator&, Generator&,
                                     std::vector<LevelRow>*);

namespace {

template <typename Book>
bool WantsToAscendWith(const PlayerDataClass& data, const Strategy& strategy, Book& book) {
    return strategy.ascend && data.weaponFragment >= book.AscensionNeed(data);
}

template <typename Book>
bool WantsHammerUpgradeWith(const PlayerDataClass& data, const Strategy& strategy, Book& book) {
    return strategy.hammer && !Rules::IsMaxHammerLevel(data.hammerLevel) && data.money >= book.HammerCost(data);
}

template <typename Book>
bool WantsToSellWith(const PlayerDataClass& data, const Strategy& strategy, Book& book) {
    return strategy.sell && data.swordLevel > 0 &&
           (book.MinPercent(data) < strategy.sellBelow || data.swordLevel >= EnvVar::swordCount ||
            !(data.money >= book.Price(data)));
}

}  // namespace

bool WantsToAscend(const PlayerDataClass& data, const Strategy& strategy) {
    DirectBook book;
    return WantsToAscendWith(data, strategy, book);
}

bool WantsHammerUpgrade(const PlayerDataClass& data, const Strategy& strategy) {
    DirectBook book;
    return WantsHammerUpgradeWith(data, strategy, book);
}

bool WantsToSell(const PlayerDataClass& data, const Strategy& strategy) {
    DirectBook book;
    return WantsToSellWith(data, strategy, book);
}

namespace {

template <typename Game, typename Book>
std::vector<Snapshot> RunPlayerWith(PlayerDataClass data, Game& game, Generator& player, const RunOptions& options,
                                    std::vector<LevelRow>* levels, std::uint64_t* made, Book& book) {
    const Strategy& strategy = options.strategy;
    Snapshot totals;
    std::vector<Snapshot> out;
    const std::int64_t checkpoints = std::max<std::int64_t>(1, options.checkpoints);
    std::int64_t next = 1;
    std::uint64_t count = 0;
    for (std::int64_t a = 1; a <= options.attempts; ++a) {
        if (WantsToAscendWith(data, strategy, book)) data = Rules::AscendedRecord(data);
        while (WantsHammerUpgradeWith(data, strategy, book)) {
            data.money -= book.HammerCost(data);
            data.hammerLevel += 1;
        }
        if (WantsToSellWith(data, strategy, book)) Sell(data, totals, book);
        if (AttemptWith(data, strategy, game, player, levels, book)) ++count;
        while (next <= checkpoints && a >= options.attempts * next / checkpoints) {
            out.push_back(Take(data, a, totals));
            ++next;
        }
    }
    if (out.empty()) out.push_back(Take(data, 0, totals));
    if (made != nullptr) *made += count;
    return out;
}

}  // namespace

template <typename Game>
std::vector<Snapshot> RunPlayerFrom(PlayerDataClass data, Game& game, Generator& player, const RunOptions& options,
                                    std::vector<LevelRow>* levels, std::uint64_t* made) {
    if (!options.cached) {
        DirectBook book;
        return RunPlayerWith(std::move(data), game, player, options, levels, made, book);
    }
    CachedBook book;
    return RunPlayerWith(std::move(data), game, player, options, levels, made, book);
}
template std::vector<Snapshot> RunPlayerFrom<Generator>(PlayerDataClass, Generator&, Generator&, const RunOptions&,
                                                        std::vector<LevelRow>*, std::uint64_t*);
template std::vector<Snapshot> RunPlayerFrom<GameGenerator>(PlayerDataClass, GameGenerator&, Generator&,
                                                            const RunOptions&, std::vector<LevelRow>*, std::uint64_t*);

std::vector<Snapshot> RunPlayer(std::uint64_t seed, std::int64_t index, const RunOptions& options,
                                std::vector<LevelRow>* levels, std::uint64_t* made) {
    Generator game(seed, static_cast<std::uint64_t>(index) * 2);
    Generator player(seed, static_cast<std::uint64_t>(index) * 2 + 1);
    return RunPlayerFrom(NewPlayer(), game, player, options, levels, made);
}

RunResult Run(const RunOptions& options) {
    RunResult result;
    const std::int64_t players = std::max<std::int64_t>(0, options.players);
    result.snapshots.resize(static_cast<std::size_t>(players));
    const std::int32_t threads =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(options.threads, 1, std::max<std::int64_t>(1, players)));
    std::vector<std::vector<LevelRow>> perThread(static_cast<std::size_t>(threads));
    std::vector<std::uint64_t> madePerThread(static_cast<std::size_t>(threads), 0);
    auto work = [&](std::int32_t t) {
        // Players are dealt round-robin; each writes only its own slot.
        for (std::int64_t p = t; p < players; p += threads) {
            result.snapshots[static_cast<std::size_t>(p)] =
                RunPlayer(options.seed, p, options, &perThread[static_cast<std::size_t>(t)],
                          &madePerThread[static_cast<std::size_t>(t)]);
        }
    };
    std::vector<std::thread> pool;
    for (std::int32_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& thread : pool) thread.join();
    for (std::size_t t = 0; t < perThread.size(); ++t) {
        const std::vector<LevelRow>& rows = perThread[t];
        if (rows.size() > result.levels.size()) result.levels.resize(rows.size());
        for (std::size_t l = 0; l < rows.size(); ++l) {
            result.levels[l].attempts += rows[l].attempts;
            result.levels[l].successes += rows[l].successes;
            result.levels[l].quickPasses += rows[l].quickPasses;
        }
        result.totalAttempts += madePerThread[t];
    }
    return result;
}

}  // namespace Sim
