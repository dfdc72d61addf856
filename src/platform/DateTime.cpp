/*
 * Converts between tick counts and calendar fields. A tick count is split into a day number
 * relative to 1970-01-01, which the date getters turn into year, month and day, and the ticks left
 * in that day, which the time getters divide up. FromCivil runs the other way. The split rounds
 * down, so it also holds for negative ticks.
 */
#include "platform/DateTime.h"

#include <fmt/format.h>

namespace sw {

namespace {
constexpr int64_t DAYS_0001_TO_1970 = 719162;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian; H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the year's end. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil { int y; unsigned m, d; };
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), m, d};
}

// Plain division truncates toward zero, which would put tick -1 in day 0 instead of day -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t DayNumber(int64_t ticks) { return FloorDiv(ticks, DateTime::TICKS_PER_DAY) - DAYS_0001_TO_1970; }
int64_t TicksOfDay(int64_t ticks) { return ticks - FloorDiv(ticks, DateTime::TICKS_PER_DAY) * DateTime::TICKS_PER_DAY; }
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, bool utc) {
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + DAYS_0001_TO_1970;
    // Not range-checked: hour 24 carries into the next day.
    int64_t secs = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    return DateTime(days * TICKS_PER_DAY + secs * TICKS_PER_SECOND, utc);
}

DateTime DateTime::FromUnixSeconds(double seconds, bool utc) {
    return DateTime(UNIX_EPOCH_TICKS + int64_t(seconds * double(TICKS_PER_SECOND)), utc);
}

int DateTime::Year() const { return CivilFromDays(DayNumber(ticks)).y; }
int DateTime::Month() const { return int(CivilFromDays(DayNumber(ticks)).m); }
int DateTime::Day() const { return int(CivilFromDays(DayNumber(ticks)).d); }
int DateTime::DayOfYear() const {
    int64_t n = DayNumber(ticks);
    return int(n - DaysFromCivil(CivilFromDays(n).y, 1, 1)) + 1;
}
int DateTime::DayOfWeek() const {
    int64_t n = DayNumber(ticks);  // 1970-01-01 was a Thursday
    // n % 7 runs from -6 to 6; adding 11 makes it positive and maps day 0 to 4, Thursday.
    return int(((n % 7) + 11) % 7);
}
int DateTime::Hour() const { return int(TicksOfDay(ticks) / (TICKS_PER_SECOND * 3600)); }
int DateTime::Minute() const { return int(TicksOfDay(ticks) / (TICKS_PER_SECOND * 60) % 60); }
int DateTime::Second() const { return int(TicksOfDay(ticks) / TICKS_PER_SECOND % 60); }

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{}", Year(), Month(), Day(), Hour(), Minute(), Second(),
                       isUtc ? "Z" : "");
}

}  // namespace sw
