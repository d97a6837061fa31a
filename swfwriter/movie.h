// A whole movie: header, the root timeline, and its output as an uncompressed
// (FWS) or zlib-compressed (CWS) file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "swfwriter/tag.h"

namespace swfw {

enum class Compression { None, Zlib };

class Movie {
public:
    Movie(uint8_t version, Rect frameSize, double frameRate);

    Timeline& timeline() { return timeline_; }
    Movie& add(Tag tag) {
        timeline_.add(std::move(tag));
        return *this;
    }
    Movie& showFrame() {
        timeline_.showFrame();
        return *this;
    }

    // The file's bytes; the timeline is closed with End.
    std::vector<uint8_t> bytes(Compression compression = Compression::None) const;
    // Writes bytes() to path; throws swfw::Error naming the path on failure.
    void save(const std::filesystem::path& path, Compression compression) const;

private:
    uint8_t version_;
    Rect frameSize_;
    double frameRate_;
    Timeline timeline_;
};

}  // namespace swfw
