#include "swf/file_header.h"

#include <string>

#include "swf/error.h"
#include "swf/inflate.h"
#include "swf/reader.h"

namespace swf {

namespace {

constexpr size_t kSignatureSize = 8;  // signature, version, file length

}  // namespace

DecodedFile decodeFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSignatureSize) throw Error("not a SWF file: shorter than its header");
    char kind = static_cast<char>(bytes[0]);
    if (bytes[1] != 'W' || bytes[2] != 'S' || (kind != 'F' && kind != 'C' && kind != 'Z')) {
        throw Error("not a SWF file: the signature is not FWS, CWS or ZWS");
    }
    if (kind == 'Z') throw Error("LZMA-compressed (ZWS) movies are not supported");

    DecodedFile file;
    Header& h = file.header;
    h.version = bytes[3];
    h.compressed = kind == 'C';
    h.fileLength = static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
                   static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
    if (h.compressed) {
        file.bytes.assign(bytes.begin(), bytes.begin() + kSignatureSize);
        if (h.fileLength < kSignatureSize) {
            throw Error("CWS file declares a length of " + std::to_string(h.fileLength) +
                        " bytes, less than its own header");
        }
        // The declared length bounds the body; bytes beyond it are ignored.
        size_t declared = h.fileLength - kSignatureSize;
        bool withinLimit = declared <= kMaxInflatedSize;
        InflateLimits limits{withinLimit ? declared : kMaxInflatedSize, true, withinLimit};
        std::vector<uint8_t> body = inflate(bytes.subspan(kSignatureSize), limits, "movie body");
        file.bytes.insert(file.bytes.end(), body.begin(), body.end());
    } else {
        // An uncompressed file is its own decoded form, header included.
        file.bytes.assign(bytes.begin(), bytes.end());
    }

    Reader r(file.bytes, h.version, 0, 0xFFFF);
    r.skip(kSignatureSize);
    try {
        h.stage = r.rect();
        h.frameRate = static_cast<Fixed8>(r.u16());
        h.frameCount = r.u16();
    } catch (const Error&) {
        throw Error("SWF header is truncated");
    }
    file.tagsOffset = r.position();
    return file;
}

}  // namespace swf
