// Numbers printed as the Flash Player prints them, and the conversions that
// change with the movie's version.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "avm1/number_format.h"
#include "vm_test_util.h"

namespace avm1::test {
namespace {

using S = std::string;

TEST(Conversions, NumbersPrintWithFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-7, "-7"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {1e15, "1e+15"},
        {1.5e21, "1.5e+21"},
        {0.00001, "0.00001"},
        {0.000001, "1e-6"},
        {-1.25e-7, "-1.25e-7"},
        {3.14159, "3.14159"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(formatNumber(n), text) << n;
    EXPECT_EQ(formatNumberRadix(255, 16), "ff");
    EXPECT_EQ(formatNumberRadix(-5, 2), "-101");
}

TEST(Conversions, StringsToNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* text;
        uint8_t version;
        double expected;
    };
    const Case cases[] = {
        {"12", 6, 12},     {" 12", 6, 12}, {"1.5e3", 6, 1500}, {"-0.5", 6, -0.5},
        {"12abc", 6, nan}, {"", 6, nan},   {"0x1A", 6, 26},    {"0x1A", 5, nan},
        {"017", 6, 15},    {"017", 5, 17}, {"abc", 4, 0},      {"12abc", 4, 12},
    };
    for (const Case& c : cases) {
        double n = parseNumber(c.text, c.version);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(n)) << c.text << " v" << int(c.version);
        else
            EXPECT_EQ(n, c.expected) << c.text << " v" << int(c.version);
    }
    EXPECT_EQ(parseInt("  -0x10", 0), -16);
    EXPECT_EQ(parseInt("z", 36), 35);
    EXPECT_TRUE(std::isnan(parseInt("q", 10)));
    EXPECT_EQ(parseFloatPrefix("3.5px"), 3.5);
}

TEST(Conversions, VersionDependentValues) {
    // undefined + "" and Number(undefined) and a string's truth by version.
    Actions code;
    code.push({Undefined{}, S("")}).op(Op::Add2).op(Op::Trace);
    code.push({Undefined{}}).op(Op::ToNumber).op(Op::Trace);
    code.push({S("abc")}).op(Op::Not).op(Op::Not).op(Op::Trace);
    code.push({S("0")}).op(Op::Not).op(Op::Not).op(Op::Trace);
    expect_traces({
        {"SWF 6", 6, code, {"", "0", "false", "false"}},
        {"SWF 7", 7, code, {"undefined", "NaN", "true", "true"}},
    });
}

TEST(Conversions, ObjectsConvertThroughValueOfAndToString) {
    // o = {valueOf: function () { return 5 }, toString: function () { return "five" }}
    Actions five, name;
    five.push({5}).op(Op::Return);
    name.push({S("five")}).op(Op::Return);
    Actions code;
    code.push({S("o"), S("valueOf")}).defineFunction("", {}, five);
    code.push({S("toString")}).defineFunction("", {}, name).push({2}).op(Op::InitObject);
    code.op(Op::SetVariable);
    code.push({S("o")}).op(Op::GetVariable).push({1}).op(Op::Add2).op(Op::Trace);
    code.push({S("o")}).op(Op::GetVariable).op(Op::ToString).op(Op::Trace);
    code.push({S("x:")}).push({S("o")}).op(Op::GetVariable).op(Op::StringAdd).op(Op::Trace);
    code.push({2, 1, 2}).op(Op::InitArray).op(Op::Trace);
    expect_traces(
        {{"valueOf first, toString for strings", 6, code, {"6", "five", "x:five", "1,2"}}});
}

}  // namespace
}  // namespace avm1::test
