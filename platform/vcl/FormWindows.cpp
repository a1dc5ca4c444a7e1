/*
 * Answers window calls made with a bare handle by finding the control or form behind it and acting
 * on that. The object keeps no state of its own: it asks FormHost and FindControl on each call and
 * returns false when they give nothing to act on.
 */
#include "platform/vcl/FormWindows.h"

#include "platform/vcl/FormHost.h"
#include "platform/vcl/Forms.h"
#include "platform/win32/WindowSystem.h"

namespace {

class FormWindows : public WindowSystem {
public:
    bool ScreenSize(int& width, int& height) override
    {
        TFormHost* host = FormHost();
        if (!host)
            return false;
        TSize screen = host->Backend().ScreenSize();
        width = screen.cx;
        height = screen.cy;
        return true;
    }

    bool MoveWindow(HWND window, int x, int y, int width, int height) override
    {
        TWinControl* control = FindControl(window);
        if (!control)
            return false;
        control->SetBounds(x, y, width, height);
        return true;
    }

    bool ReleaseCapture() override
    {
        TFormHost* host = FormHost();
        if (!host)
            return false;
        // The call names no window, so the forms holding a capture are released, and the main form
        // even without a capture control.
        for (TForm* form : host->TopLevelForms())
            if (form->CaptureControl() || form == host->MainForm())
                form->ReleaseMouseCapture();
        return true;
    }

    bool BeginSystemMove(HWND window) override
    {
        TWinControl* control = FindControl(window);
        TForm* form = control ? control->TopLevelForm() : nullptr;
        if (!form)
            return false;
        // The form gives up its mouse capture before the system move starts.
        form->ReleaseMouseCapture();
        form->BeginSystemMove();
        return true;
    }
};

FormWindows g_FormWindows;

} // namespace

void RegisterFormWindows() { SetWindowSystem(&g_FormWindows); }

void UnregisterFormWindows() { SetWindowSystem(nullptr); }
