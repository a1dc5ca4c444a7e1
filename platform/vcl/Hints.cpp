#include "platform/vcl/Hints.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/vcl/FormHost.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGrab.h"
#include "platform/vcl/Timer.h"

namespace {

constexpr int kPadding = 2; // between the frame and the text
constexpr int kPollMs = 100; // while a hint shows: is the pointer still on its control?

TFont HintFont()
{
    TFont font;
    font.SetName("MS Sans Serif");
    font.SetHeight(-11);
    font.SetColor(clInfoText);
    return font;
}

// The control whose hint a point of a windowed control's client area
// shows: the deepest visible control there, disabled ones included.
TControl* HintControlAt(TWinControl* parent, int x, int y)
{
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible() || !c->BoundsRect().Contains(x, y))
            continue;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            return HintControlAt(w, x - c->Left(), y - c->Top());
        return c;
    }
    return parent;
}

// The small window that shows a hint: the text on the info colour in a
// one-pixel frame.
class THintWindow {
public:
    THintWindow(const std::string& text, TPoint screen, TForm* owner)
    {
        TCanvas measure;
        measure.Font = HintFont();
        const int width = measure.TextWidth(text) + 2 * (1 + kPadding) + 2;
        const int height = measure.Metrics().Height + 2 * (1 + kPadding);
        const TSize area = FormHost()->Backend().ScreenSize();
        int left = screen.X, top = screen.Y + Hints::CursorHeight;
        if (area.cx > 0)
            left = std::max(0, std::min(left, area.cx - width));
        if (area.cy > 0 && top + height > area.cy)
            top = std::max(0, screen.Y - height);
        m_Frame.Resize(width, height, ColorToPixel(clInfoBk));
        TCanvas canvas(&m_Frame, {0, 0}, {0, 0, width, height});
        canvas.Brush.Color = clWindowFrame;
        canvas.FrameRect({0, 0, width, height});
        canvas.Font = HintFont();
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.TextOut(1 + kPadding + 1, 1 + kPadding, text);

        TWindowParams params;
        params.Title = "Hint";
        params.Bounds = TRect::FromBounds(left, top, width, height);
        params.Borderless = true;
        params.Popup = true;
        params.Owner = owner ? owner->NativeWindow() : nullptr;
        m_Native = FormHost()->Backend().CreateNativeWindow(params);
        m_Native->Show();
        m_Native->Present(m_Frame, {{0, 0, width, height}});
    }
    ~THintWindow() { m_Native->Hide(); }
    THintWindow(const THintWindow&) = delete;
    THintWindow& operator=(const THintWindow&) = delete;

    TNativeWindow* Native() const { return m_Native.get(); }

private:
    TPixelBuffer m_Frame;
    std::unique_ptr<TNativeWindow> m_Native;
};

struct THintState {
    TTimer* Timer = nullptr;             // the controller's, while there is one
    TControl* Control = nullptr;         // whose hint is pending or shown
    TControl* Last = nullptr;            // the control the pointer was last over
    TForm* Form = nullptr;
    TPoint Screen;                       // the pointer when it came to rest
    bool Cancelled = false;              // until the pointer moves to another control
    std::unique_ptr<THintWindow> Window;
    std::string Text;
    std::int64_t ShownSince = 0;         // when the window showed
    bool Active = false;                 // a hint has shown: the next one takes the short pause
    std::int64_t OffSince = -1;          // when the pointer went off every control with a hint
    TPoint EventPointer;                 // the pointer as the last move reported it (screen)
    TPoint CursorAtEvent;                // the backend's pointer position at that move
};

THintState& State()
{
    static THintState state;
    return state;
}

void HideWindow()
{
    THintState& s = State();
    s.Window.reset();
    s.Text.clear();
}

void TimerFired();

// Watches the input of one host for hints: it owns the timer of the pauses,
// and with it goes every hint of that host.
class THintController final : public TComponent, public TInputObserver {
public:
    explicit THintController(TComponent* owner) : TComponent(owner), m_Host(FormHost())
    {
        State() = THintState{};
        auto* timer = new TTimer(this);
        timer->SetEnabled(false);
        timer->OnTimer = [](TObject*) { TimerFired(); };
        State().Timer = timer;
        m_Host->AddObserver(this);
    }
    ~THintController() override
    {
        m_Host->RemoveObserver(this);
        State() = THintState{};
        if (s_Current == this)
            s_Current = nullptr;
    }
    const char* ClassName() const override { return "THintController"; }

    // A press or a key takes the hint away; a move without the mouse captured
    // may bring one.
    void EventHandled(const TNativeEvent& e, TForm* form) override;
    // A hint pending or shown for a control that leaves goes too.
    void ControlGone(const TControl* control) override;

    static inline THintController* s_Current = nullptr;

private:
    TFormHost* m_Host;
};

TTimer& Timer() { return *State().Timer; }

void Start(int ms)
{
    TTimer& t = Timer();
    t.SetEnabled(false);
    t.SetInterval(static_cast<unsigned>(ms));
    t.SetEnabled(true);
}

// Whether the pointer is still over the control. Leaving all our windows
// reports no event, so the hint asks the backend where the pointer is. That
// answer may lag behind the moves the windows report (SDL keeps the global
// position from the last raw input and misses a warped pointer): while it has
// not changed since the last move, the move's own position is the newer one.
bool PointerOn(const TControl* control)
{
    const THintState& s = State();
    const TPoint now = FormHost()->Backend().CursorPos();
    const TPoint p = now == s.CursorAtEvent ? s.EventPointer : now;
    const TPoint origin = control->ClientToScreen({0, 0});
    return TRect::FromBounds(origin.X, origin.Y, control->Width(), control->Height()).Contains(p.X, p.Y);
}

// The pointer is off every control with a hint from now, unless it was already.
void PointerOff()
{
    THintState& s = State();
    if (s.OffSince < 0)
        s.OffSince = FormHost()->Backend().NowMs();
}

void TimerFired()
{
    THintState& s = State();
    Timer().SetEnabled(false);
    if (s.Window) {
        const std::int64_t shown = FormHost()->Backend().NowMs() - s.ShownSince;
        const bool on = s.Control && PointerOn(s.Control);
        if (shown < Hints::HintHidePauseMs && on) {
            Start(kPollMs);
            return;
        }
        if (!on)
            PointerOff();
        HideWindow();
        s.Cancelled = true;
        s.Control = nullptr;
        return;
    }
    if (!s.Control)
        return;
    // The pointer may have left every window, or the control gone from view,
    // during the pause, with no event to say so.
    if (!s.Control->Showing() || !PointerOn(s.Control)) {
        s.Control = nullptr;
        PointerOff();
        return;
    }
    s.Text = s.Control->Hint();
    s.Window = std::make_unique<THintWindow>(s.Text, s.Screen, s.Form);
    s.ShownSince = FormHost()->Backend().NowMs();
    s.Active = true;
    Start(kPollMs);
}

// The pointer moved to x, y of a top-level form's client area.
void MouseMoved(TForm* form, int x, int y)
{
    THintState& s = State();
    s.EventPointer = form->ClientToScreen({x, y});
    s.CursorAtEvent = FormHost()->Backend().CursorPos();
    TControl* control = HintControlAt(form, x, y);
    // Moves inside the control change nothing: the pause runs from entering it.
    if (control == s.Control || (s.Cancelled && control == s.Last))
        return;
    HideWindow();
    s.Cancelled = false;
    s.Control = nullptr;
    s.Last = control;
    if (Timer().Enabled())
        Timer().SetEnabled(false);
    if (!control || control->Hint().empty() || !control->HintShown()) {
        PointerOff();
        return;
    }
    // Once a hint has shown, the next control's comes after the short pause,
    // unless the pointer was off every control with a hint for longer than
    // the hide pause.
    const std::int64_t now = FormHost()->Backend().NowMs();
    if (s.OffSince >= 0 && now - s.OffSince > Hints::HintHidePauseMs)
        s.Active = false;
    s.OffSince = -1;
    s.Control = control;
    s.Form = form;
    s.Screen = s.EventPointer;
    Start(s.Active ? Hints::HintShortPauseMs : Hints::HintPauseMs);
}

// A press or a key: the hint goes, and none shows until the pointer moves on.
void Cancel()
{
    THintState& s = State();
    if (!s.Control && !s.Window)
        return;
    HideWindow();
    s.Cancelled = true;
    s.Control = nullptr;
    if (s.Timer)
        s.Timer->SetEnabled(false);
}

void THintController::EventHandled(const TNativeEvent& e, TForm* form)
{
    using K = TNativeEvent::Kind;
    if (!form)
        return;
    if (e.Type == K::MouseDown || e.Type == K::KeyDown)
        Cancel();
    else if (e.Type == K::MouseMove && !form->CaptureControl())
        MouseMoved(form, e.X, e.Y);
}

// Whether a control is the one that left or inside it.
bool Within(const TControl* control, const TControl* gone)
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c == gone)
            return true;
    return false;
}

void THintController::ControlGone(const TControl* control)
{
    THintState& s = State();
    if (Within(s.Last, control))
        s.Last = nullptr;
    if (!Within(s.Control, control) && control != s.Form)
        return;
    HideWindow();
    s.Control = nullptr;
    s.Form = nullptr;
    if (s.Timer)
        s.Timer->SetEnabled(false);
}

} // namespace

namespace Hints {

void Install(TComponent& owner)
{
    if (FormHost() && !THintController::s_Current)
        THintController::s_Current = new THintController(&owner);
}

TNativeWindow* Window() { return State().Window ? State().Window->Native() : nullptr; }

const std::string& Text() { return State().Text; }

} // namespace Hints
