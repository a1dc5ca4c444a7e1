#pragma once
// The class library's answer to the user32 calls about windows: handles name
// windowed controls, moves and the system move go to their forms. The
// application object registers it while it exists.

// Registers the answer with the user32 layer; Unregister removes it.
void RegisterFormWindows();
void UnregisterFormWindows();
