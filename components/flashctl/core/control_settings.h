// The movie control's design settings: the values a container stores through
// IPersistPropertyBag or IPersistStreamInit, parsed into what the control
// acts on. Portable so that the parsing is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Value parsers and names.
std::optional<bool> parseBool(std::wstring_view text);
std::optional<QualitySetting> parseQuality(std::wstring_view text);
std::optional<swf::ScaleMode> parseScale(std::wstring_view text);
// "#RRGGBB", "RRGGBB" or "0xRRGGBB"; nullopt for anything else.
std::optional<uint32_t> parseColor(std::wstring_view text);

std::wstring_view qualityName(QualitySetting quality);
std::wstring_view scaleName(swf::ScaleMode scale);
std::wstring colorText(uint32_t rgb);  // "#RRGGBB"

swf::Quality engineQuality(QualitySetting quality);
// How the engine fits the stage into the control: the Scale and SAlign
// settings.
swf::StageFit engineFit(const ControlSettings& settings);

}  // namespace flashctl
