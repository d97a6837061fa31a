// DefineMorphShape 1-2: bounds, styles and two edge lists.
#include <string>

#include "swf/parsers.h"

namespace swf {

MorphShape readDefineMorphShape(Reader& r, int morphVersion) {
    MorphShape m;
    m.version = static_cast<uint8_t>(morphVersion);
    m.id = r.u16();
    m.startBounds = r.rect();
    m.endBounds = r.rect();
    m.startEdgeBounds = m.startBounds;
    m.endEdgeBounds = m.endBounds;
    if (morphVersion >= 2) {
        m.startEdgeBounds = r.rect();
        m.endEdgeBounds = r.rect();
        uint8_t flags = r.u8();
        m.usesNonScalingStrokes = flags & 0b10;
        m.usesScalingStrokes = flags & 0b01;
    }
    uint32_t endEdgesOffset = r.u32();
    size_t offsetBase = r.position();

    MorphStyles styles = readMorphStyles(r, morphVersion);
    m.fills = std::move(styles.fills);
    m.lines = std::move(styles.lines);

    // Both edge lists are read as shape records without new styles. An
    // offset of 0 comes from writers that leave the end shape out.
    if (endEdgesOffset == 0) {
        m.startRecords = readShapeRecords(r, 1);
        return m;
    }
    size_t consumed = r.position() - offsetBase;
    if (endEdgesOffset < consumed || endEdgesOffset - consumed > r.remaining()) {
        r.fail("end edges offset " + std::to_string(endEdgesOffset) + " lies outside the tag");
    }
    Reader startEdges = r.subReader(endEdgesOffset - consumed, r.tag());
    m.startRecords = readShapeRecords(startEdges, 1);
    m.endRecords = readShapeRecords(r, 1);
    return m;
}

}  // namespace swf
