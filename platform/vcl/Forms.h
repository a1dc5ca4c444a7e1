#pragma once
// Forms: top-level windows with their framebuffer, and forms docked as child
// controls; the application object that runs them is in Application.h. A
// top-level form owns its paint cycle (TFormPainter, FormPaint.cpp) and its
// input dispatch (TFormInput, FormInput.cpp). Both are declared here, beside
// the form that holds them, and their files depend on this header only: a
// header of their own that the form included would join the circle of this
// header and Controls.h.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DamageList.h"

class TForm;
struct THandler;
using THandlerTable = std::map<std::string, THandler>;
// Reads the form description named resourceName into form, binding its events
// to the handlers of the table.
using TFormLoader = void (*)(TForm* form, const char* resourceName, const THandlerTable& handlers);

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };
// How the paint cycle treats opaque children: ccClip leaves out what they cover;
// ccOverdraw paints every control in full beneath them (the reference the
// clipped paint must match to the pixel).
enum class TChildClipping { ccClip, ccOverdraw };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// The paint cycle of a top-level form: invalidated rectangles wait in its
// damage list until it paints; then the form and its children repaint them,
// parent first, clipped, and the window presents what was repainted together
// with what the form's canvas drew outside a paint.
class TFormPainter {
public:
    // A rectangle of the client area to repaint at the next paint.
    void Invalidate(const TRect& r) { m_Dirty.Add(r); }
    // A rectangle that the form's canvas drew; outside a paint it is presented
    // as drawn at the next paint (inside one the cycle presents it anyway).
    void Drawn(const TRect& r)
    {
        if (!m_Painting)
            m_DrawnOutsidePaint.Add(r);
    }
    // Paints every marked rectangle of root (the form) into its frame and
    // presents them, with the drawn ones, in its window.
    void PaintPending(TControl& root, TPixelBuffer& frame, TNativeWindow& window);
    TChildClipping ChildClipping() const { return m_ChildClipping; }
    void SetChildClipping(TChildClipping clipping) { m_ChildClipping = clipping; }
    long long PresentedPixels() const { return m_PresentedPixels; }

private:
    void PaintControl(TControl* control, const TRegion& clip, TPoint origin);

    TDamageList m_Dirty;
    // What the form's canvas drew outside a paint cycle, to be presented as is.
    TDamageList m_DrawnOutsidePaint;
    // The paint walk's children still to paint, with their clips, one stretch
    // of it for each control being painted.
    struct TPaintItem {
        TControl* Control = nullptr;
        TRect Bounds;   // in frame coordinates
        TRegion Clip;
    };
    std::vector<TPaintItem> m_PaintStack;
    TPixelBuffer* m_Frame = nullptr; // the frame painted into, during a paint
    long long m_PresentedPixels = 0;
    TChildClipping m_ChildClipping = TChildClipping::ccClip;
    bool m_Painting = false;
};

// The input dispatch of a top-level form: the events of its window go to the
// control under the pointer, or to the one holding the mouse capture, and its
// keys to the form. A press and a release on the same control are a click.
class TFormInput {
public:
    explicit TFormInput(TForm& form) : m_Form(form) {}
    void HandleEvent(const TNativeEvent& event);
    // A control of the form goes: no capture, click or release stays with it.
    void ControlDestroyed(TControl* control);
    void ReleaseMouseCapture();
    TControl* CaptureControl() const { return m_Capture; }

private:
    void DeliverKey(const TNativeEvent& event);

    TForm& m_Form;
    TControl* m_Capture = nullptr;
    TControl* m_ClickTarget = nullptr;
    TControl* m_UpTarget = nullptr;
    TCursor m_ShownCursor = TCursor::crDefault;
};

// A form. Without a parent it is a top-level window of the display (created
// when its handle is first asked for); with a parent it is a borderless child
// control drawn inside that parent.
class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    // Runs OnCreate; the application's CreateForm and CreateForm<T> call it
    // once the constructor has loaded the form.
    void AfterConstruction();

    TFormBorderStyle BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { m_BorderStyle = style; }
    TFormStyle FormStyle() const { return m_FormStyle; }
    void SetFormStyle(TFormStyle style) { m_FormStyle = style; }
    // No control of ours takes the keyboard focus, so a form sees every key
    // of its window with or without key preview.
    bool KeyPreview() const { return m_KeyPreview; }
    void SetKeyPreview(bool v) { m_KeyPreview = v; }
    TWindowState WindowState() const { return m_WindowState; }
    void SetWindowState(TWindowState state);
    // The bounds the form has in the normal state, from memory: its own, or
    // those a maximised or minimised top-level form returns to.
    TRect NormalBounds() const;
    // Where a top-level form goes when its window is first shown:
    // poScreenCenter centres it on the screen, poMainFormCenter on the main
    // form; poDesigned and poDefault keep its bounds (we have no cascade).
    TPosition Position() const { return m_Position; }
    void SetPosition(TPosition p) { m_Position = p; }
    // The 32 x 32 icon and which of its pixels are opaque.
    void SetIcon(const TBitmap& icon, const std::vector<bool>& opaque);

    void SetVisible(bool visible) override;
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    HWND Handle() override;
    bool HandleAllocated() const { return m_Native != nullptr; }
    bool IsTopLevel() const { return Parent() == nullptr; }

    // Runs OnClose; a main form closed with any action but caNone ends the program.
    void Close();
    // Frees the form once the current event has been handled.
    void Release();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnResize;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The canvas of the form's client area, for drawing outside a paint cycle
    // (also the canvas OnPaint draws on). What is drawn outside a paint cycle is
    // shown at the end of the loop turn: only the rectangles drawn, not the form.
    TCanvas& Canvas();

    // --- The paint cycle of a top-level form ---
    void InvalidateRect(const TRect& r);
    // Paints every marked rectangle and presents them.
    void PaintPending();
    const TPixelBuffer& Frame() const { return m_Frame; }
    TNativeWindow* NativeWindow() const { return m_Native.get(); }
    TChildClipping ChildClipping() const { return m_Painter.ChildClipping(); }
    void SetChildClipping(TChildClipping clipping) { m_Painter.SetChildClipping(clipping); }
    // The pixels presented since the window was created, for measurement.
    long long PresentedPixels() const { return m_Painter.PresentedPixels(); }
    // Screen position of the client area's top-left corner.
    TPoint ClientOrigin() const;

    // --- Input dispatch of a top-level form ---
    void HandleEvent(const TNativeEvent& event) { m_Input.HandleEvent(event); }
    void ControlDestroyed(TControl* control);
    void ReleaseMouseCapture() { m_Input.ReleaseMouseCapture(); }
    void BeginSystemMove();
    TControl* CaptureControl() const { return m_Input.CaptureControl(); }

    void Paint(TCanvas& canvas) override;
    bool Opaque() const override { return true; }

    // The loader LoadForm reads descriptions with. The application installs the
    // form reader, so forms themselves do not depend on it.
    static void SetLoader(TFormLoader loader);
    static TFormLoader Loader();

protected:
    // Reads the form description named by the resource and builds the controls,
    // binding events to the handlers of the table, through the installed loader.
    // Throws an error naming the file and line when the description is broken.
    void LoadForm(const char* resourceName, const THandlerTable& handlers);
    // Finds a control that the description declares, failing loudly when it is missing.
    template <class T>
    void Field(T*& field, const char* name)
    {
        field = dynamic_cast<T*>(FindRequired(name));
        if (!field)
            ThrowWrongClass(name);
    }
    void TextChanged() override;
    void Resized() override;
    void ShowingChanged() override;
    // Runs OnDestroy once, before the destructors of a derived form.
    void BeforeDestruction() override;

private:
    TComponent* FindRequired(const char* name);
    [[noreturn]] void ThrowWrongClass(const char* name);
    void CreateNativeWindow();
    void ApplyPosition();
    // As the form shows: a top above the work area comes down to it (WithReachableTitleBar).
    void KeepTitleBarReachable();

    TFormBorderStyle m_BorderStyle = TFormBorderStyle::bsSizeable;
    TFormStyle m_FormStyle = TFormStyle::fsNormal;
    bool m_KeyPreview = false;
    TWindowState m_WindowState = TWindowState::wsNormal;
    TPosition m_Position = TPosition::poDesigned;
    TBitmap m_Icon;
    std::vector<bool> m_IconMask;
    std::unique_ptr<TNativeWindow> m_Native;
    TPixelBuffer m_Frame;
    std::unique_ptr<TCanvas> m_Canvas;
    TFormPainter m_Painter;
    TFormInput m_Input{*this};
    bool m_InOnPaint = false; // OnPaint runs: its canvas keeps the paint's clip
    bool m_Created = false;
    bool m_InSetVisible = false;
    bool m_DockedShown = false; // a docked form's OnShow ran and OnHide has not
    bool m_DestroyEventRan = false;
    TRect m_RestoredBounds;
    friend class TApplication;
    friend class TFormInput;
};

// Creates a form with an owner and runs its creation handler.
template <class T>
T* CreateForm(TComponent* owner)
{
    T* form = new T(owner);
    form->AfterConstruction();
    return form;
}
