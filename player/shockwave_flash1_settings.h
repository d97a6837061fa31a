#pragma once

#include <span>

#include "platform/movie_view.h"

// The design settings of Form1's movie view ShockwaveFlash1, under the names
// the control stores them.
std::span<const platform::DesignSetting> ShockwaveFlash1Settings();
