// Writes the smallest movies the control test needs: a stage of a given size
// and background colour with empty frames, so that frame counting, scaling
// and the background can be checked without any shape drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

std::vector<uint8_t> backgroundMovie(int widthPx, int heightPx, int frames, uint32_t rgb,
                                     int framesPerSecond);

// A 200 x 100 white stage, ten frames at 12 frames a second, with one push
// button over its left half (100 x 100): red when up, green with the pointer
// over it, blue while pressed. Releasing it stops the movie; the key 'p'
// plays it again.
std::vector<uint8_t> buttonMovie();

// A 200 x 100 white stage, ten frames at 12 frames a second, with an empty
// input text field with a black border over its left half (100 x 50, from
// the top).
std::vector<uint8_t> fieldMovie();

// The same stage with a read-only multiline field in the same place, whose
// first three lines are full of ink and whose many lines after them hold a
// dot each: more than the field shows, so the wheel can scroll it.
std::vector<uint8_t> scrollFieldMovie();

bool writeFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
// A file of that name in the temporary folder.
std::wstring tempPath(const wchar_t* name);

}  // namespace host
