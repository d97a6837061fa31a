// The engine's face towards its hosts (the movie control, swfrender, the
// benchmarks): load a movie from bytes, step its timeline, draw a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace swf {

// How the stage is fitted into the output rectangle.
enum class ScaleMode {
    ShowAll,   // whole stage visible, aspect kept, centred (the default)
    NoBorder,  // output filled, aspect kept, stage cropped, centred
    ExactFit,  // stage stretched to the output
    NoScale,   // one twentieth of a pixel per twip, stage centred
};

enum class Quality { Low, Medium, High, Best };

// A 32-bit premultiplied BGRA image owned by the caller (a DIB section, a PNG
// buffer). stride is in bytes.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

class MoviePlayer {
public:
    // Parses the whole movie; throws swf::Error (a std::runtime_error) with a
    // clear message when the bytes are not a movie this engine can play.
    static std::unique_ptr<MoviePlayer> load(std::span<const uint8_t> bytes);

    virtual ~MoviePlayer() = default;

    virtual int version() const = 0;
    virtual double frameRate() const = 0;        // frames per second, > 0
    virtual uint32_t frameCount() const = 0;     // >= 1
    virtual uint32_t currentFrame() const = 0;   // 0-based
    virtual uint32_t backgroundRgb() const = 0;  // 0xRRGGBB, from SetBackgroundColor
    virtual int stageWidthTwips() const = 0;
    virtual int stageHeightTwips() const = 0;

    // Advances one frame; at the last frame it wraps to the first when loop is
    // true and stays put otherwise. Returns false when it stayed put.
    virtual bool nextFrame(bool loop) = 0;
    // Goes to any frame (clamped), rebuilding the display list as needed.
    virtual void gotoFrame(uint32_t frame) = 0;

    // Draws the current frame, background included, into target.
    virtual void render(const PixelTarget& target, ScaleMode scale, Quality quality) const = 0;
};

}  // namespace swf
