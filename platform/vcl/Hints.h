#pragma once
// Tooltips: the hint of the control under the pointer, shown in a small window
// of its own once the pointer has rested on the control for a moment, when the
// control's hint is to be shown (HintShown). It goes when the pointer leaves
// the control, a button or a key is pressed, or after a few seconds; it comes
// back only once the pointer has moved to another control.
#include <string>

#include "platform/vcl/Controls.h"

namespace Hints {

inline constexpr int HintPause = 500;      // rest in milliseconds before a hint shows
inline constexpr int HintHidePause = 2500; // milliseconds a hint stays
inline constexpr int HintOffsetY = 20;     // the hint's top below the pointer, past the cursor

// The pointer moved over control (null for none).
void PointerMoved(TControl* control);
// A mouse button or a key went down: the hint goes.
void Cancel();
void ControlDestroyed(TControl* control);
// Input that the backend reports for the hint window belongs to the window
// beneath it: the event is rewritten for that window.
void RouteEvent(TNativeEvent& event);

// The hint on the screen, for tests: its text and its window's screen bounds
// (empty when no hint shows).
std::string ShownText();
TRect ShownBounds();

} // namespace Hints
