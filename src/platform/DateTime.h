#pragma once
// Calendar time as a count of 100-nanosecond ticks since 0001-01-01 00:00 (proleptic Gregorian),
// the form the game stores as a decimal 64-bit tick count. A DateTime is either universal (UTC)
// or local; Device gives both.
#include <cstdint>
#include <string>

namespace sw {

struct DateTime {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    // Ticks of 1970-01-01 00:00.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    int64_t ticks = 0;
    bool isUtc = true;

    DateTime() = default;
    explicit DateTime(int64_t ticks_, bool utc = true) : ticks(ticks_), isUtc(utc) {}
    // Month 1..12, day 1..31.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              bool utc = true);
    static DateTime FromUnixSeconds(double seconds, bool utc = true);
    double ToUnixSeconds() const { return double(ticks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND; }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;   // 1..366
    int DayOfWeek() const;   // 0 = Sunday
    int Hour() const;
    int Minute() const;
    int Second() const;
    DateTime Date() const { return DateTime(ticks - ticks % TICKS_PER_DAY, isUtc); }  // midnight

    DateTime AddSeconds(double s) const { return DateTime(ticks + int64_t(s * TICKS_PER_SECOND), isUtc); }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    // Seconds from other to this (a time span).
    double SecondsSince(const DateTime& other) const { return double(ticks - other.ticks) / TICKS_PER_SECOND; }

    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

    // "2024-03-01 23:59:30" (and "Z" for universal times).
    std::string ToString() const;
};

}  // namespace sw
