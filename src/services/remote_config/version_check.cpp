/*
 * Decides whether one dotted version text is older than another. SplitAtDots cuts both into parts
 * and ReadPart turns a part into a number or nothing. CompareWithLatest reads the latest version
 * completely before it looks at the app's, then stops at the first part that differs.
 */
#include "services/remote_config/version_check.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace VersionCheck {

namespace {

// The parts are views into text, which must outlive them. Empty stretches are kept, so "1..2"
// gives "1", "" and "2", and there is at least one part even for an empty text.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = text.find('.', from);
        parts.push_back(text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) return parts;
        from = dot + 1;
    }
}

// Digits only (no sign, no blanks), within 32 bits.
std::optional<std::int32_t> ReadPart(std::string_view part) {
    if (part.empty()) return std::nullopt;
    for (const char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // "2147483648" is out of range and gives nothing; "01" reads as 1.
    if (error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

Outcome CompareWithLatest(std::string_view appVersion, std::string_view latestVersion) {
    std::vector<std::string_view> latest = SplitAtDots(latestVersion);
    while (latest.size() < 3) latest.emplace_back("0");
    // The latest version is outside data: all three parts must read, or nothing is asked.
    std::array<std::int32_t, 3> newest{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<std::int32_t> part = ReadPart(latest[i]);
        if (!part) return Outcome::Unreadable;
        newest[i] = *part;
    }
    const std::vector<std::string_view> current = SplitAtDots(appVersion);
    for (std::size_t i = 0; i < 3; ++i) {
        // An app version "1.2" against 1.3.0 is decided at the second part and never gets here;
        // against 1.2.0 the third part is needed and missing.
        if (i >= current.size()) return Outcome::Unreadable;
        const std::optional<std::int32_t> mine = ReadPart(current[i]);
        if (!mine) return Outcome::Unreadable;
        // Comparing numbers puts 1.10.0 above 1.9.0, which a comparison of texts would reverse.
        if (*mine < newest[i]) return Outcome::UpdateAvailable;
        if (*mine > newest[i]) return Outcome::UpToDate;
    }
    return Outcome::UpToDate;
}

}  // namespace VersionCheck
