#include "fixture_movie.h"

#include <windows.h>

#include <string>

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
    // A tag whose body another writer holds.
    void tag(int code, const BitWriter& body) {
        const size_t length = body.bytes.size();
        if (length < 0x3F) {
            tag(code, int(length));
        } else {
            tag(code, 0x3F);  // the long form: the length follows in 32 bits
            u16(uint16_t(length));
            u16(uint16_t(length >> 16));
        }
        bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
    }
    std::vector<uint8_t> bytes;

private:
    int used_ = 0;
};

// The file around a stage's tags: header, stage rectangle, frame rate and count.
std::vector<uint8_t> movieFile(int widthPx, int heightPx, int frames, int framesPerSecond,
                               const BitWriter& tags) {
    BitWriter w;
    // Stage rectangle: 16 bits per field holds any stage up to 1638 pixels.
    w.bits(16, 5);
    w.bits(0, 16);
    w.bits(uint32_t(widthPx * 20), 16);
    w.bits(0, 16);
    w.bits(uint32_t(heightPx * 20), 16);
    w.u16(uint16_t(framesPerSecond << 8));  // 8.8 fixed point
    w.u16(uint16_t(frames));
    w.bytes.insert(w.bytes.end(), tags.bytes.begin(), tags.bytes.end());
    std::vector<uint8_t> file;
    for (int b : {int('F'), int('W'), int('S'), 9, 0, 0, 0, 0}) file.push_back(uint8_t(b));
    file.insert(file.end(), w.bytes.begin(), w.bytes.end());
    const uint32_t size = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) file[4 + i] = uint8_t(size >> (8 * i));
    return file;
}

// DefineShape: a rectangle from the origin, filled with one colour.
BitWriter rectangleShape(uint16_t id, int widthPx, int heightPx, uint32_t rgb) {
    const int w = widthPx * 20, h = heightPx * 20;
    BitWriter s;
    s.u16(id);
    s.bits(16, 5);
    for (int v : {0, w, 0, h}) s.bits(uint32_t(v), 16);
    s.u8(1);  // one fill style: solid
    s.u8(0);
    s.u8(uint8_t(rgb >> 16));
    s.u8(uint8_t(rgb >> 8));
    s.u8(uint8_t(rgb));
    s.u8(0);       // no line style
    s.bits(1, 4);  // fill index bits
    s.bits(0, 4);  // line index bits
    // Move to the origin with fill 1 on the right of the edges.
    s.bits(0b000101, 6);
    s.bits(16, 5);
    s.bits(0, 16);
    s.bits(0, 16);
    s.bits(1, 1);
    // Straight edges of 16-bit deltas: right, down, left, up.
    for (auto [vertical, delta] : {std::pair{0, w}, {1, h}, {0, -w}, {1, -h}}) {
        s.bits(0b11, 2);
        s.bits(14, 4);
        s.bits(0, 1);
        s.bits(uint32_t(vertical), 1);
        s.bits(uint32_t(delta), 16);
    }
    s.bits(0, 6);  // end of shape
    return s;
}

// The tags of a white stage, ready for its characters.
BitWriter whiteStageTags() {
    BitWriter tags;
    tags.tag(9, 3);  // SetBackgroundColor: white
    for (int i = 0; i < 3; ++i) tags.u8(0xFF);
    return tags;
}

// Places the character at depth 1 and ends the 200 x 100 movie of ten
// frames at 12 frames a second.
std::vector<uint8_t> placedAlone(BitWriter& tags, uint16_t character) {
    tags.tag(26, 5);  // PlaceObject2
    tags.u8(0x02);
    tags.u16(1);
    tags.u16(character);
    for (int i = 0; i < 10; ++i) tags.tag(1, 0);  // ShowFrame
    tags.tag(0, 0);
    return movieFile(200, 100, 10, 12, tags);
}

// A field of 100 x 50 at the origin with black text, its flags and its
// initial text (only read when the flags say it has one).
std::vector<uint8_t> fieldAlone(uint8_t flags, uint8_t moreFlags, const std::string& text) {
    BitWriter tags = whiteStageTags();
    BitWriter field;  // DefineEditText
    field.u16(20);
    field.bits(16, 5);
    for (int v : {0, 100 * 20, 0, 50 * 20}) field.bits(uint32_t(v), 16);
    field.u8(flags);
    field.u8(moreFlags);
    for (uint8_t b : {0, 0, 0, 255}) field.u8(b);
    field.u8(0);  // no variable
    if (flags & 0x80) {
        for (char c : text) field.u8(uint8_t(c));
        field.u8(0);
    }
    tags.tag(37, field);
    return placedAlone(tags, 20);
}

}  // namespace

std::vector<uint8_t> buttonMovie() {
    BitWriter tags = whiteStageTags();
    tags.tag(2, rectangleShape(1, 100, 100, 0xFF0000));
    tags.tag(2, rectangleShape(2, 100, 100, 0x00FF00));
    tags.tag(2, rectangleShape(3, 100, 100, 0x0000FF));
    BitWriter button;  // DefineButton2
    button.u16(10);
    button.u8(0);    // a push button
    button.u16(31);  // from here to the first action: four records and their end
    // Up, over and down states and the hit area, at depth 1 with no
    // matrix or colour transform.
    for (auto [state, character] : {std::pair{1, 1}, {2, 2}, {4, 3}, {8, 1}}) {
        button.u8(uint8_t(state));
        button.u16(uint16_t(character));
        button.u16(1);
        button.u8(0);
        button.u8(0);
    }
    button.u8(0);
    // On release: Stop. Then, last, on the key 'p': Play.
    for (uint8_t b : {6, 0, 0x08, 0x00, 0x07, 0x00}) button.u8(b);
    for (int b : {0, 0, 0x00, 'p' << 1, 0x06, 0x00}) button.u8(uint8_t(b));
    tags.tag(34, button);
    return placedAlone(tags, 10);
}

std::vector<uint8_t> fieldMovie() {
    // A text colour and a border; not read-only: an input field.
    return fieldAlone(0x04, 0x08, "");
}

std::vector<uint8_t> scrollFieldMovie() {
    // Initial text, multiline, read-only, a text colour. Three lines full
    // of ink, then many nearly empty ones to scroll to.
    std::string text = "WWWWWWWWWWWW\rWWWWWWWWWWWW\rWWWWWWWWWWWW";
    for (int i = 0; i < 12; ++i) text += "\r.";
    return fieldAlone(0x80 | 0x20 | 0x08 | 0x04, 0, text);
}

std::vector<uint8_t> backgroundMovie(int widthPx, int heightPx, int frames, uint32_t rgb,
                                     int framesPerSecond) {
    BitWriter tags;
    tags.tag(9, 3);  // SetBackgroundColor
    tags.u8(uint8_t(rgb >> 16));
    tags.u8(uint8_t(rgb >> 8));
    tags.u8(uint8_t(rgb));
    for (int i = 0; i < frames; ++i) tags.tag(1, 0);  // ShowFrame
    tags.tag(0, 0);                                   // End
    return movieFile(widthPx, heightPx, frames, framesPerSecond, tags);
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

std::wstring tempPath(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

}  // namespace host
