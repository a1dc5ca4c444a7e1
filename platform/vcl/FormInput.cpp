// The input dispatch of a top-level form (TFormInput, Forms.h): the events of
// its window go to the control under the pointer, or to the one holding the
// mouse capture, and its keys to the form. A press and a release on the same
// control are a click.
#include "platform/vcl/Forms.h"

#include "platform/win32/CodePage.h"

void TFormInput::ControlDestroyed(TControl* control)
{
    if (m_Capture == control) {
        m_Capture = nullptr;
        if (TNativeWindow* native = m_Form.NativeWindow())
            native->SetCapture(false);
    }
    if (m_ClickTarget == control)
        m_ClickTarget = nullptr;
    if (m_UpTarget == control)
        m_UpTarget = nullptr;
}

void TFormInput::ReleaseMouseCapture()
{
    m_Capture = nullptr;
    m_ClickTarget = nullptr;
    if (TNativeWindow* native = m_Form.NativeWindow())
        native->SetCapture(false);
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

void TFormInput::HandleEvent(const TNativeEvent& e)
{
    TNativeWindow* const native = m_Form.NativeWindow();
    using K = TNativeEvent::Kind;
    switch (e.Type) {
    case K::MouseDown: {
        TControl* target = m_Capture ? m_Capture : m_Form.ControlAtPos(e.X, e.Y);
        m_Capture = target;
        if (native)
            native->SetCapture(true);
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
        TControl* target = m_Capture ? m_Capture : m_Form.ControlAtPos(e.X, e.Y);
        TPoint p = ToLocal(target, e.X, e.Y);
        bool click = e.Button == TMouseButton::mbLeft && m_ClickTarget == target && target->ClientRect().Contains(p.X, p.Y);
        m_ClickTarget = nullptr;
        m_Capture = nullptr;
        if (native)
            native->SetCapture(false);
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
            released->ContextPopup(m_Form.ClientToScreen({e.X, e.Y}));
        break;
    }
    case K::MouseMove: {
        TControl* target = m_Capture ? m_Capture : m_Form.ControlAtPos(e.X, e.Y);
        TCursor cursor = EffectiveCursor(m_Form.ControlAtPos(e.X, e.Y));
        if (cursor != m_ShownCursor && native) {
            m_ShownCursor = cursor;
            native->SetCursor(cursor);
        }
        TPoint p = ToLocal(target, e.X, e.Y);
        target->DispatchMouseMove(e.Shift, p.X, p.Y);
        break;
    }
    case K::MouseWheel: {
        for (TControl* c = m_Form.ControlAtPos(e.X, e.Y); c; c = c->Parent()) {
            TPoint p = ToLocal(c, e.X, e.Y);
            if (c->MouseWheel(e.WheelDelta, p.X, p.Y))
                break;
        }
        break;
    }
    case K::KeyDown:
    case K::KeyUp:
    case K::Char:
        DeliverKey(e);
        break;
    case K::Close:
        m_Form.Close();
        break;
    case K::Expose:
        m_Form.InvalidateRect(m_Form.ClientRect());
        break;
    case K::Moved:
        // The window is already there: only the form's record of it follows.
        m_Form.m_Left = e.X;
        m_Form.m_Top = e.Y;
        break;
    default:
        break;
    }
}

void TFormInput::DeliverKey(const TNativeEvent& e)
{
    // Only the form sees keys: with key preview it gets them first, and no
    // control of ours takes the keyboard focus.
    using K = TNativeEvent::Kind;
    if (e.Type == K::KeyDown) {
        std::uint16_t key = e.Key;
        if (m_Form.OnKeyDown)
            m_Form.OnKeyDown(&m_Form, key, e.Shift);
        // Alt with a letter or digit is a dialog character: the control whose
        // caption carries that accelerator acts.
        const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        if (letter && (e.Shift & ssAlt) && !(e.Shift & ssCtrl))
            m_Form.DialogChar(static_cast<char32_t>(key >= 'A' && key <= 'Z' ? key + 32 : key));
    } else if (e.Type == K::KeyUp) {
        std::uint16_t key = e.Key;
        if (m_Form.OnKeyUp)
            m_Form.OnKeyUp(&m_Form, key, e.Shift);
    } else {
        char key = static_cast<char>(UnicodeToAnsi(e.CodePoint));
        if (m_Form.OnKeyPress)
            m_Form.OnKeyPress(&m_Form, key);
    }
}
