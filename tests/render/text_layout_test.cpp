// Text layout without pixels: where lines break, how wide they are, which
// formats HTML gives, and where a scrolled field's lines go.
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "render/line_breaks.h"
#include "render/styled_text.h"
#include "text/debian_fonts.h"

namespace {

using render::BrokenLine;

// ASCII as it is, anything else as \u{hex}, for readable failures.
std::string printable(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%x}", unsigned(c));
            out += buffer;
        }
    }
    return out;
}

// Every character 10 twips wide, "|" marks where lines end.
std::u32string broken(const std::u32string& text, double width, bool wrap, double indent = 0) {
    std::vector<render::MeasuredChar> chars;
    for (char32_t c : text) chars.push_back({c, c == U'\n' ? 0.0 : 10.0, 8, 2});
    const std::vector<BrokenLine> lines = render::breakLines(chars, {width, indent, wrap});
    std::u32string out;
    for (const BrokenLine& line : lines) {
        if (!out.empty()) out += U'|';
        out += text.substr(line.begin, line.inkEnd - line.begin);
        EXPECT_DOUBLE_EQ(line.width, 10.0 * double(line.inkEnd - line.begin));
    }
    return out;
}

TEST(LineBreaks, BreakWhereTheFormatAllows) {
    struct Case {
        const char32_t* text;
        double width;
        bool wrap;
        double indent;
        const char32_t* lines;
    };
    const Case cases[] = {
        {U"twinkle little star", 1000, true, 0, U"twinkle little star"},
        {U"twinkle little star", 100, false, 0, U"twinkle little star"},  // no wrap
        {U"twinkle little star", 140, true, 0, U"twinkle little|star"},
        {U"twinkle little star", 70, true, 0, U"twinkle|little|star"},    // exact fit
        {U"twinkle little star", 140, true, 30, U"twinkle|little star"},  // indent: first only
        {U"twinkle little star", 150, true, 80, U"twinkle|little star"},
        {U"twinkle   little", 100, true, 0, U"twinkle|little"},  // spaces at the break go
        {U"abcdefghij", 40, true, 0, U"abcd|efgh|ij"},           // a word wider than the line
        {U"one\ntwo\n\nthree", 1000, true, 0, U"one|two||three"},
        {U"end\n", 1000, false, 0, U"end|"},  // a break starts a line
        {U"", 100, true, 0, U""},
        {U"\u4e00\u95ea\u4e00\u95ea\u4eae\u6676\u6676", 30, true, 0,
         U"\u4e00\u95ea\u4e00|\u95ea\u4eae\u6676|\u6676"},  // Chinese breaks anywhere
        {U"star \u5c0f\u661f\u661f", 70, true, 0, U"star \u5c0f\u661f|\u661f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " indent " << c.indent);
        EXPECT_EQ(printable(broken(c.text, c.width, c.wrap, c.indent)), printable(c.lines));
    }
}

TEST(LineBreaks, LinesAreAsHighAsTheirTallestCharacter) {
    std::vector<render::MeasuredChar> chars = {
        {U'a', 10, 8, 2}, {U'B', 10, 16, 4}, {U'\n', 0, 8, 2}, {U'\n', 0, 12, 3}, {U'c', 10, 8, 2}};
    const std::vector<BrokenLine> lines = render::breakLines(chars, {100, 0, false});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].ascent, 16);
    EXPECT_EQ(lines[0].descent, 4);
    EXPECT_EQ(lines[1].ascent, 12);  // an empty line: from its break
    EXPECT_EQ(lines[2].ascent, 8);
    EXPECT_TRUE(lines[0].firstOfParagraph && lines[0].lastOfParagraph);
}

TEST(StyledText, HtmlSetsFormatsAndParagraphs) {
    swf::TextField field;
    field.html = true;
    field.multiline = true;
    field.fontName = "_sans";
    field.height = 240;
    field.text =
        "<p align='center'><b>Twin</b>kle &amp; <FONT size=\"+4\" color=\"#ff0000\" "
        "face=\"_serif\"><i>st<u>a</u>r</i></font></p><p>up<br>above<unknown>!</p>"
        "<textformat letterspacing='3'>w</textformat>";
    const render::StyledText styled = render::styledFieldText(field);
    EXPECT_TRUE(styled.text == U"Twinkle & star\nup\nabove!\nw");
    ASSERT_EQ(styled.paragraphs.size(), 4u);
    EXPECT_EQ(styled.paragraphs[0].align, swf::TextAlign::Center);
    EXPECT_EQ(styled.paragraphs[1].align, swf::TextAlign::Left);
    EXPECT_EQ(styled.paragraphs[2].align, swf::TextAlign::Left);  // <br> keeps the paragraph's
    const auto format = [&](size_t i) { return styled.formats[styled.formatOf[i]]; };
    EXPECT_TRUE(format(0).bold);
    EXPECT_FALSE(format(4).bold);
    const render::CharFormat a = format(12);
    EXPECT_EQ(a.font, "_serif");
    EXPECT_EQ(a.size, 240 + 4 * 20);
    EXPECT_TRUE(a.italic && a.underline && !a.bold);
    EXPECT_EQ(a.color, (swf::Rgba{255, 0, 0, 255}));
    EXPECT_FALSE(format(13).underline);
    EXPECT_EQ(format(15).font, "_sans");  // after </font>
    EXPECT_EQ(format(15).letterSpacing, 0);
    EXPECT_EQ(format(styled.text.size() - 1).letterSpacing, 60);

    field.html = false;
    field.multiline = false;
    field.password = true;
    field.text = "ab\r\ncd";
    EXPECT_TRUE(render::styledFieldText(field).text == U"** **");
}

TEST(StyledText, HtmlParagraphFormats) {
    // A field with a one-pixel left margin; TEXTFORMAT overrides it for the
    // paragraphs inside it (a line broken by <br> included), <li> makes a
    // bulleted paragraph, and after both the field's format is back.
    swf::TextField field;
    field.html = true;
    field.multiline = true;
    field.leftMargin = 20;
    field.text =
        "<textformat leftmargin='10' indent='5' blockindent='3' leading='4' tabstops='40,20'>"
        "<p align='right'>a<br>b</p></textformat><li>c</li><p>d</p>";
    const render::StyledText styled = render::styledFieldText(field);
    EXPECT_TRUE(styled.text == U"a\nb\nc\nd");
    ASSERT_EQ(styled.paragraphs.size(), 4u);
    render::ParagraphFormat formatted;
    formatted.align = swf::TextAlign::Right;
    formatted.leftMargin = 200;
    formatted.indent = 100;
    formatted.blockIndent = 60;
    formatted.leading = 80;
    formatted.tabStops = {400, 800};
    EXPECT_EQ(styled.paragraphs[0], formatted);
    EXPECT_EQ(styled.paragraphs[1], formatted);
    render::ParagraphFormat plain;
    plain.leftMargin = 20;
    EXPECT_EQ(styled.paragraphs[3], plain);
    plain.bullet = true;
    EXPECT_EQ(styled.paragraphs[2], plain);
}

// A field of five lines scrolled to its third shows that line at the top.
TEST(TextFieldLayout, ScrollMovesLaterLinesToTheTop) {
    if (!std::filesystem::exists(std::string(text::kDebianFontFolder) + "/liberation"))
        GTEST_SKIP() << "fonts missing (install " << text::kDebianFontPackages << ")";
    text::CatalogFontSource fonts(text::debianFontCatalog());
    swf::TextField field;
    field.bounds = {0, 2000, 0, 1000};
    field.fontName = "_sans";
    field.multiline = true;
    field.text = "A\nB\nC\nD\nE";
    const text::FontFace* face = fonts.face("_sans", false, false).face;
    const auto firstGlyph = [&](uint32_t scroll) {
        field.scroll = scroll;
        const render::TextDrawing drawing = render::layoutTextField(field, nullptr, &fonts);
        EXPECT_FALSE(drawing.glyphs.empty());
        return drawing.glyphs.at(0);
    };
    const render::PlacedGlyph top = firstGlyph(1);
    EXPECT_EQ(top.glyphIndex, face->glyphIndex(U'A'));
    EXPECT_EQ(top.face, face);
    EXPECT_NEAR(top.matrix.ty, 40 + face->ascent() * 240, 0.5);  // gutter + ascent
    EXPECT_NEAR(top.matrix.a, 240, 1e-9);                        // EM to twips
    const render::TextDrawing whole = render::layoutTextField(field, nullptr, &fonts);
    EXPECT_EQ(whole.lineCount, 5u);
    // Three lines of 268 twips (ascent and descent) fit into 920.
    EXPECT_EQ(whole.maxScroll, 3u);
    EXPECT_NEAR(whole.textHeight, 5 * (face->ascent() + face->descent()) * 240, 1e-6);
    EXPECT_NEAR(whole.textWidth, face->advance(face->glyphIndex(U'D')) * 240, 1e-6);
    const render::PlacedGlyph scrolled = firstGlyph(3);
    EXPECT_EQ(scrolled.glyphIndex, face->glyphIndex(U'C'));
    EXPECT_DOUBLE_EQ(scrolled.matrix.ty, top.matrix.ty);
    field.hscroll = 100;
    EXPECT_DOUBLE_EQ(firstGlyph(1).matrix.tx, top.matrix.tx - 100);
    // Without fonts nothing is drawn, and nothing breaks.
    EXPECT_TRUE(render::layoutTextField(field, nullptr, nullptr).glyphs.empty());
}

// A DefineFont2 "Kid" (1024 units to the EM) with outlines for A, V and W,
// each 500 units wide, and kerning pairs AV (-100) and VA (-50).
swf::Font kidFont() {
    swf::Font font;
    font.id = 1;
    font.version = 2;
    font.name = "Kid";
    font.hasLayout = true;
    font.ascent = 800;
    font.descent = 200;
    for (char16_t c : {u'A', u'V', u'W'}) {
        swf::Glyph g;
        g.code = c;
        g.advance = 500;
        g.records.push_back(swf::StyleChange{});
        font.glyphs.push_back(g);
    }
    font.kerning = {{'A', 'V', -100}, {'V', 'A', -50}};
    return font;
}

// Where each glyph's origin is drawn across the line, in twips.
std::vector<double> glyphXs(const render::TextDrawing& drawing) {
    std::vector<double> xs;
    for (const render::PlacedGlyph& g : drawing.glyphs) xs.push_back(g.matrix.tx);
    return xs;
}

TEST(TextFieldLayout, KerningOfEmbeddedFontsWhereTheFormatAsks) {
    const swf::Font font = kidFont();
    const render::FontLookup fonts = [&](uint16_t id) { return id == 1 ? &font : nullptr; };
    text::CatalogFontSource device(text::debianFontCatalog());
    swf::TextField field;
    field.bounds = {0, 20000, 0, 2000};
    field.embeddedFont = 1;
    field.embedFonts = true;
    field.fontName = "Kid";
    field.height = 1024;  // one twip per font unit
    field.html = true;
    // Gutter of 40 twips; AV pulls V back by 100, VA pulls A back by 50,
    // VW has no pair; kerning is off unless the FONT says KERNING="1".
    struct Case {
        const char* html;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {"<font kerning=\"1\">AVAW</font>", {40, 440, 890, 1390}},
        {"<font kerning=\"0\">AVAW</font>", {40, 540, 1040, 1540}},
        {"AVAW", {40, 540, 1040, 1540}},
        // Pairs kern within one format only.
        {"<font kerning=\"1\">A</font><font kerning=\"1\" size=\"+0\" color=\"#ff0000\">V</font>",
         {40, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        field.text = c.html;
        EXPECT_EQ(glyphXs(render::layoutTextField(field, fonts, &device)), c.xs);
    }
    // Device text has no kerning to apply: the same text either way.
    field.embeddedFont.reset();
    field.embedFonts = false;
    field.fontName = "_sans";
    field.text = "<font kerning=\"1\">AVAW</font>";
    const std::vector<double> kerned = glyphXs(render::layoutTextField(field, fonts, &device));
    field.text = "AVAW";
    EXPECT_EQ(kerned, glyphXs(render::layoutTextField(field, fonts, &device)));
}

// A field asking for embedded outlines draws only with them: with no
// outlines to use, no text at all rather than device text. A link is drawn
// as the text around it.
TEST(TextFieldLayout, OutlinesAskedForButMissingDrawNothing) {
    if (!std::filesystem::exists(std::string(text::kDebianFontFolder) + "/liberation"))
        GTEST_SKIP() << "fonts missing (install " << text::kDebianFontPackages << ")";
    const swf::Font font = kidFont();
    const render::FontLookup fonts = [&](uint16_t id) { return id == 1 ? &font : nullptr; };
    text::CatalogFontSource device(text::debianFontCatalog());
    swf::TextField field;
    field.bounds = {0, 20000, 0, 2000};
    field.fontName = "Kid";
    field.text = "AVA";
    EXPECT_EQ(render::layoutTextField(field, fonts, &device).glyphs.size(), 3u);  // device text
    field.embedFonts = true;
    const render::TextDrawing none = render::layoutTextField(field, fonts, &device);
    EXPECT_TRUE(none.glyphs.empty());
    EXPECT_EQ(none.lineCount, 1u);
    field.embeddedFont = 1;
    const render::TextDrawing outlines = render::layoutTextField(field, fonts, &device);
    ASSERT_EQ(outlines.glyphs.size(), 3u);
    EXPECT_EQ(outlines.glyphs[0].fontId, 1);
    EXPECT_EQ(outlines.glyphs[0].face, nullptr);
    // The font named but not in the movie: nothing either.
    field.embeddedFont = 2;
    EXPECT_TRUE(render::layoutTextField(field, fonts, &device).glyphs.empty());

    field.embeddedFont.reset();
    field.embedFonts = false;
    field.html = true;
    field.text = "a <a href=\"http://example.com\" target=\"_blank\">link</a> here";
    const std::vector<double> linked = glyphXs(render::layoutTextField(field, fonts, &device));
    field.text = "a link here";
    EXPECT_EQ(linked, glyphXs(render::layoutTextField(field, fonts, &device)));
    EXPECT_TRUE(render::layoutTextField(field, fonts, &device).underlines.empty());
}

// Fields a damaged or hostile movie (or a script) could make: each lays
// out without harm and with a bounded result.
TEST(TextFieldLayout, HostileFieldsStayBounded) {
    text::CatalogFontSource fonts(text::debianFontCatalog());
    std::string deep, formats, huge(100000, 'W');
    for (int i = 0; i < 2000; ++i) deep += "<font size='+1'><b>";
    deep += "x";
    for (int i = 0; i < 3000; ++i)
        formats += "<font size='" + std::to_string(i % 4000) + "'>a</font>";
    struct Case {
        const char* what;
        std::string text;
        bool html;
        swf::Rect bounds;
        uint16_t height;
        int16_t leading;
    };
    const Case cases[] = {
        {"unclosed tags",
         "<b><i><u><font face='_serif' size='999999' color='#zz'>x",
         true,
         {0, 2000, 0, 2000},
         240,
         0},
        {"deep nesting", deep, true, {0, 2000, 0, 2000}, 240, 0},
        {"thousands of formats", formats, true, {0, 4000, 0, 4000}, 240, 0},
        {"a long word in a narrow field", huge, false, {0, 100, 0, 100000}, 240, 0},
        {"no room at all", "twinkle little star", false, {500, 0, 500, 0}, 240, -32768},
        {"a size of 0", "star", false, {0, 2000, 0, 2000}, 0, 0},
        {"broken entities and tags",
         "&#xFFFFFFFFFF; &#; &bogus; <p align=",
         true,
         {0, 2000, 0, 2000},
         240,
         32767},
        {"invalid UTF-8",
         "\xff\xfe\xc3\x28\xe2\x28\xa1 \xf0\x90",
         false,
         {0, 2000, 0, 2000},
         240,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swf::TextField field;
        field.text = c.text;
        field.html = c.html;
        field.bounds = c.bounds;
        field.height = c.height;
        field.leading = c.leading;
        field.multiline = field.wordWrap = true;
        field.autoSize = c.leading == 0;
        const render::TextDrawing drawing = render::layoutTextField(field, nullptr, &fonts);
        EXPECT_LE(drawing.glyphs.size(), 2 * c.text.size());
        EXPECT_GE(drawing.lineCount, 1u);
    }
}

}  // namespace
