#include "sim/simulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "base/random.h"
#include "core/env_var.h"
#include "core/saturating.h"
#include "core/saves/save_repair.h"
#include "rules/ability_rules.h"
#include "rules/ascension_rules.h"
#include "rules/costume_rules.h"
#include "rules/forging_chances.h"
#include "rules/forging_rules.h"
#include "rules/formula_terms.h"
#include "rules/hammer_rules.h"
#include "rules/transcendence_rules.h"

namespace Sim {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void CountLevel(std::vector<LevelRow>* levels, std::int32_t level, bool won) {
    if (levels == nullptr || level < 0) return;
    if (static_cast<std::size_t>(level) >= levels->size()) levels->resize(static_cast<std::size_t>(level) + 1);
    LevelRow& row = (*levels)[static_cast<std::size_t>(level)];
    row.attempts += 1;
    if (won) row.successes += 1;
}

// One quick pass through each of count levels from `from`.
void CountQuickPasses(std::vector<LevelRow>* levels, std::int32_t from, std::int32_t count) {
    if (levels == nullptr || from < 0 || count <= 0) return;
    const auto end = static_cast<std::size_t>(from) + static_cast<std::size_t>(count);
    if (end > levels->size()) levels->resize(end);
    for (auto level = static_cast<std::size_t>(from); level < end; ++level) (*levels)[level].quickPasses += 1;
}

// The rules as the attempt asks them, called directly: the reference the cache must match.
struct DirectBook {
    float Percent(const PlayerDataClass& d, float charge) { return Rules::UpgradePercent(d, charge); }
    bool ChanceBelow(const PlayerDataClass& d, float bound) {
        return Rules::UpgradeMinPercent(d, d.swordLevel) < bound;
    }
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
    std::int32_t MaxHearts(const PlayerDataClass& d) { return Rules::MaxDurability(d); }
    void Forget() {}
    void ForgetChances() {}
};

// The same answers remembered. Between two spendings the simulator changes only the
// weapon, the hammer, the hearts, the records and the ascensions, so a rule's answer is
// kept until one of the fields it reads changes; a spending that changes items, costumes,
// abilities or the transcendence level forgets everything. The answers that read the
// hammer are kept for each hammer level, since every ascension climbs the same levels
// again, and apart for the last heart and the others, and for a full gauge and the
// strategy's charge, since those alternate all the time.
class CachedBook {
public:
    // Only the success chance reads the transcendence level.
    void ForgetChances() { ++chanceGeneration_; }
    void Forget() {
        ++generation_;
        ++chanceGeneration_;
        price_ = Filled<double>(kUnknownMoney);
        payout_.fill(-1);
        fragmentChance_ = kUnknown;
        protection_ = kUnknown;
        needFor_ = -1;
        maxHearts_ = -1;
    }

    // The rule's own sum, from the remembered chance with no charge.
    float Percent(const PlayerDataClass& d, float charge) {
        if (charge != bonusCharge_) {
            bonusCharge_ = charge;
            bonus_ = Rules::ChargeBonusPercent(charge);
        }
        return MinPercentAt(d, Heart(BlockFor(d), d), d.swordLevel) + bonus_;
    }
    // Whether the chance at the weapon's level (no charge) is below bound: from the first
    // level where it is, since the chance falls with the level (see Sure).
    bool ChanceBelow(const PlayerDataClass& d, float bound) {
        const std::int32_t level = d.swordLevel;
        if (level < 0 || level >= kTop) return Rules::UpgradeMinPercent(d, level) < bound;
        ByHeart& h = Heart(BlockFor(d), d);
        if (h.firstBelow < 0 || bound != h.belowBound) {
            h.belowBound = bound;
            std::int32_t& hint = belowHint_[HeartIndex(d)];
            h.firstBelow = FirstBelow(d, h, bound, hint);
            hint = h.firstBelow;
        }
        return level >= h.firstBelow;
    }
    double Price(const PlayerDataClass& d) {
        double& v = price_[Slot(d.swordLevel)];
        if (std::isnan(v)) v = Rules::AttemptPrice(d);
        return v;
    }
    double Sale(const PlayerDataClass& d, std::int32_t level) {
        Block& b = BlockFor(d);
        if (b.saleGeneration != generation_) {
            b.saleGeneration = generation_;
            b.sale.fill(kUnknownMoney);
        }
        double& v = b.sale[Slot(level)];
        if (std::isnan(v)) v = Rules::SalePrice(d, level);
        return v;
    }
    std::int32_t Sure(const PlayerDataClass& d) {
        const std::int32_t level = d.swordLevel;
        const std::int32_t record = d.preservedHighestSwordLevel;
        if (level < 0 || record > kTop) return Rules::SureLevelCount(d);
        ByHeart& h = Heart(BlockFor(d), d);
        // Rules::SureLevelCount walks up from the weapon while the chance is sure. The
        // chance falls with the level (a power of 0.9 times factors that do not read it),
        // so the sure levels are those below the first unsure one, found once.
        if (h.firstUnsure < 0) {
            std::int32_t& hint = unsureHint_[HeartIndex(d)];
            h.firstUnsure = FirstBelow(d, h, 100.0f, hint);
            hint = h.firstUnsure;
        }
        return std::clamp(std::min(record, h.firstUnsure) - level, 0, EnvVar::swordCount);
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
        Block& b = BlockFor(d);
        const std::int32_t seen = std::min(d.highestSwordLevel, EnvVar::swordCount);
        if (seen != b.costSeen || b.costGeneration != generation_) {
            b.costSeen = seen;
            b.costGeneration = generation_;
            b.cost = Rules::HammerUpgradeCost(d);
        }
        return b.cost;
    }
    std::int32_t MaxHearts(const PlayerDataClass& d) {
        if (maxHearts_ < 0) maxHearts_ = Rules::MaxDurability(d);
        return maxHearts_;
    }

private:
    static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
    static constexpr double kUnknownMoney = std::numeric_limits<double>::quiet_NaN();
    static constexpr std::size_t kLevels = EnvVar::swordCount + 2;
    static constexpr std::int32_t kTop = static_cast<std::int32_t>(kLevels) - 1;

    template <typename T, std::size_t N = kLevels>
    static std::array<T, N> Filled(T v) {
        std::array<T, N> a;
        a.fill(v);
        return a;
    }

    // What the chance rules answer with the weapon on its last heart, or not; stale unless
    // of the current chance generation.
    struct ByHeart {
        std::uint32_t generation = 0;
        std::array<float, kLevels> minPercent = Filled(kUnknown);
        std::int32_t firstUnsure = -1;  // the lowest level whose chance is below 100 %
        std::int32_t firstBelow = -1;   // the lowest level whose chance is below belowBound
        float belowBound = 0.0f;
    };
    // Everything that reads the hammer, at one hammer level. Each part is brought up to
    // date only when asked: a burst of hammer upgrades passes levels that see no attempt.
    struct Block {
        std::array<ByHeart, 2> byHeart{};
        std::uint32_t saleGeneration = 0;
        std::array<double, kLevels> sale = Filled<double>(kUnknownMoney);
        std::uint32_t costGeneration = 0;
        std::int32_t costSeen = -1;
        double cost = 0.0;
    };

    static std::size_t Slot(std::int32_t level) {
        return static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(kLevels) - 1));
    }
    // Levels past the table are asked each time.
    static float MinPercentAt(const PlayerDataClass& d, ByHeart& h, std::int32_t level) {
        if (level < 0 || level >= static_cast<std::int32_t>(kLevels) - 1) return Rules::UpgradeMinPercent(d, level);
        float& v = h.minPercent[static_cast<std::size_t>(level)];
        if (std::isnan(v)) v = Rules::UpgradeMinPercent(d, level);
        return v;
    }
    // The lowest level from 0 whose chance (no charge) is below bound, kTop when none
    // below kTop is. The chance falls with the level, so the answer is found by galloping
    // from a guess (the answer at a neighbouring hammer level) and halving.
    static std::int32_t FirstBelow(const PlayerDataClass& d, ByHeart& h, float bound, std::int32_t guess) {
        auto below = [&](std::int32_t level) { return level >= kTop || MinPercentAt(d, h, level) < bound; };
        const std::int32_t g = std::clamp(guess, 0, kTop);
        std::int32_t lo = 0;     // every level below lo is not below bound
        std::int32_t hi = kTop;  // hi is below bound
        if (below(g)) {
            hi = g;
            for (std::int32_t step = 1; hi > 0; step *= 2) {
                const std::int32_t probe = std::max(0, hi - step);
                if (!below(probe)) {
                    lo = probe + 1;
                    break;
                }
                hi = probe;
            }
        } else {
            lo = g + 1;
            for (std::int32_t step = 1; lo < kTop; step *= 2) {
                const std::int32_t probe = std::min(kTop, lo + step - 1);
                if (below(probe)) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
            }
            hi = std::max(hi, lo);
        }
        while (lo < hi) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            if (below(mid)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }
    static std::size_t HeartIndex(const PlayerDataClass& d) { return d.swordDurability <= 1 ? 1 : 0; }
    ByHeart& Heart(Block& b, const PlayerDataClass& d) const {
        ByHeart& h = b.byHeart[HeartIndex(d)];
        if (h.generation != chanceGeneration_) {
            h.generation = chanceGeneration_;
            h.minPercent.fill(kUnknown);
            h.firstUnsure = -1;
            h.firstBelow = -1;
        }
        return h;
    }

    Block& BlockFor(const PlayerDataClass& d) {
        Block* b = &outside_;
        if (d.hammerLevel >= 0 && d.hammerLevel < Rules::kHammerLevelCount) {
            b = &blocks_[static_cast<std::size_t>(d.hammerLevel)];
        } else if (d.hammerLevel != outsideHammer_) {
            // A hammer past the levels (an edited record) keeps one block, asked again on a change.
            outsideHammer_ = d.hammerLevel;
            *b = Block();
        }
        return *b;
    }

    float bonusCharge_ = -1.0f;  // the charge whose points bonus_ holds
    float bonus_ = 0.0f;
    std::uint32_t generation_ = 1;
    std::uint32_t chanceGeneration_ = 1;
    // Where the last search on each heart ended: the next hammer level's answer is near.
    std::array<std::int32_t, 2> unsureHint_{};
    std::array<std::int32_t, 2> belowHint_{};
    std::vector<Block> blocks_ = std::vector<Block>(static_cast<std::size_t>(Rules::kHammerLevelCount));
    Block outside_;
    std::int32_t outsideHammer_ = std::numeric_limits<std::int32_t>::min();
    std::array<double, kLevels> price_ = Filled<double>(kUnknownMoney);
    std::array<std::int32_t, 2 * EnvVar::swordCount + 8> payout_ = Filled<std::int32_t, 2 * EnvVar::swordCount + 8>(-1);
    float fragmentChance_ = kUnknown;
    float protection_ = kUnknown;
    std::int32_t needFor_ = -1;
    std::int32_t need_ = 0;
    std::int32_t maxHearts_ = -1;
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
    data.swordMaxDurability = book.MaxHearts(data);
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
    s.gems = data.gem;
    s.items = static_cast<std::int32_t>(
        std::min<std::size_t>(data.altagraShopItemBought.size(), std::numeric_limits<std::int32_t>::max()));
    s.costumes = data.GetCostumeUnlockCount();
    s.transcendence = data.hammerTransLevel;
    return s;
}

// The seconds the quick pass waits over a run of count sure levels (count - 1 passed), by count.
using QuickPassTable = std::array<double, EnvVar::swordCount + 2>;
QuickPassTable BuildQuickPassSeconds() {
    QuickPassTable table{};
    for (std::size_t count = 0; count < table.size(); ++count) {
        const auto n = static_cast<std::int32_t>(count);
        double sum = 0.0;
        for (std::int32_t i = 0; i < n - 1; ++i) sum += static_cast<double>(Rules::QuickPassWait(i, n - 1));
        table[count] = sum;
    }
    return table;
}
const QuickPassTable kQuickPassSeconds = BuildQuickPassSeconds();

double QuickPassSeconds(std::int32_t sure) {
    return kQuickPassSeconds[static_cast<std::size_t>(
        std::clamp<std::int32_t>(sure, 0, static_cast<std::int32_t>(kQuickPassSeconds.size()) - 1))];
}

// What one attempt did beyond the record: the game's waits, and the highest level the
// weapon held during it (a quick pass may climb before a break).
struct AttemptTrace {
    double waited = 0.0;
    std::int32_t peak = 0;
};

// The hearts after a purchase, as SwordDurabilityManager::UpdateSwordMaxDurabilityAndAddDurability:
// a heart gained is held at once.
void UpdateMaxDurabilityAndAdd(PlayerDataClass& data) {
    const std::int32_t old = data.swordMaxDurability;
    data.swordMaxDurability = Rules::MaxDurability(data);
    data.swordDurability += data.swordMaxDurability - old;
}

// The simulated calendar, as LocalDate stamps (year * 10000 + month * 100 + day).
// A record that never attended, or holds no real date, starts on 1 January 2027.
constexpr std::int32_t kFirstDayStamp = 20270101;
constexpr std::int32_t kLastDayStamp = 99991231;

std::optional<std::chrono::sys_days> DateOf(std::int32_t stamp) {
    const std::chrono::year_month_day date{std::chrono::year{stamp / 10000},
                                           std::chrono::month{static_cast<unsigned>(stamp / 100 % 100)},
                                           std::chrono::day{static_cast<unsigned>(stamp % 100)}};
    if (stamp <= 0 || !date.ok()) return std::nullopt;
    return std::chrono::sys_days{date};
}

std::int32_t DayStampAfter(std::int32_t stamp, std::int64_t days) {
    const std::optional<std::chrono::sys_days> from = DateOf(stamp);
    if (!from) return kFirstDayStamp;
    // Past the stamps' four-digit years the calendar stops; the days still count.
    const std::int64_t room = (*DateOf(kLastDayStamp) - *from).count();
    if (days >= room) return std::max(stamp, kLastDayStamp);
    const std::chrono::year_month_day date{*from + std::chrono::days{days}};
    return static_cast<std::int32_t>(date.year()) * 10000 + static_cast<std::int32_t>(unsigned{date.month()}) * 100 +
           static_cast<std::int32_t>(unsigned{date.day()});
}

// WatchAdsAndGetGemButton::RewardWatchAds, as often as the day allows.
void ClaimDailyGems(PlayerDataClass& data) {
    while (data.watchAdsToGetGemCount < Rules::kDailyGemClaimsPerDay) {
        data.watchAdsToGetGemCount = SaturatingAdd(data.watchAdsToGetGemCount, 1);
        data.gem = SaturatingAdd(data.gem, Rules::kDailyGemsPerClaim);
    }
}

// Play time and calendar days: day d (from 1) begins at (d - 1) * minutesPerDay of play.
class Clock {
public:
    explicit Clock(const Strategy& strategy)
        : press_(std::isfinite(strategy.pressesPerMinute) && strategy.pressesPerMinute > 0.0
                     ? 60.0 / strategy.pressesPerMinute
                     : 0.0),
          day_(std::isfinite(strategy.minutesPerDay) && strategy.minutesPerDay > 0.0 ? strategy.minutesPerDay * 60.0
                                                                                     : 0.0),
          nextDay_(day_ > 0.0 ? day_ : std::numeric_limits<double>::infinity()) {}

    // The first day, at the start: its attendance (a no-op for a record that has had it).
    void Open(PlayerDataClass& data, Snapshot& totals, bool dailyGems) {
        stamp_ = DateOf(data.lastAttendance) ? data.lastAttendance : kFirstDayStamp;
        data.Attend(stamp_);
        if (dailyGems) ClaimDailyGems(data);
        totals.days = 1;
    }

    // Adds a press and the game's waits; returns whether a day began.
    bool Press(PlayerDataClass& data, Snapshot& totals, bool dailyGems, double waited) {
        totals.seconds += press_ + waited;
        if (!(totals.seconds >= nextDay_)) return false;
        // Every day passed gets its attendance and its claims, however many a press spans.
        const double passed = std::floor(totals.seconds / day_);
        const std::int64_t reached = passed < 9.0e18 ? static_cast<std::int64_t>(passed) + 1 : kManyDays;
        const std::int64_t begun = std::max<std::int64_t>(1, reached - dayCount_);
        dayCount_ = std::min(kManyDays, dayCount_ + begun);
        nextDay_ = static_cast<double>(dayCount_) * day_;
        stamp_ = DayStampAfter(stamp_, begun);
        data.lastAttendance = stamp_;
        data.watchAdsToGetGemCount = 0;
        data.canShare = true;
        data.AddConstellationPoint(
            "Lamb", static_cast<std::int32_t>(std::min<std::int64_t>(begun, std::numeric_limits<std::int32_t>::max())));
        data.initLambPoint = false;
        if (dailyGems) {
            const std::int64_t gems = begun * Rules::kDailyGemClaimsPerDay * Rules::kDailyGemsPerClaim;
            data.gem = SaturatingAdd(data.gem, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                   gems, std::numeric_limits<std::int32_t>::max())));
            data.watchAdsToGetGemCount = Rules::kDailyGemClaimsPerDay;
        }
        totals.days =
            static_cast<std::int32_t>(std::min<std::int64_t>(dayCount_, std::numeric_limits<std::int32_t>::max()));
        return true;
    }

private:
    static constexpr std::int64_t kManyDays = std::int64_t{1} << 62;
    double press_;
    double day_;
    double nextDay_;
    std::int64_t dayCount_ = 1;
    std::int32_t stamp_ = kFirstDayStamp;
};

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
    // The game's mapping (Engine::Random::Range): 24 bits k, a + (b - a) * k / 2^24.
    constexpr float kStep = 1.0f / static_cast<float>(1u << 24);
    const float t = static_cast<float>(Next32() >> 8) * kStep;
    return a + (b - a) * t;
}

double Generator::Unit() {
    // 2^-32 steps from 2^-32 to 1: never 0, whose logarithm has no value.
    return (static_cast<double>(Next32()) + 1.0) * (1.0 / 4294967296.0);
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
    SaveRepair::Repair(data);
    data.swordMaxDurability = Rules::MaxDurability(data);
    data.swordDurability = data.swordMaxDurability;
    return data;
}

namespace {

// The levels of a quick pass through count levels that win a fragment, one draw per win
// rather than one per level: the gap to the next level that wins is geometric, which is
// the same law as a roll at each level (a long pass at a high record is dozens of levels).
// win(i) runs for each, in order, before the next gap is drawn.
template <typename Win>
void ForEachQuickPassWin(Generator& game, float chance, std::int32_t count, Win&& win) {
    const double p = static_cast<double>(chance) / 100.0;
    if (p >= 1.0) {
        for (std::int32_t i = 0; i < count; ++i) win(i);
        return;
    }
    if (!(p > 0.0)) return;
    const double logMiss = std::log1p(-p);
    for (std::int32_t i = 0;; ++i) {
        const double gap = std::floor(std::log(game.Unit()) / logMiss);
        if (!(gap < static_cast<double>(count - i))) return;
        i += static_cast<std::int32_t>(gap);
        win(i);
    }
}

// The game's own generator keeps the game's roll at every level instead.
template <typename Book>
void QuickPassFragments(PlayerDataClass& data, Generator& game, Book& book, float chance, std::int32_t count) {
    const std::int32_t from = data.swordLevel;
    ForEachQuickPassWin(game, chance, count, [&](std::int32_t i) {
        data.swordLevel = from + i;
        AddFragment(data, game, book);
    });
    data.swordLevel = from + count;
}

template <typename Game, typename Book>
bool AttemptWith(PlayerDataClass& data, const Strategy& strategy, Game& game, Generator& player,
                 std::vector<LevelRow>* levels, Book& book, AttemptTrace& trace) {
    if (data.swordLevel >= EnvVar::swordCount) return false;
    const double price = book.Price(data);
    if (!(data.money >= price)) return false;
    data.money = data.money - price;

    // The release: a perfect one fills the gauge, as costume 3 always does.
    const bool perfect = strategy.perfectShare > 0.0f && player.Range(0.0f, 1.0f) < strategy.perfectShare;
    const float charge = (perfect || IsCostumeOwned(data, 3)) ? 100.0f : strategy.charge;
    const float percent = book.Percent(data, charge);

    // The quick pass through the sure levels below the record, the last left to the roll.
    const std::int32_t sure = book.Sure(data);
    const std::int32_t skip = sure - 1;
    if (skip > 0) {
        trace.waited += QuickPassSeconds(sure);
        const float fragmentChance = book.FragmentChance(data);
        const std::int32_t from = data.swordLevel;
        if constexpr (std::is_same_v<Game, Generator>) {
            QuickPassFragments(data, game, book, fragmentChance, skip);
        } else {
            for (std::int32_t i = 0; i < skip; ++i) {
                if (game.Range(0.0f, 100.0f) < fragmentChance) AddFragment(data, game, book);
                data.swordLevel += 1;
            }
        }
        CountQuickPasses(levels, from, skip);
    }

    const std::int32_t rolledAt = data.swordLevel;
    const float roll = game.Range(0.0f, 100.0f);
    if (roll < percent) {
        CountLevel(levels, rolledAt, true);
        data.swordLevel += 1;
        data.highestSwordLevel = std::max(data.highestSwordLevel, data.swordLevel);
        data.preservedHighestSwordLevel = std::max(data.preservedHighestSwordLevel, data.swordLevel);
        if (FragmentOnSuccess(data, game, book)) AddFragment(data, game, book);
        trace.peak = data.swordLevel;
        return true;
    }
    trace.peak = rolledAt;
    CountLevel(levels, rolledAt, false);
    AddFragment(data, game, book);
    if (!(game.Range(0.0f, 100.0f) < book.Protection(data))) data.swordDurability -= 1;
    if (data.swordDurability > 0) return true;

    // The break: the weapon at level 0 with full hearts; the restore popup when offered.
    const std::int32_t broken = data.swordLevel;
    trace.waited += static_cast<double>(Rules::kBreakWaitSeconds);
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

std::vector<std::int32_t> QuickPassWins(Generator& game, float chance, std::int32_t count) {
    std::vector<std::int32_t> wins;
    ForEachQuickPassWin(game, chance, count, [&wins](std::int32_t i) { wins.push_back(i); });
    return wins;
}

template <typename Game>
bool Attempt(PlayerDataClass& data, const Strategy& strategy, Game& game, Generator& player,
             std::vector<LevelRow>* levels) {
    DirectBook book;
    AttemptTrace trace;
    return AttemptWith(data, strategy, game, player, levels, book, trace);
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
           (data.swordLevel >= EnvVar::swordCount || !(data.money >= book.Price(data)) ||
            book.ChanceBelow(data, strategy.sellBelow));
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

std::int32_t CheapestOpenItem(const PlayerDataClass& data, const std::vector<Rules::AscensionItemRow>& items) {
    std::int32_t best = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rules::AscensionItemRow& row = items[i];
        if (row.price < 0 || data.GetAscensionItemEnabled(row.id)) continue;
        if (best >= 0 && row.price >= items[static_cast<std::size_t>(best)].price) continue;
        const bool open = std::all_of(row.prerequisites.begin(), row.prerequisites.end(),
                                      [&](const std::string& id) { return data.GetAscensionItemEnabled(id); });
        if (open) best = static_cast<std::int32_t>(i);
    }
    return best;
}

namespace {

// The cheapest costume not owned, ties by index, or -1.
std::int32_t CheapestUnownedCostume(const PlayerDataClass& data) {
    std::int32_t best = -1;
    std::int32_t bestPrice = 0;
    for (std::int32_t i = 0; i < Rules::CostumeCount(); ++i) {
        if (IsCostumeOwned(data, static_cast<std::size_t>(i))) continue;
        const std::int32_t price = Rules::CostumePrice(i).value_or(0);
        if (best < 0 || price < bestPrice) {
            best = i;
            bestPrice = price;
        }
    }
    return best;
}

// Altagra beyond the cheapest open item's price, gems beyond the cheapest unowned
// costume's: what the strategy may spend on anything else. Negative: nothing.
std::int64_t SpareAltagra(const PlayerDataClass& data, const Strategy& strategy,
                          const std::vector<Rules::AscensionItemRow>& items) {
    const std::int32_t next = strategy.items ? CheapestOpenItem(data, items) : -1;
    const std::int64_t kept = next < 0 ? 0 : items[static_cast<std::size_t>(next)].price;
    return std::int64_t{data.altagra} - kept;
}

std::int64_t SpareGems(const PlayerDataClass& data, const Strategy& strategy) {
    const std::int32_t next = strategy.costumes ? CheapestUnownedCostume(data) : -1;
    const std::int64_t kept = next < 0 ? 0 : Rules::CostumePrice(next).value_or(0);
    return std::int64_t{data.gem} - kept;
}

// The spending; with gems alone come in (a new day), what only altagra buys is not asked
// again: the items and the reroll.
template <typename Game>
Spent SpendWith(PlayerDataClass& data, const Strategy& strategy, const std::vector<Rules::AscensionItemRow>& items,
                Game& game, bool altagraCame) {
    Spent spent;
    // AscensionItemDetail_Popup::PurchaseItem; each purchase adds an item, so this ends.
    while (altagraCame && strategy.items) {
        const std::int32_t next = CheapestOpenItem(data, items);
        if (next < 0) break;
        const Rules::AscensionItemRow& row = items[static_cast<std::size_t>(next)];
        if (data.altagra < row.price) break;
        data.altagra -= row.price;
        data.altagraShopItemBought.Add(row.id);
        UpdateMaxDurabilityAndAdd(data);
        spent.rulesChanged = true;
    }
    // CostumeListItem::ConfirmPurchase; the game leaves the worn costume as it is.
    while (strategy.costumes) {
        const std::int32_t next = CheapestUnownedCostume(data);
        if (next < 0 || Rules::BuyCostume(data, next) != Rules::CostumePurchaseCheck::Allowed) break;
        UpdateMaxDurabilityAndAdd(data);
        spent.rulesChanged = true;
    }
    // HammerTransTab::Upgrade; every attempt costs at least the lowest price, so this ends.
    while (strategy.transcend && data.GetAscensionItemEnabled("HammerTransRuby")) {
        const std::int32_t level = data.hammerTransLevel;
        const std::int32_t gemPrice = Rules::TranscendenceGemPrice(level);
        const std::int32_t altagraPrice = Rules::TranscendenceAltagraPrice(level);
        bool useAltagra = false;
        if (gemPrice > 0 && SpareGems(data, strategy) >= gemPrice) {
            data.gem -= gemPrice;
        } else if (altagraPrice > 0 && SpareAltagra(data, strategy, items) >= altagraPrice) {
            data.altagra -= altagraPrice;
            useAltagra = true;
        } else {
            break;
        }
        const float roll = game.Range(0.0f, 100.0f);
        if (Rules::TranscendenceAttemptSucceeds(level, useAltagra, roll)) {
            data.hammerTransLevel = level + 1;
            spent.transcended = true;
        }
    }
    // AbilityTab::ExecuteRerollAbility, once.
    if (altagraCame && strategy.rerolls && data.GetAscensionItemEnabled("AbilitySpellBook")) {
        const std::int32_t locked = Rules::AbilityLockedCount(data.abilityList);
        const std::optional<std::int32_t> price = Rules::AbilityRerollPrice(locked);
        const bool gems = Rules::AbilityRerollUsesGems(locked);
        const std::int64_t spare = gems ? SpareGems(data, strategy) : SpareAltagra(data, strategy, items);
        if (price && *price > 0 && spare >= *price) {
            (gems ? data.gem : data.altagra) -= *price;
            Rules::RerollAbilities(
                data.abilityList, [&game](float a, float b) { return game.Range(a, b); },
                [&game](std::int32_t a, std::int32_t b) { return game.Range(a, b); });
            data.UpdateAbilityEffect();
            spent.rerolls += 1;
            spent.rulesChanged = true;
        }
    }
    return spent;
}

}  // namespace

template <typename Game>
Spent Spend(PlayerDataClass& data, const Strategy& strategy, const std::vector<Rules::AscensionItemRow>& items,
            Game& game) {
    return SpendWith(data, strategy, items, game, true);
}
template Spent Spend<Generator>(PlayerDataClass&, const Strategy&, const std::vector<Rules::AscensionItemRow>&,
                                Generator&);
template Spent Spend<GameGenerator>(PlayerDataClass&, const Strategy&, const std::vector<Rules::AscensionItemRow>&,
                                    GameGenerator&);

namespace {

template <typename Game, typename Book>
std::vector<Snapshot> RunPlayerWith(PlayerDataClass data, Game& game, Generator& player, const RunOptions& options,
                                    std::vector<LevelRow>* levels, std::uint64_t* made, Milestones* milestones,
                                    Book& book) {
    const Strategy& strategy = options.strategy;
    Snapshot totals;
    std::vector<Snapshot> out;
    const std::int64_t checkpoints = std::max<std::int64_t>(1, options.checkpoints);
    std::int64_t next = 1;
    std::int64_t nextCheckpoint = options.attempts / checkpoints;
    std::uint64_t count = 0;

    Milestones reached;
    reached.attemptsToLevel.assign(static_cast<std::size_t>(EnvVar::swordCount) + 1, -1);
    std::int32_t highest = std::clamp(data.swordLevel, 0, EnvVar::swordCount);
    std::fill_n(reached.attemptsToLevel.begin(), highest + 1, 0);

    Clock clock(strategy);
    clock.Open(data, totals, strategy.dailyGems);
    // Spending is asked only when altagra or gems came in: at the start, after an
    // ascension's payout and after a new day's gems.
    bool spendDue = true;
    bool altagraCame = true;
    for (std::int64_t a = 1; a <= options.attempts; ++a) {
        if (WantsToAscendWith(data, strategy, book)) {
            data = Rules::AscendedRecord(data);
            reached.ascensionAttempts.push_back(a);
            reached.ascensionSeconds.push_back(totals.seconds);
            spendDue = true;
            altagraCame = true;
        }
        if (spendDue) {
            const Spent spent = SpendWith(data, strategy, options.items, game, altagraCame);
            spendDue = false;
            altagraCame = false;
            totals.rerolls = SaturatingAdd(totals.rerolls, spent.rerolls);
            if (spent.rulesChanged) {
                book.Forget();
            } else if (spent.transcended) {
                book.ForgetChances();
            }
        }
        while (WantsHammerUpgradeWith(data, strategy, book)) {
            data.money -= book.HammerCost(data);
            data.hammerLevel += 1;
        }
        if (WantsToSellWith(data, strategy, book)) Sell(data, totals, book);
        AttemptTrace trace;
        if (AttemptWith(data, strategy, game, player, levels, book, trace)) {
            ++count;
            for (const std::int32_t peak = std::min(trace.peak, EnvVar::swordCount); highest < peak;) {
                reached.attemptsToLevel[static_cast<std::size_t>(++highest)] = a;
            }
            // A day's attendance changes nothing a rule reads; its gems may buy.
            if (clock.Press(data, totals, strategy.dailyGems, trace.waited)) spendDue = spendDue || strategy.dailyGems;
        }
        while (next <= checkpoints && a >= nextCheckpoint) {
            out.push_back(Take(data, a, totals));
            ++next;
            nextCheckpoint = options.attempts * next / checkpoints;
        }
    }
    if (out.empty()) out.push_back(Take(data, 0, totals));
    if (made != nullptr) *made += count;
    if (milestones != nullptr) *milestones = std::move(reached);
    return out;
}

}  // namespace

template <typename Game>
std::vector<Snapshot> RunPlayerFrom(PlayerDataClass data, Game& game, Generator& player, const RunOptions& options,
                                    std::vector<LevelRow>* levels, std::uint64_t* made, Milestones* milestones) {
    if (!options.cached) {
        DirectBook book;
        return RunPlayerWith(std::move(data), game, player, options, levels, made, milestones, book);
    }
    CachedBook book;
    return RunPlayerWith(std::move(data), game, player, options, levels, made, milestones, book);
}
template std::vector<Snapshot> RunPlayerFrom<Generator>(PlayerDataClass, Generator&, Generator&, const RunOptions&,
                                                        std::vector<LevelRow>*, std::uint64_t*, Milestones*);
template std::vector<Snapshot> RunPlayerFrom<GameGenerator>(PlayerDataClass, GameGenerator&, Generator&,
                                                            const RunOptions&, std::vector<LevelRow>*, std::uint64_t*,
                                                            Milestones*);

std::vector<Snapshot> RunPlayer(std::uint64_t seed, std::int64_t index, const RunOptions& options,
                                std::vector<LevelRow>* levels, std::uint64_t* made, Milestones* milestones) {
    Generator game(seed, static_cast<std::uint64_t>(index) * 2);
    Generator player(seed, static_cast<std::uint64_t>(index) * 2 + 1);
    return RunPlayerFrom(NewPlayer(), game, player, options, levels, made, milestones);
}

RunResult Run(const RunOptions& options) {
    RunResult result;
    const std::int64_t players = std::max<std::int64_t>(0, options.players);
    result.snapshots.resize(static_cast<std::size_t>(players));
    result.milestones.resize(static_cast<std::size_t>(players));
    const std::int32_t threads =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(options.threads, 1, std::max<std::int64_t>(1, players)));
    std::vector<std::vector<LevelRow>> perThread(static_cast<std::size_t>(threads));
    std::vector<std::uint64_t> madePerThread(static_cast<std::size_t>(threads), 0);
    auto work = [&](std::int32_t t) {
        // Players are dealt round-robin; each writes only its own slot.
        for (std::int64_t p = t; p < players; p += threads) {
            result.snapshots[static_cast<std::size_t>(p)] =
                RunPlayer(options.seed, p, options, &perThread[static_cast<std::size_t>(t)],
                          &madePerThread[static_cast<std::size_t>(t)], &result.milestones[static_cast<std::size_t>(p)]);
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
