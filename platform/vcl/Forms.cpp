// Forms: life cycle, placement and the input dispatch of a top-level or docked
// form. The paint cycle is in FormPaint.cpp.
#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Hints.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

// --- TForm: life cycle ---------------------------------------------------------

TForm::TForm(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
    m_Width = 320;
    m_Height = 240;
    SetVisible(false);
}

TForm::~TForm()
{
    m_Destroying = true;
    // A form deleted without Free still gets its OnDestroy.
    BeforeDestruction();
    if (Application)
        Application->FormFreed(this);
    // Controls go before the native window they draw in.
    while (ComponentCount() > 0)
        Free(Components(ComponentCount() - 1));
    m_Native.reset();
}

void TForm::BeforeDestruction()
{
    if (m_DestroyEventRan)
        return;
    m_DestroyEventRan = true;
    if (m_Created && OnDestroy && Application)
        Application->SafeCall([&] { OnDestroy(this); });
}

void TForm::AfterConstruction()
{
    m_Created = true;
    if (OnCreate)
        Application->SafeCall([&] { OnCreate(this); });
}

namespace {

TFormLoader InstalledLoader = nullptr;

} // namespace

void TForm::SetLoader(TFormLoader loader) { InstalledLoader = loader; }

TFormLoader TForm::Loader() { return InstalledLoader; }

void TForm::LoadForm(const char* resourceName, const THandlerTable& handlers)
{
    if (!InstalledLoader)
        throw Exception(std::string("No form loader is installed to read the form ") + resourceName);
    InstalledLoader(this, resourceName, handlers);
}

TComponent* TForm::FindRequired(const char* name)
{
    TComponent* c = FindComponent(name);
    if (!c)
        throw Exception(std::string("The form ") + this->Name() + " has no component named " + name);
    return c;
}

void TForm::ThrowWrongClass(const char* name)
{
    throw Exception(std::string("The component ") + name + " of form " + this->Name() + " has another class");
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == m_WindowState)
        return;
    if (m_WindowState == TWindowState::wsNormal)
        m_RestoredBounds = BoundsRect();
    m_WindowState = state;
    if (!IsTopLevel())
        return;
    if (state == TWindowState::wsMaximized) {
        TSize screen = Application->Backend().ScreenSize();
        SetBounds(0, 0, screen.cx, screen.cy);
    } else if (state == TWindowState::wsNormal && !m_RestoredBounds.IsEmpty()) {
        SetBounds(m_RestoredBounds.Left, m_RestoredBounds.Top, m_RestoredBounds.Width(), m_RestoredBounds.Height());
    }
}

void TForm::SetIcon(const TBitmap& icon, const std::vector<bool>& opaque)
{
    m_Icon = icon;
    m_IconMask = opaque;
    if (m_Native)
        m_Native->SetIcon(m_Icon, m_IconMask);
}

void TForm::CreateNativeWindow()
{
    TWindowParams params;
    params.Title = Caption();
    params.Bounds = BoundsRect();
    params.Borderless = m_BorderStyle == TFormBorderStyle::bsNone;
    params.StayOnTop = m_FormStyle == TFormStyle::fsStayOnTop;
    m_Native = Application->Backend().CreateNativeWindow(params);
    if (!m_Icon.Empty())
        m_Native->SetIcon(m_Icon, m_IconMask);
    m_Frame.Resize(Width(), Height(), ColorToPixel(Color()));
    Application->RegisterTopLevel(this);
}

void TForm::ApplyPosition()
{
    TRect area;
    if (m_Position == TPosition::poScreenCenter) {
        const TSize screen = Application->Backend().ScreenSize();
        area = {0, 0, screen.cx, screen.cy};
    } else if (m_Position == TPosition::poMainFormCenter) {
        TForm* main = Application->MainForm();
        if (!main || main == this || !main->IsTopLevel())
            return;
        area = main->BoundsRect();
    } else {
        return;
    }
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

HWND TForm::Handle()
{
    if (IsTopLevel() && !m_Native)
        CreateNativeWindow();
    return TWinControl::Handle();
}

void TForm::SetVisible(bool visible)
{
    bool was = Visible();
    // A top-level form tells its docked forms only once its window shows.
    m_InSetVisible = IsTopLevel();
    TControl::SetVisible(visible);
    m_InSetVisible = false;
    if (!IsTopLevel())
        return;
    if (m_Created) {
        if (visible) {
            if (!m_Native)
                ApplyPosition();
            Handle();
            m_Native->Show();
            InvalidateRect(ClientRect());
            PaintPending();
            if (!was && OnShow)
                Application->SafeCall([&] { OnShow(this); });
        } else if (m_Native) {
            m_Native->Hide();
            if (was && OnHide)
                Application->SafeCall([&] { OnHide(this); });
        }
    }
    if (was != visible)
        TCustomControl::ShowingChanged();
}

void TForm::SetParent(TWinControl* parent)
{
    if (parent && m_Native) {
        // A parented form is a child control: it draws in its parent's window.
        Application->UnregisterTopLevel(this);
        m_Native.reset();
    }
    TCustomControl::SetParent(parent);
}

// A docked form is shown and hidden with the controls it sits in: OnShow runs
// each time it comes into view (its notebook page is shown, say) and OnHide
// each time it goes out of view.
void TForm::ShowingChanged()
{
    if (IsTopLevel()) {
        m_DockedShown = false;
        if (!m_InSetVisible)
            TCustomControl::ShowingChanged();
        return;
    }
    const bool showing = m_Created && !Destroying() && Showing();
    if (showing != m_DockedShown) {
        m_DockedShown = showing;
        if (showing && OnShow)
            Application->SafeCall([&] { OnShow(this); });
        else if (!showing && OnHide && m_Created && !Destroying())
            Application->SafeCall([&] { OnHide(this); });
    }
    TCustomControl::ShowingChanged();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    if (IsTopLevel() && m_Native) {
        m_Native->SetBounds(BoundsRect());
        if (m_Frame.Width() != Width() || m_Frame.Height() != Height()) {
            m_Frame.Resize(Width(), Height(), ColorToPixel(Color()));
            if (m_Canvas)
                m_Canvas->SetTarget(&m_Frame, {0, 0}, ClientRect());
            InvalidateRect(ClientRect());
        }
    }
}

void TForm::Resized()
{
    TCustomControl::Resized();
    if (m_Created && OnResize)
        Application->SafeCall([&] { OnResize(this); });
}

void TForm::TextChanged()
{
    if (m_Native)
        m_Native->SetTitle(Caption());
}

TPoint TForm::ClientOrigin() const
{
    if (IsTopLevel())
        return {Left(), Top()};
    TPoint p = Parent()->ClientToScreen({0, 0});
    return {p.X + Left(), p.Y + Top()};
}

void TForm::Close()
{
    TCloseAction action = (Application && Application->MainForm() == this) ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == TCloseAction::caHide)
        Hide();
    else if (action == TCloseAction::caFree)
        Release();
    else if (action == TCloseAction::caMinimize)
        SetWindowState(TWindowState::wsMinimized);
}

void TForm::Release()
{
    if (Application)
        Application->DeferRelease(this);
}

// --- TForm: input ------------------------------------------------------------------

void TForm::ControlDestroyed(TControl* control)
{
    if (m_Capture == control) {
        m_Capture = nullptr;
        if (m_Native)
            m_Native->SetCapture(false);
    }
    if (m_ClickTarget == control)
        m_ClickTarget = nullptr;
    if (m_UpTarget == control)
        m_UpTarget = nullptr;
}

void TForm::ReleaseMouseCapture()
{
    m_Capture = nullptr;
    m_ClickTarget = nullptr;
    if (m_Native)
        m_Native->SetCapture(false);
}

void TForm::BeginSystemMove()
{
    if (m_Native)
        m_Native->BeginSystemMove();
}

namespace {

TShiftState ButtonState(TMouseButton b)
{
    return b == TMouseButton::mbLeft ? ssLeft : b == TMouseButton::mbRight ? ssRight : ssMiddle;
}

TPoint ToLocal(TControl* control, int x, int y)
{
    TRect r = control->RectInForm();
    return {x - r.Left, y - r.Top};
}

TCursor EffectiveCursor(TControl* c)
{
    for (; c; c = c->Parent())
        if (c->Cursor() != TCursor::crDefault)
            return c->Cursor();
    return TCursor::crDefault;
}

} // namespace

void TForm::HandleEvent(const TNativeEvent& e)
{
    using K = TNativeEvent::Kind;
    switch (e.Type) {
    case K::MouseDown: {
        Hints::Cancel();
        TControl* target = m_Capture ? m_Capture : ControlAtPos(e.X, e.Y);
        m_Capture = target;
        if (m_Native)
            m_Native->SetCapture(true);
        TPoint p = ToLocal(target, e.X, e.Y);
        bool dbl = e.Clicks == 2;
        m_ClickTarget = (e.Button == TMouseButton::mbLeft && !dbl && !target->ClicksOnRelease()) ? target : nullptr;
        TShiftState shift = e.Shift | ButtonState(e.Button) | (dbl ? ssDouble : 0);
        target->DispatchMouseDown(e.Button, shift, p.X, p.Y);
        if (dbl && e.Button == TMouseButton::mbLeft && m_Capture == target)
            target->DispatchDblClick();
        break;
    }
    case K::MouseUp: {
        TControl* target = m_Capture ? m_Capture : ControlAtPos(e.X, e.Y);
        TPoint p = ToLocal(target, e.X, e.Y);
        bool click = e.Button == TMouseButton::mbLeft && m_ClickTarget == target && target->ClientRect().Contains(p.X, p.Y);
        m_ClickTarget = nullptr;
        m_Capture = nullptr;
        if (m_Native)
            m_Native->SetCapture(false);
        // The class library reports the click before the release. The click may
        // free the control; ControlDestroyed then clears m_UpTarget.
        m_UpTarget = target;
        if (click)
            target->DispatchClick();
        if (m_UpTarget)
            m_UpTarget->DispatchMouseUp(e.Button, e.Shift, p.X, p.Y);
        TControl* released = m_UpTarget;
        m_UpTarget = nullptr;
        // Windows asks for the context menu when the right button goes up, after
        // the release was reported: the popup menu of the control, or of its
        // nearest parent with one, opens at the pointer.
        if (released && e.Button == TMouseButton::mbRight)
            TPopupMenu::ContextPopup(released, ClientToScreen({e.X, e.Y}));
        break;
    }
    case K::MouseMove: {
        TControl* target = m_Capture ? m_Capture : ControlAtPos(e.X, e.Y);
        TCursor cursor = EffectiveCursor(ControlAtPos(e.X, e.Y));
        if (cursor != m_ShownCursor && m_Native) {
            m_ShownCursor = cursor;
            m_Native->SetCursor(cursor);
        }
        TPoint p = ToLocal(target, e.X, e.Y);
        target->DispatchMouseMove(e.Shift, p.X, p.Y);
        if (!m_Capture)
            Hints::MouseMoved(this, e.X, e.Y);
        break;
    }
    case K::MouseWheel: {
        for (TControl* c = ControlAtPos(e.X, e.Y); c; c = c->Parent()) {
            TPoint p = ToLocal(c, e.X, e.Y);
            if (c->MouseWheel(e.WheelDelta, p.X, p.Y))
                break;
        }
        break;
    }
    case K::KeyDown:
    case K::KeyUp:
    case K::Char:
        if (e.Type == K::KeyDown)
            Hints::Cancel();
        DeliverKey(e);
        break;
    case K::Close:
        Close();
        break;
    case K::Expose:
        InvalidateRect(ClientRect());
        break;
    case K::Moved:
        // The window is already there: only the form's record of it follows.
        m_Left = e.X;
        m_Top = e.Y;
        break;
    default:
        break;
    }
}

void TForm::DeliverKey(const TNativeEvent& e)
{
    // Only the form sees keys: with key preview it gets them first, and no
    // control of ours takes the keyboard focus.
    using K = TNativeEvent::Kind;
    if (e.Type == K::KeyDown) {
        std::uint16_t key = e.Key;
        if (OnKeyDown)
            OnKeyDown(this, key, e.Shift);
        // Alt with a letter or digit is a dialog character: the control whose
        // caption carries that accelerator acts.
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (letter && (e.Shift & ssAlt) && !(e.Shift & ssCtrl))
            DialogChar(static_cast<char32_t>(key >= 'A' && key <= 'Z' ? key + 32 : key));
    } else if (e.Type == K::KeyUp) {
        std::uint16_t key = e.Key;
        if (OnKeyUp)
            OnKeyUp(this, key, e.Shift);
    } else {
        char key = static_cast<char>(UnicodeToAnsi(e.CodePoint));
        if (OnKeyPress)
            OnKeyPress(this, key);
    }
}
