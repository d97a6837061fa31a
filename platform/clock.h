#pragma once

#include <string>
#include <string_view>

namespace platform {

// A calendar date: year, month 1..12, day 1..31.
struct LocalDate {
    int year;
    int month;
    int day;
};

// Today's date on the local clock.
LocalDate Today();

// `date` written by `pattern`, where "yyyy" is the four-digit year, "mm" the
// two-digit month and "dd" the two-digit day; any other text is copied.
std::wstring FormatDate(const LocalDate& date, std::wstring_view pattern);

}  // namespace platform
