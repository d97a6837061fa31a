// Bitmaps from every DefineBits* tag, decoded once at load time.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace swf {

// Whether a bitmap's tag gives it an alpha channel (DefineBitsLossless2, a
// JPEG with its alpha plane) or none (DefineBitsLossless, a JPEG alone);
// PNG and GIF images in a JPEG tag tell only by their pixels.
enum class AlphaFormat : uint8_t { FromPixels, None, Channel };

// Premultiplied BGRA, 4 bytes per pixel, rows top to bottom with no padding.
struct Bitmap {
    uint16_t id = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    AlphaFormat alphaFormat = AlphaFormat::FromPixels;
    bool operator==(const Bitmap&) const = default;
};

// A bitmap scripts make and change (BitmapData), shared by every clip that
// shows it: each draw shows it as it is then.
struct ScriptBitmap {
    Bitmap image;  // empty once disposed
    bool transparent = true;
    // Unique to each state of every script bitmap, so that a drawing's key
    // changes whenever any bitmap it shows does.
    uint64_t version = nextVersion();
    void changed() { version = nextVersion(); }

private:
    static uint64_t nextVersion() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
};

}  // namespace swf
