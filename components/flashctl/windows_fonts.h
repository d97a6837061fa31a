// Device text in the control is drawn with the fonts in Windows' fonts
// folder, chosen by the engine's font catalog through Windows' own file
// names.
#pragma once

#include <memory>

#include "text/font_source.h"

namespace flashctl {

// One source for the whole process: faces are loaded once and shared by
// every movie. Never null; without usable fonts it finds no face and device
// text is not drawn.
std::shared_ptr<text::FontSource> windowsFontSource();

}  // namespace flashctl
