#include "swfwriter/morph_shape.h"

#include <algorithm>
#include <string>

#include "swfwriter/error.h"

namespace swfw {

namespace {

void writeMorphFill(Encoder& e, const MorphFillStyle& f) {
    e.u8(static_cast<uint8_t>(f.type));
    switch (f.type) {
        case FillType::Solid:
            writeRgba(e, f.startColor);
            writeRgba(e, f.endColor);
            return;
        case FillType::LinearGradient:
        case FillType::RadialGradient:
            writeMatrix(e, f.startMatrix);
            writeMatrix(e, f.endMatrix);
            if (f.stops.empty() || f.stops.size() > 8) {
                throw Error("a morph gradient needs 1 to 8 stops");
            }
            e.u8(static_cast<uint32_t>(f.stops.size()));
            for (const MorphGradientStop& s : f.stops) {
                e.u8(s.startRatio);
                writeRgba(e, s.startColor);
                e.u8(s.endRatio);
                writeRgba(e, s.endColor);
            }
            return;
        case FillType::RepeatingBitmap:
        case FillType::ClippedBitmap:
        case FillType::RepeatingBitmapUnsmoothed:
        case FillType::ClippedBitmapUnsmoothed:
            e.u16(f.bitmapId);
            writeMatrix(e, f.startMatrix);
            writeMatrix(e, f.endMatrix);
            return;
        case FillType::FocalGradient:
            break;
    }
    throw Error("morph shapes have no focal gradient fill");
}

void writeCount(Encoder& e, size_t n) {
    if (n < 0xFF) {
        e.u8(static_cast<uint32_t>(n));
    } else {
        e.u8(0xFF);
        e.u16(static_cast<uint32_t>(n));
    }
}

void writeMorphLine(Encoder& e, const MorphLineStyle& l, int version) {
    e.u16(l.startWidth);
    e.u16(l.endWidth);
    if (version == 1) {
        if (l.startCap != CapStyle::Round || l.endCap != CapStyle::Round ||
            l.join != JoinStyle::Round || l.noHScale || l.noVScale || l.pixelHinting || l.noClose ||
            l.fill) {
            throw Error("caps, joins, scaling flags and filled strokes need DefineMorphShape2");
        }
        writeRgba(e, l.startColor);
        writeRgba(e, l.endColor);
        return;
    }
    e.ub(static_cast<uint32_t>(l.startCap), 2);
    e.ub(static_cast<uint32_t>(l.join), 2);
    e.flag(l.fill.has_value());
    e.flag(l.noHScale);
    e.flag(l.noVScale);
    e.flag(l.pixelHinting);
    e.ub(0, 5);
    e.flag(l.noClose);
    e.ub(static_cast<uint32_t>(l.endCap), 2);
    if (l.join == JoinStyle::Miter) e.fixed8(l.miterLimit);
    if (l.fill) {
        writeMorphFill(e, *l.fill);
    } else {
        writeRgba(e, l.startColor);
        writeRgba(e, l.endColor);
    }
}

size_t edgeCount(const std::vector<ShapeRecord>& records) {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const auto& r) {
        return !std::holds_alternative<StyleChange>(r);
    }));
}

}  // namespace

std::vector<ShapeRecord> movesAndEdges(const std::vector<ShapeRecord>& records) {
    std::vector<ShapeRecord> out;
    for (const ShapeRecord& r : records) {
        if (const auto* s = std::get_if<StyleChange>(&r)) {
            if (s->moveTo) {
                StyleChange move;
                move.moveTo = s->moveTo;
                out.emplace_back(move);
            }
        } else {
            out.push_back(r);
        }
    }
    return out;
}

Tag defineMorphShape(const DefineMorphShape& d) {
    if (d.version != 1 && d.version != 2) throw Error("DefineMorphShape version must be 1 or 2");
    if (edgeCount(d.start) != edgeCount(d.end)) {
        throw Error("a morph's start and end shapes must have the same number of edges");
    }
    for (const ShapeRecord& r : d.end) {
        if (const auto* s = std::get_if<StyleChange>(&r);
            s && (s->fill0 || s->fill1 || s->line || s->newStyles)) {
            throw Error("a morph's end shape holds only moves and edges");
        }
    }
    for (const ShapeRecord& r : d.start) {
        if (const auto* s = std::get_if<StyleChange>(&r); s && s->newStyles) {
            throw Error("morph shapes cannot bring new styles");
        }
    }
    uint16_t widestStart = 0, widestEnd = 0;
    for (const MorphLineStyle& l : d.lines) {
        widestStart = std::max(widestStart, l.startWidth);
        widestEnd = std::max(widestEnd, l.endWidth);
    }
    const Rect startEdges = d.startEdgeBounds ? *d.startEdgeBounds : edgeBounds(d.start);
    const Rect endEdges = d.endEdgeBounds ? *d.endEdgeBounds : edgeBounds(d.end);

    Encoder e;
    e.u16(d.id);
    writeRect(e, d.startBounds ? *d.startBounds : startEdges.grown((widestStart + 1) / 2));
    writeRect(e, d.endBounds ? *d.endBounds : endEdges.grown((widestEnd + 1) / 2));
    if (d.version == 2) {
        writeRect(e, startEdges);
        writeRect(e, endEdges);
        bool nonScaling = false, scaling = false;
        for (const MorphLineStyle& l : d.lines) {
            (l.noHScale || l.noVScale ? nonScaling : scaling) = true;
        }
        e.ub(0, 6);
        e.flag(nonScaling);
        e.flag(scaling);
    }
    const size_t offsetAt = e.size();
    e.u32(0);
    writeCount(e, d.fills.size());
    for (const MorphFillStyle& f : d.fills) writeMorphFill(e, f);
    writeCount(e, d.lines.size());
    for (const MorphLineStyle& l : d.lines) writeMorphLine(e, l, d.version);
    const unsigned fillBits = Encoder::unsignedBits(static_cast<uint32_t>(d.fills.size()));
    const unsigned lineBits = Encoder::unsignedBits(static_cast<uint32_t>(d.lines.size()));
    if (fillBits > 15 || lineBits > 15) throw Error("too many styles");
    e.ub(fillBits, 4);
    e.ub(lineBits, 4);
    writeShapeRecords(e, d.start, d.fills.size(), d.lines.size(), 3);
    e.patchU32(offsetAt, static_cast<uint32_t>(e.size() - offsetAt - 4));
    e.ub(0, 4);
    e.ub(0, 4);
    writeShapeRecords(e, d.end, 0, 0, 3);
    return {d.version == 2 ? kDefineMorphShape2 : kDefineMorphShape, e.take()};
}

}  // namespace swfw
