// DefineMorphShape 1-2: paired start/end styles and two edge lists.
#include <algorithm>
#include <string>

#include "swf/parsers.h"

namespace swf {

namespace {

size_t read_morph_count(Reader& r) {
    size_t count = r.u8();
    if (count == 0xFF) count = r.u16();
    return count;
}

void read_morph_gradient(Reader& r, MorphFillStyle& f) {
    f.start.gradient.matrix = r.matrix();
    f.end.gradient.matrix = r.matrix();
    BitReader bits(r);
    auto spread = static_cast<SpreadMode>(std::min(bits.ub(2), 2u));
    auto interpolation = static_cast<InterpolationMode>(std::min(bits.ub(2), 1u));
    unsigned count = bits.ub(4);
    for (Gradient* g : {&f.start.gradient, &f.end.gradient}) {
        g->spread = spread;
        g->interpolation = interpolation;
    }
    for (unsigned i = 0; i < count; ++i) {
        GradientStop start{r.u8(), r.rgba()};
        GradientStop end{r.u8(), r.rgba()};
        f.start.gradient.stops.push_back(start);
        f.end.gradient.stops.push_back(end);
    }
}

MorphFillStyle read_morph_fill_style(Reader& r) {
    MorphFillStyle f;
    uint8_t type = r.u8();
    switch (type) {
        case 0x00:
            f.start.kind = f.end.kind = FillKind::Solid;
            f.start.color = r.rgba();
            f.end.color = r.rgba();
            break;
        case 0x10:
        case 0x12:
        case 0x13:
            f.start.kind = f.end.kind = type == 0x10   ? FillKind::LinearGradient
                                        : type == 0x12 ? FillKind::RadialGradient
                                                       : FillKind::FocalGradient;
            read_morph_gradient(r, f);
            if (type == 0x13) {
                f.start.focal_point = r.fixed8();
                f.end.focal_point = r.fixed8();
            }
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            f.start.kind = f.end.kind = FillKind::Bitmap;
            f.start.bitmap_id = f.end.bitmap_id = r.u16();
            f.start.bitmap_matrix = r.matrix();
            f.end.bitmap_matrix = r.matrix();
            f.start.bitmap_repeat = f.end.bitmap_repeat = (type & 1) == 0;
            f.start.bitmap_smooth = f.end.bitmap_smooth = (type & 2) == 0 || r.version() < 8;
            break;
        default:
            r.fail("unknown morph fill style type " + std::to_string(type));
    }
    return f;
}

MorphLineStyle read_morph_line_style(Reader& r, int morph_version) {
    MorphLineStyle s;
    s.start.width = r.u16();
    s.end.width = r.u16();
    if (morph_version < 2) {
        s.start.color = r.rgba();
        s.end.color = r.rgba();
        return s;
    }
    BitReader bits(r);
    auto cap = [&] { return static_cast<CapStyle>(std::min(bits.ub(2), 2u)); };
    s.start.start_cap = cap();
    s.start.join = static_cast<JoinStyle>(std::min(bits.ub(2), 2u));
    bool has_fill = bits.flag();
    s.start.no_hscale = bits.flag();
    s.start.no_vscale = bits.flag();
    s.start.pixel_hinting = bits.flag();
    bits.ub(5);
    s.start.no_close = bits.flag();
    s.start.end_cap = cap();
    if (s.start.join == JoinStyle::Miter) s.start.miter_limit = r.fixed8();
    if (has_fill) {
        MorphFillStyle fill = read_morph_fill_style(r);
        s.start.fill = fill.start;
        s.end.fill = fill.end;
        s.start.color = fill.start.color;
        s.end.color = fill.end.color;
    } else {
        s.start.color = r.rgba();
        s.end.color = r.rgba();
    }
    // The end style shares everything but width, colour and fill.
    LineStyle shared = s.start;
    shared.width = s.end.width;
    shared.color = s.end.color;
    shared.fill = s.end.fill;
    s.end = shared;
    return s;
}

}  // namespace

MorphShape read_define_morph_shape(Reader& r, int morph_version) {
    MorphShape m;
    m.version = static_cast<uint8_t>(morph_version);
    m.id = r.u16();
    m.start_bounds = r.rect();
    m.end_bounds = r.rect();
    m.start_edge_bounds = m.start_bounds;
    m.end_edge_bounds = m.end_bounds;
    if (morph_version >= 2) {
        m.start_edge_bounds = r.rect();
        m.end_edge_bounds = r.rect();
        uint8_t flags = r.u8();
        m.uses_non_scaling_strokes = flags & 0b10;
        m.uses_scaling_strokes = flags & 0b01;
    }
    uint32_t end_edges_offset = r.u32();
    size_t offset_base = r.position();

    size_t fills = read_morph_count(r);
    r.check_count(fills, 1, "morph fill styles");
    for (size_t i = 0; i < fills; ++i) m.fills.push_back(read_morph_fill_style(r));
    size_t lines = read_morph_count(r);
    r.check_count(lines, 4, "morph line styles");
    for (size_t i = 0; i < lines; ++i) m.lines.push_back(read_morph_line_style(r, morph_version));

    // Both edge lists are read as shape records without new styles. An
    // offset of 0 comes from writers that leave the end shape out.
    if (end_edges_offset == 0) {
        m.start_records = read_shape_records(r, 1);
        return m;
    }
    size_t consumed = r.position() - offset_base;
    if (end_edges_offset < consumed || end_edges_offset - consumed > r.remaining()) {
        r.fail("end edges offset " + std::to_string(end_edges_offset) + " lies outside the tag");
    }
    Reader start_edges = r.sub_reader(end_edges_offset - consumed, r.tag());
    m.start_records = read_shape_records(start_edges, 1);
    m.end_records = read_shape_records(r, 1);
    return m;
}

}  // namespace swf
