#include "picture.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace e2e {

size_t Picture::CountOther(std::uint32_t rgb) const {
    return static_cast<size_t>(
        std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != rgb; }));
}

size_t Picture::DistinctColours() const {
    return std::unordered_set<std::uint32_t>(pixels.begin(), pixels.end()).size();
}

std::uint32_t Picture::Dominant() const {
    std::unordered_map<std::uint32_t, size_t> counts;
    for (std::uint32_t p : pixels) ++counts[p];
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

std::uint64_t Picture::Fingerprint() const {
    // FNV-1a, 64 bits.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((value >> shift) & 0xFF)) * 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(width));
    mix(static_cast<std::uint32_t>(height));
    for (std::uint32_t p : pixels) mix(p);
    return hash;
}

std::uint32_t Rgb(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

Picture Capture(HWND window) {
    Picture picture;
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return picture;
    // Wine cannot BitBlt from another process's window DC, but it can from
    // the screen's, where an uncovered window shows its client area.
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin)) return picture;
    HDC source = GetDC(nullptr);
    if (source == nullptr) return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, client.right, client.bottom, source, origin.x, origin.y,
                   SRCCOPY)) {
            GdiFlush();
            picture.width = client.right;
            picture.height = client.bottom;
            const auto* first = static_cast<const std::uint32_t*>(bits);
            picture.pixels.assign(first, first + static_cast<size_t>(client.right) * client.bottom);
            for (auto& p : picture.pixels) p &= 0xFFFFFF;
        }
        SelectObject(memory, old);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, source);
    return picture;
}

}  // namespace e2e
