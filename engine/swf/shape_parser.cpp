// DefineShape 1-4: styles and the bit-packed edge records.
#include <algorithm>
#include <string>

#include "swf/parsers.h"

namespace swf {

namespace {

Rgba read_color(Reader& r, int shape_version) {
    return shape_version >= 3 ? r.rgba() : r.rgb();
}

// Style arrays count with one byte; 0xFF announces a 16-bit count from
// DefineShape2 on.
size_t read_style_count(Reader& r, int shape_version) {
    size_t count = r.u8();
    if (count == 0xFF && shape_version >= 2) count = r.u16();
    return count;
}

Gradient read_gradient(Reader& r, int shape_version) {
    Gradient g;
    g.matrix = r.matrix();
    BitReader bits(r);
    g.spread = static_cast<SpreadMode>(std::min(bits.ub(2), 2u));
    g.interpolation = static_cast<InterpolationMode>(std::min(bits.ub(2), 1u));
    unsigned count = bits.ub(4);
    for (unsigned i = 0; i < count; ++i) {
        GradientStop stop;
        stop.ratio = r.u8();
        stop.color = read_color(r, shape_version);
        g.stops.push_back(stop);
    }
    return g;
}

// Ends where a record with all flags clear, or the data, ends.
bool read_style_change(BitReader& bits, unsigned flags, int shape_version, unsigned& fill_bits,
                       unsigned& line_bits, Reader& r, std::vector<ShapeRecord>& out) {
    if (flags == 0) return false;
    StyleChange change;
    if (flags & 0b00001) {
        unsigned n = bits.ub(5);
        Twips x = bits.sb(n);
        Twips y = bits.sb(n);
        change.move_to = Point{x, y};
    }
    if (flags & 0b00010) change.fill0 = bits.ub(fill_bits);
    if (flags & 0b00100) change.fill1 = bits.ub(fill_bits);
    if (flags & 0b01000) change.line = bits.ub(line_bits);
    // DefineShape1 has no room for new styles: the flag is meaningless there.
    if ((flags & 0b10000) && shape_version >= 2) {
        bits.align();
        change.new_styles = read_shape_styles(r, shape_version);
        BitReader counts(r);
        fill_bits = counts.ub(4);
        line_bits = counts.ub(4);
    }
    out.emplace_back(std::in_place_type<StyleChange>, std::move(change));
    return true;
}

void read_edge(BitReader& bits, std::vector<ShapeRecord>& out) {
    bool straight = bits.flag();
    unsigned n = bits.ub(4) + 2;
    if (!straight) {
        CurvedEdge e;
        e.control_dx = bits.sb(n);
        e.control_dy = bits.sb(n);
        e.anchor_dx = bits.sb(n);
        e.anchor_dy = bits.sb(n);
        out.emplace_back(std::in_place_type<decltype(e)>, e);
        return;
    }
    StraightEdge e;
    if (bits.flag()) {  // general line
        e.dx = bits.sb(n);
        e.dy = bits.sb(n);
    } else if (bits.flag()) {  // vertical
        e.dy = bits.sb(n);
    } else {
        e.dx = bits.sb(n);
    }
    out.emplace_back(std::in_place_type<decltype(e)>, e);
}

}  // namespace

FillStyle read_fill_style(Reader& r, int shape_version) {
    FillStyle f;
    uint8_t type = r.u8();
    switch (type) {
        case 0x00:
            f.kind = FillKind::Solid;
            f.color = read_color(r, shape_version);
            break;
        case 0x10:
        case 0x12:
            f.kind = type == 0x10 ? FillKind::LinearGradient : FillKind::RadialGradient;
            f.gradient = read_gradient(r, shape_version);
            break;
        case 0x13:
            f.kind = FillKind::FocalGradient;
            f.gradient = read_gradient(r, shape_version);
            f.focal_point = r.fixed8();
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            f.kind = FillKind::Bitmap;
            f.bitmap_id = r.u16();
            f.bitmap_matrix = r.matrix();
            f.bitmap_repeat = (type & 1) == 0;
            // Before SWF 8 every bitmap fill was smoothed, whatever its type.
            f.bitmap_smooth = (type & 2) == 0 || r.version() < 8;
            break;
        default:
            r.fail("unknown fill style type " + std::to_string(type));
    }
    return f;
}

LineStyle read_line_style(Reader& r, int shape_version) {
    LineStyle s;
    s.width = r.u16();
    if (shape_version < 4) {
        s.color = read_color(r, shape_version);
        return s;
    }
    BitReader bits(r);
    auto cap = [&] { return static_cast<CapStyle>(std::min(bits.ub(2), 2u)); };
    s.start_cap = cap();
    unsigned join = bits.ub(2);
    s.join = static_cast<JoinStyle>(std::min(join, 2u));
    bool has_fill = bits.flag();
    s.no_hscale = bits.flag();
    s.no_vscale = bits.flag();
    s.pixel_hinting = bits.flag();
    bits.ub(5);
    s.no_close = bits.flag();
    s.end_cap = cap();
    if (s.join == JoinStyle::Miter) s.miter_limit = r.fixed8();
    if (has_fill) {
        s.fill = read_fill_style(r, shape_version);
        if (s.fill->kind == FillKind::Solid) s.color = s.fill->color;
    } else {
        s.color = r.rgba();
    }
    return s;
}

ShapeStyles read_shape_styles(Reader& r, int shape_version) {
    ShapeStyles styles;
    size_t fills = read_style_count(r, shape_version);
    r.check_count(fills, 1, "fill styles");
    for (size_t i = 0; i < fills; ++i) styles.fills.push_back(read_fill_style(r, shape_version));
    size_t lines = read_style_count(r, shape_version);
    r.check_count(lines, 3, "line styles");
    for (size_t i = 0; i < lines; ++i) styles.lines.push_back(read_line_style(r, shape_version));
    return styles;
}

std::vector<ShapeRecord> read_shape_records(Reader& r, int shape_version) {
    BitReader counts(r);
    unsigned fill_bits = counts.ub(4);
    unsigned line_bits = counts.ub(4);
    std::vector<ShapeRecord> records;
    BitReader bits(r);
    for (;;) {
        // Some writers omit the end record when the tag ends on a byte
        // boundary; running out of bytes there ends the shape.
        if (r.at_end() && bits.bits_left() < 6) break;
        if (bits.flag()) {
            read_edge(bits, records);
        } else if (!read_style_change(bits, bits.ub(5), shape_version, fill_bits, line_bits, r,
                                      records)) {
            break;
        }
    }
    return records;
}

Shape read_define_shape(Reader& r, int shape_version) {
    Shape s;
    s.version = static_cast<uint8_t>(shape_version);
    s.id = r.u16();
    s.bounds = r.rect();
    s.edge_bounds = s.bounds;
    if (shape_version >= 4) {
        s.edge_bounds = r.rect();
        uint8_t flags = r.u8();
        s.uses_fill_winding_rule = flags & 0b100;
        s.uses_non_scaling_strokes = flags & 0b010;
        s.uses_scaling_strokes = flags & 0b001;
    }
    s.styles = read_shape_styles(r, shape_version);
    s.records = read_shape_records(r, shape_version);
    return s;
}

}  // namespace swf
