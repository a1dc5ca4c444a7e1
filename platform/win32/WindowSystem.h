#pragma once
// What the user32 calls need from the windows, which belong to the layer
// above: the class library registers its answer when its application object
// is made. Without one, the calls fail as they would with invalid handles.
#include "platform/win32/WinTypes.h"

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Size of the primary display in pixels; false when unknown.
    virtual bool ScreenSize(int& width, int& height) = 0;
    // Moves and sizes a window; false for a handle that names no window.
    virtual bool MoveWindow(HWND window, int x, int y, int width, int height) = 0;
    // Ends the mouse capture of whichever control holds it.
    virtual bool ReleaseCapture() = 0;
    // Starts the interactive move of the top-level window that holds the window.
    virtual bool BeginSystemMove(HWND window) = 0;
};

// Registers the window system (null removes it); returns the one before.
WindowSystem* SetWindowSystem(WindowSystem* system);
