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

constexpr std::array<std::wstring_view, 5> kWindowModes{L"Window", L"Opaque", L"Transparent",
                                                        L"Direct", L"GPU"};

const ControlSettings kDefaults{};

std::wstring boolText(bool value) {
    return value ? L"true" : L"false";
}

// One stored property: how its text is applied and how it is saved.
struct Property {
    std::wstring_view name;
    void (*apply)(ControlSettings&, std::wstring_view);
    std::wstring (*text)(const ControlSettings&);
};

template <bool ControlSettings::*Field>
Property boolProperty(std::wstring_view name) {
    return {name,
            [](ControlSettings& s, std::wstring_view v) {
                s.*Field = parseBool(v).value_or(kDefaults.*Field);
            },
            [](const ControlSettings& s) { return boolText(s.*Field); }};
}

template <std::wstring ControlSettings::*Field>
Property textProperty(std::wstring_view name) {
    return {name, [](ControlSettings& s, std::wstring_view v) { s.*Field = std::wstring(v); },
            [](const ControlSettings& s) { return s.*Field; }};
}

void applyMovie(ControlSettings& s, std::wstring_view v) {
    s.movie = std::wstring(trimmed(v));
}
std::wstring movieText(const ControlSettings& s) {
    return s.movie;
}

const std::array<Property, 23>& properties() {
    using S = ControlSettings;
    static const std::array<Property, 23> table{{
        {L"Movie", applyMovie, movieText},
        {L"Src", applyMovie, movieText},
        boolProperty<&S::play>(L"Play"),
        boolProperty<&S::loop>(L"Loop"),
        {L"Quality",
         [](S& s, std::wstring_view v) { s.quality = parseQuality(v).value_or(kDefaults.quality); },
         [](const S& s) { return std::wstring(qualityName(s.quality)); }},
        {L"Scale",
         [](S& s, std::wstring_view v) { s.scale = parseScale(v).value_or(kDefaults.scale); },
         [](const S& s) { return std::wstring(scaleName(s.scale)); }},
        {L"WMode",
         [](S& s, std::wstring_view v) {
             s.wmode = kDefaults.wmode;
             for (std::wstring_view mode : kWindowModes)
                 if (equalsNoCase(mode, trimmed(v))) s.wmode = mode;
         },
         [](const S& s) { return s.wmode; }},
        boolProperty<&S::menu>(L"Menu"),
        textProperty<&S::allowScriptAccess>(L"AllowScriptAccess"),
        textProperty<&S::allowNetworking>(L"AllowNetworking"),
        boolProperty<&S::allowFullScreen>(L"AllowFullScreen"),
        boolProperty<&S::seamlessTabbing>(L"SeamlessTabbing"),
        boolProperty<&S::deviceFont>(L"DeviceFont"),
        boolProperty<&S::embedMovie>(L"EmbedMovie"),
        textProperty<&S::flashVars>(L"FlashVars"),
        textProperty<&S::salign>(L"SAlign"),
        textProperty<&S::base>(L"Base"),
        {L"BGColor", [](S& s, std::wstring_view v) { s.bgColor = parseColor(v); },
         [](const S& s) { return s.bgColor ? colorText(*s.bgColor) : std::wstring(); }},
        textProperty<&S::swRemote>(L"SWRemote"),
        textProperty<&S::movieData>(L"MovieData"),
        boolProperty<&S::profile>(L"Profile"),
        textProperty<&S::profileAddress>(L"ProfileAddress"),
        {L"ProfilePort",
         [](S& s, std::wstring_view v) {
             v = trimmed(v);
             int port = 0;
             for (wchar_t c : v) {
                 if (c < L'0' || c > L'9' || port > 65535) {
                     port = -1;
                     break;
                 }
                 port = port * 10 + (c - L'0');
             }
             s.profilePort = (v.empty() || port < 0 || port > 65535) ? kDefaults.profilePort : port;
         },
         [](const S& s) { return std::to_wstring(s.profilePort); }},
    }};
    return table;
}

const Property* find(std::wstring_view name) {
    for (const Property& p : properties())
        if (equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

std::span<const std::wstring_view> storedPropertyNames() {
    static const auto names = [] {
        std::array<std::wstring_view, 23> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = properties()[i].name;
        return out;
    }();
    return names;
}

bool applyProperty(ControlSettings& settings, std::wstring_view name, std::wstring_view value) {
    const Property* p = find(trimmed(name));
    if (!p) return false;
    p->apply(settings, value);
    return true;
}

std::optional<std::wstring> propertyText(const ControlSettings& settings, std::wstring_view name) {
    const Property* p = find(trimmed(name));
    if (!p) return std::nullopt;
    return p->text(settings);
}

std::vector<std::pair<std::wstring, std::wstring>> savedProperties(
    const ControlSettings& settings) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const Property& p : properties()) out.emplace_back(p.name, p.text(settings));
    return out;
}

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
        int d = hexDigit(c);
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

}  // namespace flashctl
