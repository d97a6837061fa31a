// The movie control's design settings: the values a container stores through
// IPersistPropertyBag or IPersistStreamInit, parsed into what the control
// acts on. Portable so that the parsing is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/movie_player.h"

namespace flashctl {

// The control's quality names; the Auto ones pick a fixed engine quality
// because the engine renders every frame in time at any of them.
enum class QualitySetting { Low, Medium, High, Best, AutoLow, AutoHigh };

struct ControlSettings {
    std::wstring movie;  // stored as both Movie and Src
    bool play = true;
    bool loop = true;
    QualitySetting quality = QualitySetting::High;
    swf::ScaleMode scale = swf::ScaleMode::ShowAll;
    std::wstring wmode = L"Window";
    bool menu = true;
    std::wstring allowScriptAccess = L"sameDomain";
    std::wstring allowNetworking = L"all";
    bool allowFullScreen = false;
    bool seamlessTabbing = true;
    bool deviceFont = false;
    bool embedMovie = false;
    std::wstring flashVars;
    std::wstring salign;
    std::wstring base;
    std::optional<uint32_t> bgColor;  // 0xRRGGBB; unset shows the movie's own
    std::wstring swRemote;
    std::wstring movieData;
    bool profile = false;
    std::wstring profileAddress;
    int profilePort = 0;
};

// The names the settings are stored under, in the order they are saved.
std::span<const std::wstring_view> storedPropertyNames();

// Applies one stored value. Names match without regard to case; an unknown
// name changes nothing and returns false. A value that does not parse sets
// that property's default.
bool applyProperty(ControlSettings& settings, std::wstring_view name, std::wstring_view value);

// The text a property is saved as; nullopt for an unknown name.
std::optional<std::wstring> propertyText(const ControlSettings& settings, std::wstring_view name);

// Every stored property with its text, in storedPropertyNames() order.
std::vector<std::pair<std::wstring, std::wstring>> savedProperties(const ControlSettings& settings);

// Value parsers shared with the dispatch interface.
std::optional<bool> parseBool(std::wstring_view text);
std::optional<QualitySetting> parseQuality(std::wstring_view text);
std::optional<swf::ScaleMode> parseScale(std::wstring_view text);
// "#RRGGBB", "RRGGBB" or "0xRRGGBB"; nullopt for anything else.
std::optional<uint32_t> parseColor(std::wstring_view text);

std::wstring_view qualityName(QualitySetting quality);
std::wstring_view scaleName(swf::ScaleMode scale);
std::wstring colorText(uint32_t rgb);  // "#RRGGBB"

swf::Quality engineQuality(QualitySetting quality);

}  // namespace flashctl
