#include "fixture_movie.h"

#include <windows.h>

namespace host {
namespace {

class BitWriter {
public:
    void bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (used_ == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> used_);
            used_ = (used_ + 1) % 8;
        }
    }
    void u8(uint8_t v) {
        used_ = 0;
        bytes.push_back(v);
    }
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void tag(int code, int length) { u16(uint16_t(code << 6 | length)); }
    std::vector<uint8_t> bytes;

private:
    int used_ = 0;
};

}  // namespace

std::vector<uint8_t> backgroundMovie(int widthPx, int heightPx, int frames, uint32_t rgb,
                                     int framesPerSecond) {
    BitWriter w;
    // Stage rectangle: 16 bits per field holds any stage up to 1638 pixels.
    w.bits(16, 5);
    w.bits(0, 16);
    w.bits(uint32_t(widthPx * 20), 16);
    w.bits(0, 16);
    w.bits(uint32_t(heightPx * 20), 16);
    w.u16(uint16_t(framesPerSecond << 8));  // 8.8 fixed point
    w.u16(uint16_t(frames));
    w.tag(9, 3);  // SetBackgroundColor
    w.u8(uint8_t(rgb >> 16));
    w.u8(uint8_t(rgb >> 8));
    w.u8(uint8_t(rgb));
    for (int i = 0; i < frames; ++i) w.tag(1, 0);  // ShowFrame
    w.tag(0, 0);                                   // End

    std::vector<uint8_t> file;
    file.reserve(8 + w.bytes.size());
    for (int b : {int('F'), int('W'), int('S'), 9, 0, 0, 0, 0}) file.push_back(uint8_t(b));
    for (uint8_t b : w.bytes) file.push_back(b);
    const uint32_t size = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) file[4 + i] = uint8_t(size >> (8 * i));
    return file;
}

bool writeFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(f);
    return ok;
}

}  // namespace host
