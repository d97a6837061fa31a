#include "control_properties.h"

#include <array>
#include <limits>

#include "text_util.h"

namespace flashctl {
namespace {

using S = ControlSettings;
using Value = PropertyValue;
constexpr auto Text = ValueKind::Text;
constexpr auto Boolean = ValueKind::Boolean;
constexpr auto Integer = ValueKind::Integer;
constexpr auto Setting = PropertyRole::Setting;

const ControlSettings kDefaults{};

constexpr std::array<std::wstring_view, 5> kWindowModes{L"Window", L"Opaque", L"Transparent",
                                                        L"Direct", L"GPU"};

// Quality and ScaleMode as numbers, in the order these names are known by.
constexpr std::array<QualitySetting, 6> kQualityNumbers{
    QualitySetting::Low,      QualitySetting::High, QualitySetting::AutoLow,
    QualitySetting::AutoHigh, QualitySetting::Best, QualitySetting::Medium};
constexpr std::array<swf::ScaleMode, 4> kScaleNumbers{
    swf::ScaleMode::ShowAll, swf::ScaleMode::NoBorder, swf::ScaleMode::ExactFit,
    swf::ScaleMode::NoScale};

Value textValue(std::wstring text) {
    Value v;
    v.text = std::move(text);
    return v;
}
Value boolValue(bool b) {
    Value v;
    v.boolean = b;
    return v;
}
Value numberValue(int32_t n) {
    Value v;
    v.number = n;
    return v;
}

template <class T, size_t N>
int32_t indexOf(const std::array<T, N>& table, T value) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value) return int32_t(i);
    return -1;
}

template <class T, size_t N>
T atIndex(const std::array<T, N>& table, int32_t index, T fallback) {
    return index >= 0 && size_t(index) < N ? table[size_t(index)] : fallback;
}

// A setting stored under the name the dispatch interface knows it by.
constexpr ControlProperty setting(std::wstring_view name, int32_t id, ValueKind kind,
                                  Value (*read)(const S&), void (*write)(S&, const Value&)) {
    return {name, id, kind, Setting, name, read, write};
}

template <bool ControlSettings::*Field>
constexpr ControlProperty boolSetting(std::wstring_view name, int32_t id) {
    return setting(
        name, id, Boolean, [](const S& s) { return boolValue(s.*Field); },
        [](S& s, const Value& v) { s.*Field = v.boolean; });
}

template <std::wstring ControlSettings::*Field>
constexpr ControlProperty textSetting(std::wstring_view name, int32_t id) {
    return setting(
        name, id, Text, [](const S& s) { return textValue(s.*Field); },
        [](S& s, const Value& v) { s.*Field = v.text; });
}

// A value of the movie alone: read and set through the playing movie.
constexpr ControlProperty live(std::wstring_view name, int32_t id, PropertyRole role) {
    return {name, id, Integer, role, {}, nullptr, nullptr};
}

Value readMovie(const S& s) {
    return textValue(s.movie);
}
void writeMovie(S& s, const Value& v) {
    s.movie = std::wstring(trimmed(v.text));
}

// Stored properties first, in the order they are saved.
constexpr std::array<ControlProperty, 29> kProperties{{
    {L"Movie", 102, Text, PropertyRole::Movie, L"Movie", readMovie, writeMovie},
    {L"Src", 208, Text, PropertyRole::Movie, L"Src", readMovie, writeMovie},
    {L"Playing", 125, Boolean, PropertyRole::Playing, L"Play",
     [](const S& s) { return boolValue(s.play); },
     [](S& s, const Value& v) { s.play = v.boolean; }},
    boolSetting<&S::loop>(L"Loop", 106),
    {L"Quality2", 141, Text, Setting, L"Quality",
     [](const S& s) { return textValue(std::wstring(qualityName(s.quality))); },
     [](S& s, const Value& v) { s.quality = parseQuality(v.text).value_or(kDefaults.quality); }},
    setting(
        L"Scale", 137, Text, [](const S& s) { return textValue(std::wstring(scaleName(s.scale))); },
        [](S& s, const Value& v) { s.scale = parseScale(v.text).value_or(kDefaults.scale); }),
    setting(
        L"WMode", 133, Text, [](const S& s) { return textValue(s.wmode); },
        [](S& s, const Value& v) {
            s.wmode = kDefaults.wmode;
            for (std::wstring_view mode : kWindowModes)
                if (equalsNoCase(mode, trimmed(v.text))) s.wmode = mode;
        }),
    boolSetting<&S::menu>(L"Menu", 135),
    textSetting<&S::allowScriptAccess>(L"AllowScriptAccess", 171),
    textSetting<&S::allowNetworking>(L"AllowNetworking", 201),
    boolSetting<&S::allowFullScreen>(L"AllowFullScreen", 202),
    boolSetting<&S::seamlessTabbing>(L"SeamlessTabbing", 203),
    boolSetting<&S::deviceFont>(L"DeviceFont", 138),
    boolSetting<&S::embedMovie>(L"EmbedMovie", 139),
    textSetting<&S::flashVars>(L"FlashVars", 170),
    textSetting<&S::salign>(L"SAlign", 134),
    textSetting<&S::base>(L"Base", 136),
    setting(
        L"BGColor", 140, Text,
        [](const S& s) { return textValue(s.bgColor ? colorText(*s.bgColor) : std::wstring()); },
        [](S& s, const Value& v) { s.bgColor = parseColor(v.text); }),
    textSetting<&S::swRemote>(L"SWRemote", 159),
    textSetting<&S::movieData>(L"MovieData", 204),
    boolSetting<&S::profile>(L"Profile", 205),
    textSetting<&S::profileAddress>(L"ProfileAddress", 206),
    setting(
        L"ProfilePort", 207, Integer,
        [](const S& s) { return numberValue(int32_t(s.profilePort)); },
        [](S& s, const Value& v) {
            const int32_t port = v.number;
            s.profilePort = port >= 0 && port <= 65535 ? port : kDefaults.profilePort;
        }),
    // Numeric faces of stored settings, and values of the movie alone.
    {L"Quality",
     105,
     Integer,
     Setting,
     {},
     [](const S& s) { return numberValue(indexOf(kQualityNumbers, s.quality)); },
     [](S& s, const Value& v) {
         s.quality = atIndex(kQualityNumbers, v.number, kDefaults.quality);
     }},
    {L"ScaleMode",
     120,
     Integer,
     Setting,
     {},
     [](const S& s) { return numberValue(indexOf(kScaleNumbers, s.scale)); },
     [](S& s, const Value& v) { s.scale = atIndex(kScaleNumbers, v.number, kDefaults.scale); }},
    {L"BackgroundColor",
     123,
     Integer,
     Setting,
     {},
     [](const S& s) { return numberValue(s.bgColor ? int32_t(*s.bgColor) : int32_t(-1)); },
     [](S& s, const Value& v) {
         // -1 (any negative value) gives the movie its own colour back.
         if (v.number < 0)
             s.bgColor.reset();
         else
             s.bgColor = uint32_t(v.number) & 0xFFFFFF;
     }},
    live(L"ReadyState", -525, PropertyRole::ReadyState),
    live(L"FrameNum", 107, PropertyRole::FrameNum),
    live(L"TotalFrames", 124, PropertyRole::TotalFrames),
}};

// Decimal digits with an optional minus sign; nullopt for anything else or a
// number beyond 32 bits.
std::optional<int32_t> parseInteger(std::wstring_view t) {
    t = trimmed(t);
    const bool negative = t.starts_with(L'-');
    if (negative) t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    int64_t n = 0;
    for (wchar_t c : t) {
        if (c < L'0' || c > L'9') return std::nullopt;
        n = n * 10 + (c - L'0');
        if (n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return int32_t(negative ? -n : n);
}

std::optional<Value> parseStored(ValueKind kind, std::wstring_view t) {
    switch (kind) {
        case ValueKind::Text:
            return textValue(std::wstring(t));
        case ValueKind::Boolean:
            if (auto b = parseBool(t)) return boolValue(*b);
            return std::nullopt;
        case ValueKind::Integer:
            if (auto n = parseInteger(t)) return numberValue(*n);
            return std::nullopt;
    }
    return std::nullopt;
}

std::wstring storedText(ValueKind kind, const Value& v) {
    switch (kind) {
        case ValueKind::Text:
            return v.text;
        case ValueKind::Boolean:
            return v.boolean ? L"true" : L"false";
        case ValueKind::Integer:
            return std::to_wstring(v.number);
    }
    return v.text;
}

const ControlProperty* storedNamed(std::wstring_view name) {
    name = trimmed(name);
    for (const ControlProperty& p : kProperties)
        if (!p.storedAs.empty() && equalsNoCase(p.storedAs, name)) return &p;
    return nullptr;
}

}  // namespace

std::span<const ControlProperty> controlProperties() {
    return kProperties;
}

const ControlProperty* propertyNamed(std::wstring_view name) {
    for (const ControlProperty& p : kProperties)
        if (equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

const ControlProperty* propertyWithId(int32_t dispatchId) {
    for (const ControlProperty& p : kProperties)
        if (p.dispatchId == dispatchId) return &p;
    return nullptr;
}

std::span<const std::wstring_view> storedPropertyNames() {
    static const std::vector<std::wstring_view> names = [] {
        std::vector<std::wstring_view> out;
        for (const ControlProperty& p : kProperties)
            if (!p.storedAs.empty()) out.push_back(p.storedAs);
        return out;
    }();
    return names;
}

bool applyProperty(ControlSettings& settings, std::wstring_view name, std::wstring_view value) {
    const ControlProperty* p = storedNamed(name);
    if (!p) return false;
    std::optional<Value> parsed = parseStored(p->kind, value);
    p->write(settings, parsed ? *parsed : p->read(kDefaults));
    return true;
}

std::optional<std::wstring> propertyText(const ControlSettings& settings, std::wstring_view name) {
    const ControlProperty* p = storedNamed(name);
    if (!p) return std::nullopt;
    return storedText(p->kind, p->read(settings));
}

std::vector<std::pair<std::wstring, std::wstring>> savedProperties(
    const ControlSettings& settings) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const ControlProperty& p : kProperties)
        if (!p.storedAs.empty()) out.emplace_back(p.storedAs, storedText(p.kind, p.read(settings)));
    return out;
}

}  // namespace flashctl
