// Identifiers the movie control is known by.
#pragma once

#include <ole2.h>
#include <windows.h>

namespace flashctl {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}: the class the player window creates.
inline constexpr CLSID kControlClsid = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr wchar_t kControlClsidText[] = L"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
inline constexpr wchar_t kProgId[] = L"ShockwaveFlash.ShockwaveFlash.9";
inline constexpr wchar_t kVersionIndependentProgId[] = L"ShockwaveFlash.ShockwaveFlash";
inline constexpr wchar_t kFriendlyName[] = L"mivo movie control";

// What a container learns before it creates the control (IOleObject::GetMiscStatus
// and the MiscStatus key): it wants its client site first, is active whenever
// visible, draws itself again when resized and is a windowed inside-out control.
inline constexpr DWORD kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                                     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE |
                                     OLEMISC_INSIDEOUT;

}  // namespace flashctl
