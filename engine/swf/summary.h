// A human-readable summary of a movie for `swfrender --info`.
#pragma once

#include <string>

#include "swf/movie.h"

namespace swf {

// Several lines: header fields, frame count and rate, how many of each tag by
// name, and how many characters of each kind.
std::string summarize(const Movie& movie);

}  // namespace swf
