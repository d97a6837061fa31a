// What movies learn of the machine they play on: the screen's size
// (System.capabilities), the time zone with its daylight saving rules
// (Date's local fields) and the code page old movies' text is in, as Windows
// reports them.
#pragma once

#include "render/movie_player.h"

namespace flashctl {

swf::LoadOptions windowsLoadOptions();

}  // namespace flashctl
