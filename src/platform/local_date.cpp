/*
 * Reads the device's local time unless an override is set; Today() builds on Now(), so the
 * override governs both.
 */
#include "platform/local_date.h"

#include <ctime>

namespace Engine {

LocalDateTime LocalDate::Now() {
    if (override_) return *override_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return LocalDateTime{};
    // tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1.
    return LocalDateTime{.year = local.tm_year + 1900,
                         .month = local.tm_mon + 1,
                         .day = local.tm_mday,
                         .hour = local.tm_hour,
                         .minute = local.tm_min,
                         .second = local.tm_sec};
}

LocalDateTime LocalDate::Today() {
    LocalDateTime today = Now();
    today.hour = 0;
    today.minute = 0;
    today.second = 0;
    return today;
}

void LocalDate::SetOverride(std::optional<LocalDateTime> fixed) { override_ = fixed; }

}  // namespace Engine
