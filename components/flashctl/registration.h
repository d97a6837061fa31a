// The movie control's registration: its class, its ProgIDs and the keys a
// container reads before it creates a control.
#pragma once

#include <windows.h>

namespace flashctl {

HRESULT registerControl();
HRESULT unregisterControl();

}  // namespace flashctl
