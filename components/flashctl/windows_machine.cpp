#include "windows_machine.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "ansi_code_page_text.h"

namespace flashctl {
namespace {

// FILETIME counts 100 ns from 1601; the engine counts milliseconds from 1970.
constexpr double kMsFrom1601To1970 = 11644473600000.0;
constexpr double kTicksPerMs = 10000.0;

uint64_t ticksOf(const FILETIME& f) {
    return uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime;
}

// Minutes local time is ahead of universal time at that moment, by the
// rules Windows has for the machine's time zone (so summer time counts
// when the moment falls in it); 0 for moments Windows cannot express.
double localTimeOffset(double utcMs) {
    const double ticks = (utcMs + kMsFrom1601To1970) * kTicksPerMs;
    if (!(ticks >= 0 && ticks < 9.0e18)) return 0;
    const auto whole = uint64_t(ticks);
    const FILETIME utcFile{DWORD(whole), DWORD(whole >> 32)};
    SYSTEMTIME utc;
    SYSTEMTIME local;
    FILETIME localFile;
    if (!FileTimeToSystemTime(&utcFile, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
        !SystemTimeToFileTime(&local, &localFile))
        return 0;
    // SYSTEMTIME keeps whole milliseconds: the difference is whole minutes
    // once that is rounded away.
    const double difference = double(int64_t(ticksOf(localFile) - whole));
    return std::round(difference / (kTicksPerMs * 60000));
}

}  // namespace

swf::LoadOptions windowsLoadOptions() {
    swf::LoadOptions options;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width > 0 && height > 0) options.screen = {width, height};
    options.localTimeOffset = localTimeOffset;
    options.legacyText = std::make_shared<AnsiCodePageText>();
    return options;
}

}  // namespace flashctl
