#include "player/shockwave_flash1_settings.h"

namespace {

// Movie is stored twice, also as Src; nothing plays until the load sets it.
// Scale "ShowAll" keeps the whole stage visible with its proportions at any
// window size, and WMode "Window" makes the view an ordinary child window.
const platform::DesignSetting kSettings[] = {
    {L"Movie", L""},
    {L"Src", L""},
    {L"Play", true},
    {L"Loop", true},
    {L"Quality", L"High"},
    {L"Scale", L"ShowAll"},
    {L"WMode", L"Window"},
    {L"Menu", true},
    {L"AllowScriptAccess", L"always"},
    {L"AllowNetworking", L"all"},
    {L"AllowFullScreen", L"false"},
    {L"SeamlessTabbing", true},
    {L"DeviceFont", false},
    {L"EmbedMovie", false},
    {L"FlashVars", L""},
    {L"SAlign", L""},
    {L"Base", L""},
    {L"BGColor", L""},
    {L"SWRemote", L""},
    {L"MovieData", L""},
    {L"Profile", false},
    {L"ProfileAddress", L""},
    {L"ProfilePort", 0},
};

}  // namespace

std::span<const platform::DesignSetting> ShockwaveFlash1Settings() {
    return kSettings;
}
