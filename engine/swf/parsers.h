// One read_<record> function per structure. Each reads from a reader cut to
// its tag (or record) and throws swf::Error on malformed data. The tag
// dispatcher (tag_dispatch.cpp) is the only caller outside the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "swf/bitmap.h"
#include "swf/button.h"
#include "swf/control_tags.h"
#include "swf/font.h"
#include "swf/reader.h"
#include "swf/shape.h"

namespace swf {

// Shapes. shapeVersion is 1..4 (DefineShape1..4); it decides colour formats,
// extended counts and LINESTYLE2.
FillStyle readFillStyle(Reader& r, int shapeVersion);
LineStyle readLineStyle(Reader& r, int shapeVersion);
ShapeStyles readShapeStyles(Reader& r, int shapeVersion);
// The same styles in morph shapes, with a start and an end value for what
// changes with the ratio. morphVersion is 1..2 (DefineMorphShape1..2).
MorphFillStyle readMorphFillStyle(Reader& r, int morphVersion);
MorphLineStyle readMorphLineStyle(Reader& r, int morphVersion);
struct MorphStyles {
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
};
MorphStyles readMorphStyles(Reader& r, int morphVersion);
// The bit-packed record list that ends with an end-of-shape record; starts
// with NumFillBits/NumLineBits.
std::vector<ShapeRecord> readShapeRecords(Reader& r, int shapeVersion);
Shape readDefineShape(Reader& r, int shapeVersion);
MorphShape readDefineMorphShape(Reader& r, int morphVersion);

// Fonts and texts.
Font readDefineFont(Reader& r);                    // DefineFont (glyph outlines only)
Font readDefineFont2(Reader& r, int fontVersion);  // DefineFont2 and 3
FontInfo readDefineFontInfo(Reader& r, int infoVersion);
Text readDefineText(Reader& r, int textVersion);
EditText readDefineEditText(Reader& r);

// Buttons.
Button readDefineButton(Reader& r, int buttonVersion);
struct ButtonCxform {
    uint16_t buttonId = 0;
    ColorTransform colorTransform;
};
ButtonCxform readDefineButtonCxform(Reader& r);

// A FILTERLIST: its count, then each filter in drawing order.
std::vector<Filter> readFilterList(Reader& r);

// Display list tags.
PlaceObject readPlaceObject(Reader& r, int placeVersion);
RemoveObject readRemoveObject(Reader& r, int removeVersion);

// Scripts. The action bytes are kept whole; the ActionScript layer decodes
// them. readClipActions reads CLIPACTIONS (SWF 5 flags are 16 bits, later
// ones 32, by the reader's version).
DoAction readDoAction(Reader& r);
InitAction readInitAction(Reader& r);
std::vector<ClipAction> readClipActions(Reader& r);

// Bitmaps, decoded to premultiplied BGRA. jpegTables is the movie's
// JPEGTables content (possibly empty) for DefineBits.
Bitmap readDefineBits(Reader& r, std::span<const uint8_t> jpegTables);
Bitmap readDefineBitsJpeg(Reader& r, int jpegVersion);  // DefineBitsJPEG2 and 3
Bitmap readDefineBitsLossless(Reader& r, int losslessVersion);

// Cleans old JPEG streams: drops the stray EOI/SOI pairs some encoders put
// before the image (FF D9 FF D8) or between tables and image, so that a
// standard decoder accepts them. Exposed for the tests.
std::vector<uint8_t> cleanJpeg(std::span<const uint8_t> data);

}  // namespace swf
