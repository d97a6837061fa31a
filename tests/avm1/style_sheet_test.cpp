// Style sheets as the C++ model reads them: CSS text into rules, and HTML
// text with the rules written out as the player's own tags.
#include "avm1/style_sheet.h"

#include <gtest/gtest.h>

namespace avm1 {
namespace {

TEST(StyleSheet, ParsesRulesAndRefusesWhatIsNotCss) {
    StyleRules rules;
    ASSERT_TRUE(
        parseCss("/* titles */ P, .Title { font-size: 20px; COLOR: #FF0000 }\n"
                 "p { font-weight: bold; font-size: 22px; } span{}",
                 rules));
    EXPECT_EQ(rules["p"],
              (CssStyle{{"fontSize", "22px"}, {"color", "#FF0000"}, {"fontWeight", "bold"}}));
    EXPECT_EQ(rules[".title"], (CssStyle{{"fontSize", "20px"}, {"color", "#FF0000"}}));
    EXPECT_TRUE(rules.count("span"));
    // Broken sheets add nothing.
    for (const char* broken :
         {"p { color: red", "p { color }", "p { a: b } junk", "{ a: b }", "p { a { b: c } }"}) {
        StyleRules none;
        EXPECT_FALSE(parseCss(broken, none)) << broken;
        EXPECT_TRUE(none.empty()) << broken;
    }
    EXPECT_EQ(scriptPropertyName(" text-decoration "), "textDecoration");
}

TEST(StyleSheet, StyledHtml) {
    StyleRules rules;
    ASSERT_TRUE(
        parseCss("p { text-align: center; margin-left: 4px }"
                 ".hot { color: #FF0000; font-family: 'Arial'; font-size: 14pt }"
                 "em { font-style: italic; text-decoration: underline }"
                 "b { font-weight: bold } secret { display: none }",
                 rules));
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>a</p>", "<p><TEXTFORMAT ALIGN=\"center\" LEFTMARGIN=\"4\">a</TEXTFORMAT></p>"},
        {"<span class=\"HOT\">x</span>y",
         "<span class=\"HOT\"><FONT FACE=\"Arial\" SIZE=\"14\" COLOR=\"#FF0000\">x</FONT></span>y"},
        {"<em>i<b>j</b></em>", "<em><I><U>i<b><B>j</B></b></U></I></em>"},
        {"a<secret>hidden <b>too</b></secret>b", "a<secret></secret>b"},
        {"<em>unclosed", "<em><I><U>unclosed"},
        {"x<br>y", "x<br>y"},
    };
    for (const auto& c : cases) EXPECT_EQ(styledHtml(c.in, rules), c.out) << c.in;
    EXPECT_EQ(styledHtml("<p>same</p>", {}), "<p>same</p>");
}

}  // namespace
}  // namespace avm1
