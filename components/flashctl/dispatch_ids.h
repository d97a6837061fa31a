// The dispatch identifiers of the control's IShockwaveFlash-style interface.
// Movie (102) is the one containers hard-code; the rest are fixed here so
// that GetIDsOfNames and Invoke agree and callers may cache them.
#pragma once

#include <windows.h>

namespace flashctl::dispid {

// Properties
inline constexpr DISPID kReadyState = -525;
inline constexpr DISPID kMovie = 102;
inline constexpr DISPID kQuality = 105;
inline constexpr DISPID kLoop = 106;
inline constexpr DISPID kFrameNum = 107;
inline constexpr DISPID kScaleMode = 120;
inline constexpr DISPID kBackgroundColor = 123;
inline constexpr DISPID kTotalFrames = 124;
inline constexpr DISPID kPlaying = 125;
inline constexpr DISPID kWMode = 133;
inline constexpr DISPID kSAlign = 134;
inline constexpr DISPID kMenu = 135;
inline constexpr DISPID kBase = 136;
inline constexpr DISPID kScale = 137;
inline constexpr DISPID kDeviceFont = 138;
inline constexpr DISPID kEmbedMovie = 139;
inline constexpr DISPID kBGColor = 140;
inline constexpr DISPID kQuality2 = 141;
inline constexpr DISPID kSWRemote = 159;
inline constexpr DISPID kFlashVars = 170;
inline constexpr DISPID kAllowScriptAccess = 171;
inline constexpr DISPID kAllowNetworking = 201;
inline constexpr DISPID kAllowFullScreen = 202;
inline constexpr DISPID kSeamlessTabbing = 203;
inline constexpr DISPID kMovieData = 204;
inline constexpr DISPID kProfile = 205;
inline constexpr DISPID kProfileAddress = 206;
inline constexpr DISPID kProfilePort = 207;
inline constexpr DISPID kSrc = 208;

// Methods
inline constexpr DISPID kPlay = 112;
inline constexpr DISPID kStop = 113;
inline constexpr DISPID kBack = 114;
inline constexpr DISPID kForward = 115;
inline constexpr DISPID kRewind = 116;
inline constexpr DISPID kStopPlay = 126;
inline constexpr DISPID kGotoFrame = 127;
inline constexpr DISPID kCurrentFrame = 128;
inline constexpr DISPID kIsPlaying = 129;
inline constexpr DISPID kPercentLoaded = 130;
inline constexpr DISPID kFrameLoaded = 131;
inline constexpr DISPID kFlashVersion = 132;
inline constexpr DISPID kLoadMovie = 142;

}  // namespace flashctl::dispid
