/*
 * Builds SWF movies whose final picture depends on ActionScript: masks set by setMask, and text
 * fields created, filled and formatted at run time. Each public function adds what the script
 * needs to the movie, collects calls and assignments in a Script, and adds them as a DoAction tag
 * before the one showFrame, so they belong to the first frame. Script and display list meet
 * through names: a path such as holder.star works because the placements carry those instance
 * names. Order inside a script matters too, as formatting applies to text that is already there.
 */
#include <functional>
#include <optional>
#include <string>

#include "fixtures.h"
#include "swfwriter/actions.h"
#include "swfwriter/display.h"
#include "swfwriter/movie.h"
#include "swfwriter/script.h"
#include "swfwriter/shape.h"
#include "swfwriter/shape_builder.h"
#include "swfwriter/text.h"

namespace fixtures {

using namespace swfw;

namespace {

Movie smallMovie() {
    Movie movie(8, Rect{0, px(200), 0, px(150)}, 12);
    movie.add(setBackgroundColor(rgb(0xE8E8E8)));
    return movie;
}

// A sprite `id` of one shape (id + 100) built by `draw`.
void addClip(Movie& movie, uint16_t id, uint32_t rgb,
             const std::function<void(ShapeBuilder&)>& draw) {
    ShapeBuilder b;
    // The parameter hides the function of the same name, hence the qualified call. The fill is
    // selected before draw runs, so callbacks add geometry alone.
    b.fill(b.addFill(FillStyle::solid(swfw::rgb(rgb))));
    draw(b);
    DefineShape d;
    d.id = uint16_t(id + 100);
    d.version = 3;
    d.shape = b.build();
    movie.add(defineShape(d));
    Timeline t;
    t.add(placeObject2(place(d.id, 1))).showFrame();
    movie.add(defineSprite(id, t));
}

// Leaving out clipDepth gives an ordinary placement; a value makes the clip a mask layer for the
// depths above it up to that value.
void placeNamed(Movie& movie, uint16_t id, uint16_t depth, const std::string& name,
                const Matrix& m = {}, std::optional<uint16_t> clipDepth = std::nullopt) {
    Place p = place(id, depth, m);
    p.name = name;
    p.clipDepth = clipDepth;
    movie.add(placeObject2(p));
}

}  // namespace

Bytes scriptMasks() {
    Movie movie = smallMovie();
    // Left: stripes revealed by a star inside a scaled and moved holder.
    addClip(movie, 1, 0x206020, [](ShapeBuilder& b) {
        for (int i = 0; i < 6; ++i) b.rect(px(5 + 16 * i), px(5), px(8), px(140));
    });
    addClip(movie, 2, 0xFF0000, [](ShapeBuilder& b) { b.star(0, 0, px(30), px(12), 5); });
    Timeline holder;
    Place star = place(2, 1, Matrix::translate(px(10), 0));
    star.name = "star";
    holder.add(placeObject2(star)).showFrame();
    movie.add(defineSprite(3, holder));
    placeNamed(movie, 1, 1, "stripes");
    // The holder's scale also stretches the star's own offset: 10 * 1.4 + 40 puts its centre at x
    // = 54, and its outer radius becomes 42.
    placeNamed(movie, 3, 2, "holder", Matrix{1.4, 0, 0, 1.4, px(40), px(75)});
    // Right: a mask layer (a blue disc over an orange bar) given a small
    // square as its own mask: the bar shows whole, the disc only in the square.
    addClip(movie, 4, 0x2050C0, [](ShapeBuilder& b) { b.circle(px(150), px(75), px(40)); });
    addClip(movie, 5, 0xE0A020, [](ShapeBuilder& b) { b.rect(px(105), px(65), px(90), px(20)); });
    addClip(movie, 6, 0x000000, [](ShapeBuilder& b) { b.rect(px(130), px(40), px(40), px(40)); });
    // Clip depth 4 takes in the bar at depth 4 but not the square at depth 5.
    placeNamed(movie, 4, 3, "lens", {}, uint16_t(4));
    placeNamed(movie, 5, 4, "bar");
    placeNamed(movie, 6, 5, "square");
    Script s;
    s.run(call("stripes.setMask", {ref("holder.star")}));
    s.run(call("lens.setMask", {ref("square")}));
    movie.add(doAction(s.stop())).showFrame();
    return movie.bytes();
}

Bytes scriptTextFields() {
    Movie movie = smallMovie();
    // A field of the file bound to a variable the script sets.
    DefineEditText bound;
    bound.id = 1;
    bound.bounds = Rect{0, px(80), 0, px(20)};
    bound.border = true;
    bound.variableName = "score";
    movie.add(defineEditText(bound));
    Place p = place(1, 1, Matrix::translate(px(10), px(122)));
    movie.add(placeObject2(p));
    Script s;
    // The name must match the field's variableName, and both live on the main timeline.
    s.set("score", "Score: 42");
    // A framed field in colours, formatted whole and by a range.
    s.run(call("createTextField", {"a", 2, 10, 8, 180, 26}));
    s.set("a.border", true).set("a.borderColor", 0x2050C0);
    s.set("a.background", true).set("a.backgroundColor", 0xFFF0C0);
    s.set("a.text", "Hello from a script");
    s.run(call("a.setTextFormat", {make("TextFormat", {"_sans", 16, 0x802020, true})}));
    // Properties left unset do not alter the text, so the font and size stay. Bold has to be set
    // to false explicitly to undo the format above.
    s.set("f", make("TextFormat")).set("f.italic", true).set("f.underline", true);
    s.set("f.color", 0x2050C0).set("f.bold", false);
    // The end index is exclusive: 6 to 10 covers the word "from".
    s.run(call("a.setTextFormat", {6, 10, ref("f")}));
    // HTML text, wrapped, a paragraph centred.
    s.run(call("createTextField", {"b", 3, 10, 42, 180, 44}));
    // The html flag has to be on before htmlText is assigned, or the markup would be taken as
    // plain text.
    s.set("b.html", true).set("b.multiline", true).set("b.wordWrap", true).set("b.border", true);
    s.set("b.htmlText",
          "<p align='center'><font color='#008000'>centred</font> <b>bold</b></p>"
          "<p>second <u>line</u> wraps on to the next</p>");
    // Autosized around its middle at x 100, on a grey box.
    s.run(call("createTextField", {"c", 4, 100, 94, 0, 20}));
    s.set("c.autoSize", "center").set("c.background", true).set("c.backgroundColor", 0xC8C8C8);
    s.set("c.text", "auto centred");
    movie.add(doAction(s.stop())).showFrame();
    return movie.bytes();
}

Bytes scriptParagraphFormats() {
    Movie movie = smallMovie();
    Script s;
    s.run(call("createTextField", {"t", 1, 5, 5, 190, 140}));
    s.set("t.multiline", true).set("t.wordWrap", true).set("t.border", true).set("t.html", true);
    s.set("t.htmlText",
          "<p>Margins 20 and 40, the first line in by 15 more, every line by a block "
          "indent of 10.</p><li>a bullet</li><li>another bullet</li>"
          "<textformat tabstops='50,110'><p>tab\tstops\tat 50, 110</p></textformat>"
          "<p align='right'>leading of 8 under each line of this paragraph</p><p>last</p>");
    s.set("f", make("TextFormat"));
    s.set("f.leftMargin", 20).set("f.rightMargin", 40).set("f.indent", 15);
    s.set("f.blockIndent", 10);
    // One character is enough, since margins and indents act on its whole paragraph. The first
    // line starts 20 + 10 + 15 = 45 pixels in, later ones 30.
    s.run(call("t.setTextFormat", {0, 1, ref("f")}));
    s.set("g", make("TextFormat")).set("g.leading", 8);
    // Looks the position up at run time, so edits to the earlier paragraphs need no recount. The
    // word must not appear before the paragraph meant.
    s.set("at", call("t.text.indexOf", {"leading"}));
    s.run(call("t.setTextFormat", {ref("at"), plus(ref("at"), 1), ref("g")}));
    movie.add(doAction(s.stop())).showFrame();
    return movie.bytes();
}

}  // namespace fixtures
