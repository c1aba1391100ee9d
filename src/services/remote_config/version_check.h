#pragma once

#include <string_view>

// Whether the running app is older than the newest released version, as the update question
// asks it. The latest version is split at "." and padded with "0" to three parts ("1.2" is
// 1.2.0), and those three must be decimal numbers (it comes from outside; a fourth part is
// ignored). The app's own version is split but not padded, and its parts are read only as
// far as the comparison goes. Parts compare as numbers, most significant first.
namespace VersionCheck {

enum class Outcome {
    UpdateAvailable,  // the app is older
    UpToDate,         // the same or newer
    Unreadable,       // a part is not a decimal number that fits 32 bits, or the app's
                      // version ends before a part the comparison needs
};

Outcome CompareWithLatest(std::string_view appVersion, std::string_view latestVersion);

}  // namespace VersionCheck
