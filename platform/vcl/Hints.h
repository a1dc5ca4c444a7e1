#pragma once
// Tooltips, as the class library's application shows them: when the pointer
// rests on a control whose hint shows (ShowHint, or its parent's when
// ParentShowHint) and has a hint text, a small window with the text appears
// below the pointer after the hint pause; it goes after the hide pause, when
// the pointer moves to another control, or at a press or a key. Disabled
// controls show their hints too. Once a hint has shown, the pointer going on
// to another control with a hint shows that one's after the short pause, until
// the pointer has been off every such control for longer than the hide pause.
#include <string>

#include "platform/vcl/Backend.h"

class TComponent;

namespace Hints {

inline constexpr int HintPauseMs = 500;
inline constexpr int HintShortPauseMs = 50;
inline constexpr int HintHidePauseMs = 2500;
// Below the pointer by about the height of the arrow cursor.
inline constexpr int CursorHeight = 20;

// The host alive now (FormHost.h) watches its input for hints from now until
// `owner` goes, and its hints go with it; the application installs this once.
void Install(TComponent& owner);

// For tests: the hint window while one shows (null otherwise) and its text.
TNativeWindow* Window();
const std::string& Text();

} // namespace Hints
