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

// Shapes. shape_version is 1..4 (DefineShape1..4); it decides colour formats,
// extended counts and LINESTYLE2.
FillStyle read_fill_style(Reader& r, int shape_version);
LineStyle read_line_style(Reader& r, int shape_version);
ShapeStyles read_shape_styles(Reader& r, int shape_version);
// The same styles in morph shapes, with a start and an end value for what
// changes with the ratio. morph_version is 1..2 (DefineMorphShape1..2).
MorphFillStyle read_morph_fill_style(Reader& r, int morph_version);
MorphLineStyle read_morph_line_style(Reader& r, int morph_version);
struct MorphStyles {
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
};
MorphStyles read_morph_styles(Reader& r, int morph_version);
// The bit-packed record list that ends with an end-of-shape record; starts
// with NumFillBits/NumLineBits.
std::vector<ShapeRecord> read_shape_records(Reader& r, int shape_version);
Shape read_define_shape(Reader& r, int shape_version);
MorphShape read_define_morph_shape(Reader& r, int morph_version);

// Fonts and texts.
Font read_define_font(Reader& r);                     // DefineFont (glyph outlines only)
Font read_define_font2(Reader& r, int font_version);  // DefineFont2 and 3
FontInfo read_define_font_info(Reader& r, int info_version);
Text read_define_text(Reader& r, int text_version);
EditText read_define_edit_text(Reader& r);

// Buttons.
Button read_define_button(Reader& r, int button_version);
struct ButtonCxform {
    uint16_t button_id = 0;
    ColorTransform color_transform;
};
ButtonCxform read_define_button_cxform(Reader& r);

// A FILTERLIST: its count, then each filter in drawing order.
std::vector<Filter> read_filter_list(Reader& r);

// Display list tags.
PlaceObject read_place_object(Reader& r, int place_version);
RemoveObject read_remove_object(Reader& r, int remove_version);

// Scripts. The action bytes are kept whole; the ActionScript layer decodes
// them. read_clip_actions reads CLIPACTIONS (SWF 5 flags are 16 bits, later
// ones 32, by the reader's version).
DoAction read_do_action(Reader& r);
InitAction read_init_action(Reader& r);
std::vector<ClipAction> read_clip_actions(Reader& r);

// Bitmaps, decoded to premultiplied BGRA. jpeg_tables is the movie's
// JPEGTables content (possibly empty) for DefineBits.
Bitmap read_define_bits(Reader& r, std::span<const uint8_t> jpeg_tables);
Bitmap read_define_bits_jpeg(Reader& r, int jpeg_version);  // DefineBitsJPEG2 and 3
Bitmap read_define_bits_lossless(Reader& r, int lossless_version);

// Cleans old JPEG streams: drops the stray EOI/SOI pairs some encoders put
// before the image (FF D9 FF D8) or between tables and image, so that a
// standard decoder accepts them. Exposed for the tests.
std::vector<uint8_t> clean_jpeg(std::span<const uint8_t> data);

}  // namespace swf
