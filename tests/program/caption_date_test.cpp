#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

struct DateCase {
    platform::LocalDate date;
    const wchar_t* pattern;
    const wchar_t* expected;
};

// The caption joins "yyyy", "mm" and "dd"; single digits are padded, text
// around the fields is kept as it is.
TEST(FormatDate, WritesYearMonthAndDayByPattern) {
    const DateCase cases[] = {
        {{2008, 9, 19}, L"yyyy", L"2008"},
        {{2008, 9, 19}, L"mm", L"09"},
        {{2008, 9, 19}, L"dd", L"19"},
        {{2026, 1, 5}, L"yyyymmdd", L"20260105"},
        {{1999, 12, 31}, L"yyyymmdd", L"19991231"},
        {{2024, 2, 29}, L"dd.mm.yyyy", L"29.02.2024"},
        {{987, 3, 4}, L"yyyy", L"0987"},
        {{2008, 9, 19}, L"Builder ", L"Builder "},
        {{2008, 9, 19}, L"", L""},
        {{2008, 9, 19}, L"m-d", L"m-d"},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(platform::FormatDate(c.date, c.pattern), c.expected) << c.pattern;
    }
}

}  // namespace
