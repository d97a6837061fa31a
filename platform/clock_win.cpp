#include <windows.h>

#include "clock.h"

namespace platform {

LocalDate Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

}  // namespace platform
