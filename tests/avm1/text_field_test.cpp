// TextField and TextFormat as scripts use them: fields made by
// createTextField and placed by the timeline, their properties, formats by
// character ranges, HTML text, variables bound both ways, and what the
// text engine measures (autosize, textWidth, maxscroll).
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "swfwriter/text.h"
#include "text/catalog_font_source.h"
#include "text/debian_fonts.h"

namespace avm1::test {
namespace {

using namespace swfw;
using S = std::string;
using Lines = std::vector<std::string>;

// Plays a one-frame movie whose script is `s`, with the system's fonts.
Lines traced(const Script& s, uint8_t version = 8) {
    Movie movie = small_movie(version);
    movie.add(doAction(Script().raw(s).stop())).showFrame();
    Lines trace;
    std::vector<uint8_t> bytes = movie.bytes();
    auto fonts = std::make_shared<text::CatalogFontSource>(text::debianFontCatalog());
    auto player = swf::MoviePlayer::load(
        bytes, nullptr, fonts,
        {.traceOutput = [&trace](const std::string& line) { trace.push_back(line); }});
    EXPECT_EQ(player->scriptMessages(), Lines{});
    return trace;
}

Script field() {
    Script s;
    s.set("tf", call("createTextField", {"t", 1, 10, 20, 100, 30}));
    return s;
}

TEST(TextField, PropertiesOfANewField) {
    Script s = field();
    s.trace(plus(ref("tf"), "")).trace(ref("t._name")).trace(ref("t._x")).trace(ref("t._y"));
    s.trace(ref("t._width")).trace(ref("t._height")).trace(call("t.getDepth"));
    for (const char* p :
         {"text", "length", "html", "textColor", "background", "backgroundColor", "border",
          "borderColor", "autoSize", "wordWrap", "multiline", "selectable", "embedFonts", "type",
          "variable", "maxChars", "scroll", "hscroll", "password"})
        s.trace(swfw::ref(S("t.") + p));
    EXPECT_EQ(
        traced(s),
        (Lines{"_level0.t", "t",     "10",      "20",       "100",   "30", "1",    "",      "0",
               "false",     "0",     "false",   "16777215", "false", "0",  "none", "false", "false",
               "true",      "false", "dynamic", "null",     "null",  "1",  "0",    "false"}));
}

TEST(TextField, Flash8SettingsAndWhatTheMovieSaysOfItself) {
    // The advanced anti-aliasing settings keep what is set; the pointer
    // (at the stage's corner) is read in the field's own space.
    Script s = field();
    for (const char* p :
         {"antiAliasType", "gridFitType", "sharpness", "thickness", "mouseWheelEnabled",
          "tabEnabled", "tabIndex", "_url", "_quality", "_xmouse", "_ymouse"})
        s.trace(swfw::ref(S("t.") + p));
    s.set("t.antiAliasType", "advanced").set("t.sharpness", -100);
    s.trace(ref("t.antiAliasType")).trace(ref("t.sharpness"));
    s.set("t._x", 30).trace(ref("t._xmouse"));
    EXPECT_EQ(traced(s), (Lines{"normal", "pixel", "0", "0", "true", "undefined", "undefined", "",
                                "HIGH", "-10", "-20", "advanced", "-100", "-30"}));
}

TEST(TextField, SettingProperties) {
    struct Case {
        const char* property;
        Expr value;
        std::string read;
    };
    const std::vector<Case> cases = {
        {"text", "line one\nline two", "line one\rline two"},
        {"textColor", 0xFF8000, "16744448"},
        {"background", true, "true"},
        {"backgroundColor", 0x123456, "1193046"},
        {"border", 1, "true"},
        {"borderColor", 0xFF, "255"},
        {"autoSize", true, "left"},
        {"autoSize", "CENTER", "center"},
        {"autoSize", "sideways", "none"},
        {"autoSize", false, "none"},
        {"wordWrap", true, "true"},
        {"multiline", true, "true"},
        {"selectable", false, "false"},
        {"type", "input", "input"},
        {"type", "anything", "dynamic"},
        {"maxChars", 5, "5"},
        {"maxChars", 0, "null"},
        {"variable", "score", "score"},
        {"variable", Null{}, "null"},
        // Scrolling stays within the text: one short line scrolls nowhere.
        {"scroll", 3, "1"},
        {"hscroll", 50, "0"},
        {"_x", 42, "42"},
        {"_width", 150, "150"},
        {"_alpha", 50, "50"},
        {"_visible", false, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.property) + " = " + c.read);
        Script s = field();
        s.set("t.text", "short");
        s.set(S("t.") + c.property, c.value).trace(swfw::ref(S("t.") + c.property));
        EXPECT_EQ(traced(s), Lines{c.read});
    }
}

TEST(TextField, HtmlTextAndItsPlainText) {
    Script s = field();
    // A field that is not HTML takes markup as text.
    s.set("t.htmlText", "<b>x</b>").trace(ref("t.text"));
    s.set("t.html", true).set("t.htmlText", "<p>Big <b>bold</b> &amp; <i>it</i></p><p>two</p>");
    s.trace(ref("t.text")).trace(ref("t.length"));
    // Formatting HTML text rewrites it in the player's own markup.
    s.set("f", make("TextFormat")).set("f.color", 0xFF0000);
    s.run(call("t.setTextFormat", {0, 3, ref("f")})).trace(ref("t.htmlText"));
    const std::string font = "FACE=\"Times New Roman\" SIZE=\"12\" COLOR=";
    const std::string spacing = " LETTERSPACING=\"0\" KERNING=\"0\">";
    EXPECT_EQ(traced(s),
              (Lines{"<b>x</b>", "Big bold & it\rtwo", "17",
                     "<P ALIGN=\"LEFT\"><FONT " + font + "\"#FF0000\"" + spacing +
                         "Big</FONT><FONT " + font + "\"#000000\"" + spacing +
                         " <B>bold</B> &amp; <I>it</I></FONT></P><P ALIGN=\"LEFT\"><FONT " + font +
                         "\"#000000\"" + spacing + "two</FONT></P>"}));
    // Before SWF 8 runs have no spacing.
    Script old = field();
    old.set("t.html", true).set("t.text", "a");
    old.trace(ref("t.htmlText"));
    EXPECT_EQ(traced(old, 7),
              (Lines{"<P ALIGN=\"LEFT\"><FONT " + font + "\"#000000\">a</FONT></P>"}));
}

// A link's URL and target are formats of its characters: read by range,
// set by setTextFormat, and written back in the player's own markup.
TEST(TextField, LinksKeepTheirUrlAndTarget) {
    Script s = field();
    s.set("t.html", true);
    s.set("t.htmlText",
          "<p>go <a href=\"http://x.org/?a=1&amp;b\" target=\"_blank\"><b>here</b> now</a></p>");
    s.set("g", call("t.getTextFormat", {3, 4})).trace(ref("g.url")).trace(ref("g.target"));
    s.set("g", call("t.getTextFormat")).trace(ref("g.url"));
    s.set("g", call("t.getTextFormat", {0, 1})).trace(ref("g.url")).trace(ref("g.target"));
    s.set("f", make("TextFormat")).set("f.url", "u.html").set("f.target", "_self");
    s.run(call("t.setTextFormat", {0, 2, ref("f")})).trace(ref("t.htmlText"));
    // What it wrote reads back the same.
    s.set("t.htmlText", ref("t.htmlText"));
    s.set("g", call("t.getTextFormat", {0, 2})).trace(ref("g.url")).trace(ref("g.target"));
    const std::string font =
        "<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
        "KERNING=\"0\">";
    EXPECT_EQ(traced(s),
              (Lines{"http://x.org/?a=1&b", "_blank", "null", "", "",
                     "<P ALIGN=\"LEFT\">" + font +
                         "<A HREF=\"u.html\" TARGET=\"_self\">go</A> <A "
                         "HREF=\"http://x.org/?a=1&amp;b\" TARGET=\"_blank\"><B>here</B> "
                         "now</A></FONT></P>",
                     "u.html", "_self"}));
}

TEST(TextField, KerningByRangeAndInHtml) {
    const std::string font = "<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\"";
    Script s = field();
    s.set("t.html", true).set("t.text", "abc");
    s.set("f", make("TextFormat")).trace(ref("f.kerning")).set("f.kerning", true);
    s.run(call("t.setTextFormat", {0, 1, ref("f")}));
    s.set("g", call("t.getTextFormat", {0, 1})).trace(ref("g.kerning"));
    s.set("g", call("t.getTextFormat", {1, 3})).trace(ref("g.kerning"));
    s.set("g", call("t.getTextFormat")).trace(ref("g.kerning"));
    s.trace(ref("t.htmlText"));
    // Read back from the markup, kerning stays where it was.
    s.set("t.htmlText", ref("t.htmlText"));
    s.set("g", call("t.getTextFormat", {0, 1})).trace(ref("g.kerning"));
    s.set("g", call("t.getTextFormat", {2, 3})).trace(ref("g.kerning"));
    EXPECT_EQ(traced(s),
              (Lines{"null", "true", "false", "null",
                     "<P ALIGN=\"LEFT\">" + font + " LETTERSPACING=\"0\" KERNING=\"1\">a</FONT>" +
                         font + " LETTERSPACING=\"0\" KERNING=\"0\">bc</FONT></P>",
                     "true", "false"}));
    // Before SWF 8 only kerning that is on is written.
    EXPECT_EQ(traced(s, 7)[4],
              "<P ALIGN=\"LEFT\">" + font + " KERNING=\"1\">a</FONT>" + font + ">bc</FONT></P>");
}

TEST(TextField, TextFormatsByRange) {
    Script s = field();
    s.set("f", make("TextFormat", {"Arial", 20, 0x00FF00, true}));
    for (const char* p : {"font", "size", "color", "bold", "italic", "align", "leftMargin"})
        s.trace(swfw::ref(S("f.") + p));
    s.set("t.text", "abcdef").run(call("t.setTextFormat", {2, 4, ref("f")}));
    // Over the whole text the members that differ are null.
    s.set("g", call("t.getTextFormat"));
    s.trace(ref("g.font")).trace(ref("g.bold")).trace(ref("g.italic")).trace(ref("g.size"));
    s.set("g", call("t.getTextFormat", {2, 4}));
    s.trace(ref("g.font")).trace(ref("g.bold")).trace(ref("g.size")).trace(ref("g.color"));
    s.set("g", call("t.getTextFormat", {5}));
    s.trace(ref("g.font")).trace(ref("g.align"));
    // Paragraph formats reach the whole paragraph.
    s.set("a", make("TextFormat")).set("a.align", "center");
    s.run(call("t.setTextFormat", {1, ref("a")}));
    s.set("g", call("t.getTextFormat", {4, 5})).trace(ref("g.align"));
    // New text takes the new-text format, not the characters' formats.
    s.run(call("t.setNewTextFormat", {ref("f")})).set("t.text", "xy");
    s.set("g", call("t.getTextFormat")).trace(ref("g.font")).trace(ref("g.bold"));
    s.set("g", call("t.getNewTextFormat")).trace(ref("g.size"));
    EXPECT_EQ(
        traced(s),
        (Lines{"Arial", "20",     "65280", "true",  "null", "null", "null",  "null",
               "null",  "false",  "null",  "Arial", "true", "20",   "65280", "Times New Roman",
               "left",  "center", "Arial", "true",  "20"}));
}

TEST(TextField, AutoSizeAndMeasures) {
    // A long line in a 100-pixel field: autosize keeps _x and takes the
    // text's width and the gutters; five lines in a two-line field scroll
    // to the fourth at most.
    Script s = field();
    s.set("t.text", "A rather long line of text, longer than the field");
    s.trace(plus(ref("t.textWidth"), ""));
    s.set("t.autoSize", "left");
    s.trace(ref("t._x")).trace(plus(ref("t._width"), ""));
    s.set("v", call("createTextField", {"v", 3, 0, 0, 100, 34}));
    s.set("v.multiline", true).set("v.text", "1\n2\n3\n4\n5");
    s.trace(ref("v.maxscroll")).set("v.scroll", 9).trace(ref("v.scroll"));
    s.set("v.scroll", 0).trace(ref("v.scroll"));
    // The last line shown whole, wherever the field is scrolled.
    s.trace(ref("v.bottomScroll")).set("v.scroll", 3).trace(ref("v.bottomScroll"));
    s.set("v.text", "one line").trace(ref("v.bottomScroll"));
    Lines out = traced(s);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(Lines(out.begin() + 6, out.end()), (Lines{"2", "4", "1"}));
    const double textWidth = std::stod(out[0]);
    EXPECT_GT(textWidth, 100);
    EXPECT_EQ(out[1], "10");
    EXPECT_NEAR(std::stod(out[2]), textWidth + 4, 1);
    EXPECT_EQ(out[3], "4");
    EXPECT_EQ(out[4], "4");
    EXPECT_EQ(out[5], "1");
}

TEST(TextField, ParagraphFormatsInHtml) {
    Script s = field();
    s.set("t.html", true).set("t.multiline", true).set("t.text", "a\nb");
    s.set("f", make("TextFormat")).set("f.leftMargin", 5).set("f.leading", 2);
    s.set("f.tabStops", array({20, 10})).set("f.blockIndent", 3);
    s.run(call("t.setTextFormat", {0, 1, ref("f")}));
    s.set("g", make("TextFormat")).set("g.bullet", true);
    s.run(call("t.setTextFormat", {2, 3, ref("g")}));
    s.trace(ref("t.htmlText"));
    s.set("k", call("t.getTextFormat", {0, 1}));
    for (const char* m : {"leftMargin", "leading", "tabStops", "blockIndent", "bullet"})
        s.trace(swfw::ref(S("k.") + m));
    s.set("k", call("t.getTextFormat"));
    s.trace(ref("k.bullet")).trace(ref("k.tabStops")).trace(ref("k.leftMargin"));
    // The markup read back gives the same formats.
    s.set("t.htmlText", ref("t.htmlText"));
    s.set("k", call("t.getTextFormat", {2, 3}));
    s.trace(ref("k.bullet")).trace(ref("k.leftMargin"));
    const std::string font =
        "<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
        "KERNING=\"0\">";
    EXPECT_EQ(traced(s),
              (Lines{"<TEXTFORMAT LEFTMARGIN=\"5\" LEADING=\"2\" BLOCKINDENT=\"3\" "
                     "TABSTOPS=\"10,20\"><P ALIGN=\"LEFT\">" +
                         font + "a</FONT></P></TEXTFORMAT><LI>" + font + "b</FONT></LI>",
                     "5", "2", "10,20", "3", "false", "null", "null", "null", "true", "0"}));
}

TEST(TextField, ReplaceText) {
    Script s = field();
    s.set("t.text", "Hello world").run(call("t.replaceText", {6, 11, "there"}));
    s.trace(ref("t.text"));
    s.run(call("t.replaceText", {0, 0, ">> "})).trace(ref("t.text"));
    // An end past the text is its end; a range that runs backwards does nothing.
    s.run(call("t.replaceText", {3, 100, "end"})).trace(ref("t.text"));
    s.run(call("t.replaceText", {5, 2, "x"})).trace(ref("t.text"));
    // New text takes the format of the first character it replaces.
    s.set("t.text", "abc").set("f", make("TextFormat")).set("f.bold", true);
    s.run(call("t.setTextFormat", {1, 2, ref("f")}));
    s.run(call("t.replaceText", {1, 2, "XY"})).trace(ref("t.text"));
    s.set("g", call("t.getTextFormat", {1, 3})).trace(ref("g.bold"));
    s.set("g", call("t.getTextFormat", {3, 4})).trace(ref("g.bold"));
    EXPECT_EQ(traced(s), (Lines{"Hello there", ">> Hello there", ">> end", ">> end", "aXYc", "true",
                                "false"}));
}

TEST(TextField, FontListAndTextExtent) {
    Script s;
    s.set("list", call("TextField.getFontList"));
    s.set("names", plus(",", plus(call("list.join", {","}), ",")));
    s.trace(call("names.indexOf", {",Times New Roman,"}));
    s.trace(call("names.indexOf", {"_sans"}));
    // Liberation Sans, which Arial is drawn with, at 20 pixels: "Hello" is
    // 2.278 EM wide; ascent 0.905 EM, descent 0.212.
    s.set("f", make("TextFormat", {"Arial", 20}));
    s.set("e", call("f.getTextExtent", {"Hello"}));
    for (const char* m :
         {"width", "height", "ascent", "descent", "textFieldWidth", "textFieldHeight"})
        s.trace(swfw::ref(S("e.") + m));
    // Wrapped in a 60-pixel field: three lines.
    s.set("e", call("f.getTextExtent", {"Hello Hello Hello", 60}));
    s.trace(ref("e.textFieldWidth")).trace(ref("e.height"));
    Lines out = traced(s);
    ASSERT_EQ(out.size(), 10u);
    EXPECT_NE(out[0], "-1");
    EXPECT_EQ(out[1], "-1");
    EXPECT_EQ(Lines(out.begin() + 2, out.end()),
              (Lines{"46", "22", "18", "4", "50", "26", "60", "67"}));
}

TEST(TextField, CondenseWhite) {
    const char* html = "<p>  one \n\n  two</p>   <p>three</p>";
    Script s = field();
    s.set("t.html", true).set("t.multiline", true).set("t.condenseWhite", true);
    s.trace(ref("t.condenseWhite")).set("t.htmlText", html).trace(ref("t.text"));
    s.set("u", call("createTextField", {"u", 2, 0, 0, 100, 30}));
    s.set("u.html", true).set("u.multiline", true).set("u.htmlText", html);
    s.trace(ref("u.condenseWhite")).trace(call("u.text.indexOf", {"  one \r"}));
    EXPECT_EQ(traced(s), (Lines{"true", "one two\rthree", "false", "0"}));
}

TEST(TextField, StyleSheetObjectAndStyledField) {
    Script s = field();
    s.set("ss", make("TextField.StyleSheet"));
    s.trace(
        call("ss.parseCSS", {"p { color: #FF0000; font-size: 20px } .big { font-weight: bold }"}));
    s.trace(call("ss.parseCSS", {"p { color"}));
    s.set("st", call("ss.getStyle", {"P"})).trace(ref("st.color")).trace(ref("st.fontSize"));
    s.trace(call("ss.getStyleNames"));
    s.run(call("ss.setStyle", {"em", object({{"fontStyle", "italic"}})}));
    s.run(call("ss.setStyle", {".big", Null{}})).trace(call("ss.getStyleNames"));
    s.run(call("ss.setStyle", {".big", object({{"fontWeight", "bold"}})}));
    s.trace(call("ss.getStyle", {"nothing"}));
    // A field with the sheet draws its HTML with the styles, and gives the
    // markup back as it was set.
    s.set("t.html", true).set("t.styleSheet", ref("ss"));
    const char* html = "<p>red <span class='big'>bold</span> <em>it</em></p>";
    s.set("t.htmlText", html).trace(ref("t.htmlText"));
    s.set("k", call("t.getTextFormat", {0, 1}));
    s.trace(ref("k.color")).trace(ref("k.size")).trace(ref("k.bold"));
    s.set("k", call("t.getTextFormat", {4, 5})).trace(ref("k.bold")).trace(ref("k.size"));
    s.set("k", call("t.getTextFormat", {9, 10})).trace(ref("k.italic"));
    s.trace(plus(ref("t.styleSheet"), "")).run(call("ss.clear")).trace(call("ss.getStyleNames"));
    Lines out = traced(s);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(Lines(out.begin(), out.begin() + 4), (Lines{"true", "false", "#FF0000", "20px"}));
    // The order of for..in over the names is the VM's.
    EXPECT_TRUE(out[4] == "p,.big" || out[4] == ".big,p") << out[4];
    EXPECT_TRUE(out[5] == "p,em" || out[5] == "em,p") << out[5];
    EXPECT_EQ(Lines(out.begin() + 6, out.end()),
              (Lines{"null", html, "16711680", "20", "false", "true", "20", "true",
                     "[object Object]", ""}));
}

TEST(TextField, VariablesBoundBothWays) {
    // A DefineEditText bound to `score` with initial text, and one bound to
    // a path; scripts change the variables and the fields follow at the
    // frame's end; the fields' text sets the variables.
    Movie movie = small_movie(6);
    DefineEditText d;
    d.id = 1;
    d.bounds = Rect{0, px(60), 0, px(20)};
    d.variableName = "score";
    d.initialText = "none yet";
    movie.add(defineEditText(d));
    d.id = 2;
    d.variableName = "_root.holder.label";
    d.initialText.reset();
    movie.add(defineEditText(d));
    Place first = place(1, 1);
    first.name = "shown";
    Place second = place(2, 2);
    second.name = "lab";
    movie.add(placeObject2(first)).add(placeObject2(second));
    Script s;
    s.trace(ref("score")).trace(ref("shown.variable"));
    s.set("score", 5).run(call("createEmptyMovieClip", {"holder", 3}));
    s.set("holder.label", "hi");
    movie.add(doAction(s)).showFrame();
    Script next;
    next.trace(ref("shown.text")).trace(ref("lab.text"));
    next.set("shown.text", "typed").trace(ref("score"));
    next.set("shown.variable", "other").set("other", 7);
    movie.add(doAction(next)).showFrame();
    movie.add(doAction(Script().trace(ref("shown.text")).trace(ref("other")).stop())).showFrame();
    Played p = play(movie, 2);
    EXPECT_EQ(p.trace, (Lines{"none yet", "score", "5", "hi", "typed", "7", "7"}));
}

TEST(TextField, RemovedWithItsClipAndByScript) {
    Script s = field();
    s.set("keep", ref("t"));
    s.run(call("t.removeTextField")).trace(ref("t")).trace(ref("keep.text"));
    // Fields placed by the timeline stay when a script asks to remove them.
    EXPECT_EQ(traced(s), (Lines{"undefined", "undefined"}));
}

}  // namespace
}  // namespace avm1::test
