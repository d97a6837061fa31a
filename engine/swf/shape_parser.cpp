// DefineShape 1-4: the bit-packed edge records, after the styles.
#include <utility>

#include "swf/parsers.h"

namespace swf {

namespace {

// Ends where a record with all flags clear, or the data, ends.
bool readStyleChange(BitReader& bits, unsigned flags, int shapeVersion, unsigned& fillBits,
                     unsigned& lineBits, Reader& r, std::vector<ShapeRecord>& out) {
    if (flags == 0) return false;
    StyleChange change;
    if (flags & 0b00001) {
        unsigned n = bits.ub(5);
        Twips x = bits.sb(n);
        Twips y = bits.sb(n);
        change.moveTo = Point{x, y};
    }
    if (flags & 0b00010) change.fill0 = bits.ub(fillBits);
    if (flags & 0b00100) change.fill1 = bits.ub(fillBits);
    if (flags & 0b01000) change.line = bits.ub(lineBits);
    // DefineShape1 has no room for new styles: the flag is meaningless there.
    if ((flags & 0b10000) && shapeVersion >= 2) {
        bits.align();
        change.newStyles = readShapeStyles(r, shapeVersion);
        BitReader counts(r);
        fillBits = counts.ub(4);
        lineBits = counts.ub(4);
    }
    out.emplace_back(std::in_place_type<StyleChange>, std::move(change));
    return true;
}

void readEdge(BitReader& bits, std::vector<ShapeRecord>& out) {
    bool straight = bits.flag();
    unsigned n = bits.ub(4) + 2;
    if (!straight) {
        CurvedEdge e;
        e.controlDx = bits.sb(n);
        e.controlDy = bits.sb(n);
        e.anchorDx = bits.sb(n);
        e.anchorDy = bits.sb(n);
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

std::vector<ShapeRecord> readShapeRecords(Reader& r, int shapeVersion) {
    BitReader counts(r);
    unsigned fillBits = counts.ub(4);
    unsigned lineBits = counts.ub(4);
    std::vector<ShapeRecord> records;
    BitReader bits(r);
    for (;;) {
        // Some writers omit the end record when the tag ends on a byte
        // boundary; running out of bytes there ends the shape.
        if (r.atEnd() && bits.bitsLeft() < 6) break;
        if (bits.flag()) {
            readEdge(bits, records);
        } else if (!readStyleChange(bits, bits.ub(5), shapeVersion, fillBits, lineBits, r,
                                    records)) {
            break;
        }
    }
    return records;
}

Shape readDefineShape(Reader& r, int shapeVersion) {
    Shape s;
    s.version = static_cast<uint8_t>(shapeVersion);
    s.id = r.u16();
    s.bounds = r.rect();
    s.edgeBounds = s.bounds;
    if (shapeVersion >= 4) {
        s.edgeBounds = r.rect();
        uint8_t flags = r.u8();
        s.usesFillWindingRule = flags & 0b100;
        s.usesNonScalingStrokes = flags & 0b010;
        s.usesScalingStrokes = flags & 0b001;
    }
    s.styles = readShapeStyles(r, shapeVersion);
    s.records = readShapeRecords(r, shapeVersion);
    return s;
}

}  // namespace swf
