// Small movies built with swfwriter, each showing one feature of the
// renderer; the golden tests draw them and compare with committed images.
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Shapes (fixtures_shapes.cpp).
Bytes solidFills();       // holes, shared edges, curves, translucency, winding
Bytes gradients();        // linear, radial, focal; pad, reflect, repeat; linear RGB
Bytes strokes();          // caps, joins, miter limit, hairline, no-scale
Bytes morphs();           // one morph at ratios 0, 1/4, 1/2 and 1
Bytes masks();            // a clip layer over stripes, one object above it
Bytes nestedMasks();      // clip layers inside a clipped sprite; a sprite as a clip layer
Bytes colorTransforms();  // tints and alpha, nested through a sprite
Bytes scaleStage();       // a wide stage with a frame and a circle
Bytes nestedSprites();    // sprites in sprites, each timeline moving its own way

// Media (fixtures_media.cpp).
Bytes staticText();       // DefineText 1 and 2 with DefineFont, DefineFont2 and DefineFont3
Bytes editText();         // DefineEditText: alignment, colour, word wrap, multiline
Bytes losslessBitmaps();  // lossless 1 and 2; repeating, clipped, smoothed or not
Bytes jpegBitmaps();      // JPEG2, JPEG3 with alpha, DefineBits with JPEGTables
Bytes button();           // DefineButton2 and DefineButton in their up state

// Device text (fixtures_device_text.cpp), drawn with Debian's fonts.
Bytes deviceTextFonts();   // _sans, _serif, _typewriter; HTML bold, italic, underline; Chinese
Bytes deviceTextLayout();  // alignment, wrap, margins, indent, leading, autosize, clipping

// Scripted display (fixtures_scripted.cpp): what scripts add to the frame.
Bytes scriptMasks();       // setMask through a moved, scaled holder; a mask layer given a mask
Bytes scriptTextFields();  // createTextField: colours, formats by range, HTML, autosize, a bound
                           // variable
// Paragraph formats: margins, indent, block indent, bullets, tab stops, leading.
Bytes scriptParagraphFormats();

// Flash 8 display list (fixtures_flash8.cpp).
Bytes blendModes();     // the fourteen blend modes over bars, alpha and erase in layers
Bytes shadowFilters();  // drop shadow and glow: inner, knockout, hide object, quality
Bytes bevelFilters();   // bevel inner, outer, full; gradient glow and bevel
Bytes imageFilters();   // blur, convolution, colour matrix
Bytes buttonEffects();  // a button record's filter and blend mode; a cached sprite
// Gradient stops out of order, fifteen stops, thin strokes, alpha adds,
// bitmap smoothing, a bitmap too large to load.
Bytes formatEdgeCases();

}  // namespace fixtures
