// The mouse and the keyboard through the control's window: a button's looks,
// the pointer kept while pressed, the hand cursor, focus, and scripts that
// the button's actions run.
#pragma once

namespace host {

void checkInput();

}  // namespace host
