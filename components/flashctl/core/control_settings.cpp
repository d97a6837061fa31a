#include "control_settings.h"

#include <array>

#include "text_util.h"

namespace flashctl {
namespace {

struct Keyword {
    std::wstring_view name;
    int value;
};

template <size_t N>
std::optional<int> lookup(const std::array<Keyword, N>& table, std::wstring_view text) {
    text = trimmed(text);
    for (const Keyword& k : table)
        if (equalsNoCase(k.name, text)) return k.value;
    return std::nullopt;
}

constexpr std::array<Keyword, 9> kBools{{{L"true", 1},
                                         {L"false", 0},
                                         {L"1", 1},
                                         {L"0", 0},
                                         {L"-1", 1},
                                         {L"yes", 1},
                                         {L"no", 0},
                                         {L"on", 1},
                                         {L"off", 0}}};

constexpr std::array<Keyword, 7> kQualities{{{L"Low", int(QualitySetting::Low)},
                                             {L"Medium", int(QualitySetting::Medium)},
                                             {L"High", int(QualitySetting::High)},
                                             {L"Best", int(QualitySetting::Best)},
                                             {L"AutoLow", int(QualitySetting::AutoLow)},
                                             {L"AutoHigh", int(QualitySetting::AutoHigh)},
                                             {L"AutoMedium", int(QualitySetting::AutoHigh)}}};

constexpr std::array<Keyword, 5> kScales{{{L"ShowAll", int(swf::ScaleMode::ShowAll)},
                                          {L"NoBorder", int(swf::ScaleMode::NoBorder)},
                                          {L"ExactFit", int(swf::ScaleMode::ExactFit)},
                                          {L"NoScale", int(swf::ScaleMode::NoScale)},
                                          {L"Default", int(swf::ScaleMode::ShowAll)}}};

}  // namespace

std::optional<bool> parseBool(std::wstring_view text) {
    if (auto v = lookup(kBools, text)) return *v != 0;
    return std::nullopt;
}

std::optional<QualitySetting> parseQuality(std::wstring_view text) {
    if (auto v = lookup(kQualities, text)) return QualitySetting(*v);
    return std::nullopt;
}

std::optional<swf::ScaleMode> parseScale(std::wstring_view text) {
    if (auto v = lookup(kScales, text)) return swf::ScaleMode(*v);
    return std::nullopt;
}

std::optional<uint32_t> parseColor(std::wstring_view text) {
    text = trimmed(text);
    if (startsWithNoCase(text, L"#"))
        text.remove_prefix(1);
    else if (startsWithNoCase(text, L"0x"))
        text.remove_prefix(2);
    if (text.size() != 6) return std::nullopt;
    uint32_t rgb = 0;
    for (wchar_t c : text) {
        int d = hexDigitValue(c);
        if (d < 0) return std::nullopt;
        rgb = rgb << 4 | uint32_t(d);
    }
    return rgb;
}

std::wstring_view qualityName(QualitySetting quality) {
    for (const Keyword& k : kQualities)
        if (k.value == int(quality)) return k.name;
    return L"High";
}

std::wstring_view scaleName(swf::ScaleMode scale) {
    for (const Keyword& k : kScales)
        if (k.value == int(scale)) return k.name;
    return L"ShowAll";
}

std::wstring colorText(uint32_t rgb) {
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring out = L"#";
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xF];
    return out;
}

swf::Quality engineQuality(QualitySetting quality) {
    switch (quality) {
        case QualitySetting::Low:
        case QualitySetting::AutoLow:
            return swf::Quality::Low;
        case QualitySetting::Medium:
            return swf::Quality::Medium;
        case QualitySetting::High:
        case QualitySetting::AutoHigh:
            return swf::Quality::High;
        case QualitySetting::Best:
            return swf::Quality::Best;
    }
    return swf::Quality::High;
}

swf::StageFit engineFit(const ControlSettings& settings) {
    // Only the ASCII letters T, B, L and R align; any other character must
    // not become one of them by losing its high bits.
    std::string letters;
    for (wchar_t c : settings.salign) letters += c < 0x80 ? char(c) : '?';
    return {settings.scale, swf::parseStageAlign(letters)};
}

}  // namespace flashctl
