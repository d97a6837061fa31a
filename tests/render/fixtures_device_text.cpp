// Device text: fields and static text in fonts the movie does not embed,
// drawn with the system's fonts (Debian's packages, see text/debian_fonts.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "fixtures.h"
#include "swfwriter/display.h"
#include "swfwriter/font.h"
#include "swfwriter/movie.h"
#include "swfwriter/text.h"
#include "text/debian_fonts.h"
#include "text/font_face.h"

namespace fixtures {

using namespace swfw;

namespace {

Movie deviceTextMovie() {
    Movie movie(8, Rect{0, px(320), 0, px(240)}, 12);
    movie.add(setBackgroundColor(rgb(0xF4F4F0)));
    return movie;
}

// A font without outlines: its text is drawn with the system font of its name.
Tag deviceFont(uint16_t id, std::string name, bool bold = false, bool italic = false) {
    Font font;
    font.name = std::move(name);
    font.bold = bold;
    font.italic = italic;
    font.layout = false;
    return defineFont2(id, font);
}

struct FieldSpec {
    uint16_t font;
    int size;  // pixels
    Rect bounds;
    std::string text;
    bool html = false;
    bool multiline = false;
    TextAlign align = TextAlign::Left;
    Rgba colour = rgb(0x202020);
    bool border = false;
    bool autoSize = false;
    EditTextLayout layout{};
};

void addField(Movie& movie, uint16_t id, const FieldSpec& f) {
    DefineEditText d;
    d.id = id;
    d.bounds = f.bounds;
    d.wordWrap = f.multiline;
    d.multiline = f.multiline;
    d.html = f.html;
    d.border = f.border;
    d.autoSize = f.autoSize;
    d.fontId = f.font;
    d.fontHeight = static_cast<uint16_t>(px(f.size));
    d.color = f.colour;
    d.layout = f.layout;
    d.layout->align = f.align;
    d.initialText = f.text;
    movie.add(defineEditText(d)).add(placeObject2(place(id, id)));
}

Rect box(int x, int y, int w, int h) {
    return {px(x), px(x + w), px(y), px(y + h)};
}

}  // namespace

Bytes deviceTextFonts() {
    Movie movie = deviceTextMovie();
    movie.add(deviceFont(1, "_sans"))
        .add(deviceFont(2, "_serif"))
        .add(deviceFont(3, "_typewriter"));
    movie.add(deviceFont(4, "\xe5\xae\x8b\xe4\xbd\x93"));  // 宋体
    const std::string line = "Twinkle, twinkle, little star";
    addField(movie, 10, {1, 16, box(6, 4, 308, 24), line});
    addField(movie, 11, {2, 16, box(6, 30, 308, 24), line});
    addField(movie, 12, {3, 16, box(6, 56, 308, 24), line});
    addField(movie, 13,
             {1, 15, box(6, 84, 308, 26),
              "<b>bold</b> <i>italic</i> <u>underlined</u> <b><i>both</i></b> "
              "<font color=\"#C03020\" size=\"20\">big red</font>",
              true});
    addField(movie, 14,
             {2, 15, box(6, 112, 308, 26),
              "<font face=\"_typewriter\">mono</font> <b>Bold serif</b> <i>italic</i> "
              "<u><font color=\"#2050B0\">blue link</font></u>",
              true});
    // Chinese: from the CJK face, in a Latin font's field (per character)
    // and in a field that names a Chinese font.
    addField(movie, 15,
             {1, 16, box(6, 142, 308, 30),
              "Little star \xe4\xb8\x80\xe9\x97\xaa\xe4\xb8\x80\xe9\x97\xaa\xe4\xba\xae\xe6\x99\xb6"
              "\xe6\x99\xb6\xef\xbc\x8c\xe6\xbb\xa1\xe5\xa4\xa9\xe9\x83\xbd\xe6\x98\xaf\xe5\xb0\x8f"
              "\xe6\x98\x9f\xe6\x98\x9f"});
    addField(movie, 16,
             {4, 18, box(6, 174, 308, 30), "\xe5\xb0\x8f\xe6\x98\x9f\xe6\x98\x9f 123 ABC", false,
              false, TextAlign::Left, rgb(0x902070)});

    // Static text in a device font: codes and advances in the file, the
    // glyphs from the system.
    const auto serif = text::FontFace::load(std::string(text::kDebianFontFolder) +
                                            "/liberation/LiberationSerif-Regular.ttf");
    const std::u32string words = U"Static serif text";
    Font font;
    font.name = "_serif";
    font.layout = false;
    for (char32_t c : words)
        if (font.indexOf(c) < 0) font.glyphs.push_back({c});
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    movie.add(defineFont2(5, font));
    const int height = px(18);
    TextRecord record;
    record.fontId = 5;
    record.height = static_cast<uint16_t>(height);
    record.color = rgb(0x206020);
    record.x = px(8);
    record.y = px(226);
    for (char32_t c : words) {
        const double advance = serif->advance(serif->glyphIndex(c)) * height;
        record.glyphs.push_back(
            {static_cast<uint32_t>(font.indexOf(c)), static_cast<int32_t>(std::lround(advance))});
    }
    DefineText d;
    d.id = 20;
    d.bounds = box(6, 208, 200, 24);
    d.records = {record};
    movie.add(defineText(d)).add(placeObject2(place(20, 20)));
    movie.showFrame();
    return movie.bytes();
}

Bytes deviceTextLayout() {
    Movie movie = deviceTextMovie();
    movie.add(deviceFont(1, "_sans")).add(deviceFont(2, "Times New Roman"));
    const std::string rhyme =
        "Up above the world so high, like a diamond in the sky. Twinkle, twinkle, little star.";
    const TextAlign aligns[4] = {TextAlign::Left, TextAlign::Center, TextAlign::Right,
                                 TextAlign::Justify};
    for (int i = 0; i < 4; ++i) {
        FieldSpec f{1, 12, box(4 + 158 * (i % 2), 4 + 64 * (i / 2), 154, 60), rhyme};
        f.multiline = true;
        f.align = aligns[i];
        f.border = true;
        addField(movie, static_cast<uint16_t>(10 + i), f);
    }
    // Margins, indent and leading; two paragraphs.
    FieldSpec spaced{2, 12, box(4, 134, 154, 72),
                     "Twinkle, twinkle, little star.\rHow I wonder what you are!"};
    spaced.multiline = true;
    spaced.border = true;
    spaced.layout = {TextAlign::Left, static_cast<uint16_t>(px(8)), static_cast<uint16_t>(px(8)),
                     static_cast<uint16_t>(px(16)), static_cast<int16_t>(px(4))};
    addField(movie, 14, spaced);
    // Paragraph alignment from HTML.
    FieldSpec html{1, 12, box(162, 134, 154, 72),
                   "<p align=\"center\"><b>Centred title</b></p><p align=\"right\">on the "
                   "right</p><p>and a <u>left</u> one<br>with a break</p>",
                   true};
    html.multiline = true;
    html.border = true;
    addField(movie, 15, html);
    // Autosize: the frame hugs the text, centred on where the field was.
    FieldSpec fitted{1, 12, box(4, 210, 154, 26), "Autosized", false, false, TextAlign::Center};
    fitted.border = true;
    fitted.autoSize = true;
    addField(movie, 16, fitted);
    // Text past the field's bounds is cut at them; Chinese wraps anywhere.
    FieldSpec cut{1, 14, box(162, 210, 70, 26), "Cut off at the edge"};
    cut.border = true;
    addField(movie, 17, cut);
    FieldSpec chinese{1, 12, box(236, 210, 80, 26),
                      "\xe4\xb8\x80\xe9\x97\xaa\xe4\xb8\x80\xe9\x97\xaa\xe4\xba\xae\xe6\x99\xb6"
                      "\xe6\x99\xb6\xe6\xbb\xa1\xe5\xa4\xa9\xe9\x83\xbd\xe6\x98\xaf"};
    chinese.multiline = true;
    chinese.border = true;
    addField(movie, 18, chinese);
    movie.showFrame();
    return movie.bytes();
}

}  // namespace fixtures
