/*
 * Measures, in twips, the area a character or a whole display tree covers once drawn through a
 * matrix, and maps stage points back into a local space. addInstance walks nested instances and
 * multiplies matrices on the way down, while characterBounds answers for a single library
 * character. The rectangles they find reach a Box as transformed corner points, and the functions
 * that return a rect to other code round that Box outward to whole twips.
 */
#include "avm1/clip_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace avm1 {

namespace {

// Grows to cover the points added. The empty flag lets the first point set all four edges; growing
// from the initial zeros instead would pull the origin into the result.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void add(double x, double y) {
        if (empty) {
            x0 = x1 = x;
            y0 = y1 = y;
            empty = false;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // All four corners are needed, because under a rotation or skew any of them can become the
    // extreme one.
    void addRect(const swf::Rect& r, const swf::Matrix& m) {
        for (auto [x, y] :
             {std::pair{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMin, r.yMax}, {r.xMax, r.yMax}})
            add(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty);
    }
};

std::optional<swf::Rect> characterBounds(const swf::Movie& movie, uint16_t id, int depth);

void addInstance(Box& box, const swf::Movie& movie, const swf::TimelineInstance& instance,
                 const swf::Matrix& m, int depth) {
    // Bounds the recursion: content nested more than 32 levels down is not measured.
    if (depth > 32) return;
    // A scroll rectangle shows that much of the clip, wherever its content is.
    if (instance.scrollRect) {
        // Only the size of the scroll rectangle counts, moved to the origin: one from 100 to 300
        // is added as 0 to 200.
        const swf::Rect& r = *instance.scrollRect;
        box.addRect({0, r.width(), 0, r.height()}, m);
        return;
    }
    if (instance.drawing)
        if (auto r = swf::recordBounds(instance.drawing->shape)) box.addRect(*r, m);
    for (const auto& [d, object] : instance.displayList()) {
        // The object's own matrix applies first and m after it, so points land directly in the
        // space the caller asked for.
        swf::Matrix child = m * object.matrix;
        if (object.sprite) {
            addInstance(box, movie, *object.sprite, child, depth + 1);
        } else if (object.field) {
            box.addRect(object.field->field().bounds, child);
        } else if (object.bitmap) {
            // A pixel is 20 twips, so a 100 pixel wide image adds 2000. One of zero width adds
            // nothing.
            const swf::Bitmap& image = object.bitmap->image;
            if (image.width > 0)
                box.addRect({0, swf::Twips(image.width * 20), 0, swf::Twips(image.height * 20)},
                            child);
        } else if (auto r = characterBounds(movie, object.characterId, depth)) {
            box.addRect(*r, child);
        }
    }
}

std::optional<swf::Rect> characterBounds(const swf::Movie& movie, uint16_t id, int depth) {
    const swf::Character* c = movie.character(id);
    if (!c || depth > 32) return std::nullopt;
    if (auto* shape = std::get_if<swf::Shape>(c)) return shape->bounds;
    if (auto* morph = std::get_if<swf::MorphShape>(c)) return morph->startBounds;
    if (auto* text = std::get_if<swf::Text>(c)) return text->bounds;
    if (auto* field = std::get_if<swf::EditText>(c)) return field->bounds;
    if (auto* bitmap = std::get_if<swf::Bitmap>(c))
        return swf::Rect{0, swf::Twips(bitmap->width * 20), 0, swf::Twips(bitmap->height * 20)};
    // Each up-state record is measured through its own matrix. If none has bounds, the button has
    // none either, instead of a rect at the origin.
    if (auto* button = std::get_if<swf::Button>(c)) {
        Box box;
        for (const swf::ButtonRecord& r : button->records)
            if (r.stateUp)
                if (auto b = characterBounds(movie, r.characterId, depth + 1))
                    box.addRect(*b, r.matrix);
        if (box.empty) return std::nullopt;
        return swf::Rect{swf::Twips(box.x0), swf::Twips(box.x1), swf::Twips(box.y0),
                         swf::Twips(box.y1)};
    }
    return std::nullopt;
}

}  // namespace

swf::Rect characterBoundsThrough(const swf::Movie& movie, uint16_t id, const swf::Matrix& m) {
    Box box;
    if (auto r = characterBounds(movie, id, 0)) box.addRect(*r, m);
    if (box.empty)
        return swf::Rect{swf::Twips(m.tx), swf::Twips(m.tx), swf::Twips(m.ty), swf::Twips(m.ty)};
    // Rounding outward keeps partly covered twips: 10.2 to 19.5 becomes 10 to 20.
    return swf::Rect{swf::Twips(std::floor(box.x0)), swf::Twips(std::ceil(box.x1)),
                     swf::Twips(std::floor(box.y0)), swf::Twips(std::ceil(box.y1))};
}

swf::Rect transformedBounds(const swf::Movie& movie, const swf::TimelineInstance& instance,
                            const swf::Matrix& m) {
    Box box;
    addInstance(box, movie, instance, m, 0);
    if (box.empty)
        return swf::Rect{swf::Twips(m.tx), swf::Twips(m.tx), swf::Twips(m.ty), swf::Twips(m.ty)};
    return swf::Rect{swf::Twips(std::floor(box.x0)), swf::Twips(std::ceil(box.x1)),
                     swf::Twips(std::floor(box.y0)), swf::Twips(std::ceil(box.y1))};
}

// Needs no empty case, since addRect puts four points in the box.
swf::Rect transformedRect(const swf::Rect& r, const swf::Matrix& m) {
    Box box;
    box.addRect(r, m);
    return swf::Rect{swf::Twips(std::floor(box.x0)), swf::Twips(std::ceil(box.x1)),
                     swf::Twips(std::floor(box.y0)), swf::Twips(std::ceil(box.y1))};
}

// Applies the inverse of m. With a scale of 2 and tx 100, x = 300 gives dx 200 and det 4, so the
// local x is 2 * 200 / 4 = 100.
swf::Point toLocal(const swf::Matrix& m, double x, double y) {
    double det = m.a * m.d - m.b * m.c;
    // A matrix that flattens everything to a line or point has no inverse; answering the origin
    // avoids dividing by zero.
    if (det == 0) return {0, 0};
    double dx = x - m.tx, dy = y - m.ty;
    return {swf::Twips(std::round((m.d * dx - m.c * dy) / det)),
            swf::Twips(std::round((-m.b * dx + m.a * dy) / det))};
}

}  // namespace avm1
