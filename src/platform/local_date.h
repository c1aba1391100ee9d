#pragma once

#include <optional>

namespace Engine {

// The device's local calendar date and time of day.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local wall clock. The daily attendance counts days by it, so tests replace it with
// a fixed date through SetOverride.
class LocalDate {
public:
    static LocalDateTime Now();
    // Now() without the time of day.
    static LocalDateTime Today();
    // Replaces the clock until reset with std::nullopt.
    static void SetOverride(std::optional<LocalDateTime> fixed);

private:
    static inline std::optional<LocalDateTime> override_;
};

}  // namespace Engine
