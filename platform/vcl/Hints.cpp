#include "platform/vcl/Hints.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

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
        const TSize area = Application->Backend().ScreenSize();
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
        m_Native = Application->Backend().CreateNativeWindow(params);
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
    std::unique_ptr<TTimer> Timer;       // of the application object alive now
    TControl* Control = nullptr;         // whose hint is pending or shown
    TControl* Last = nullptr;            // the control the pointer was last over
    TForm* Form = nullptr;
    TPoint Screen;                       // the pointer when it came to rest
    bool Cancelled = false;              // until the pointer moves to another control
    std::unique_ptr<THintWindow> Window;
    std::string Text;
    std::int64_t ShownSince = 0;         // when the window showed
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

// The state's timer, made again for each application object.
TTimer& Timer()
{
    THintState& s = State();
    if (!s.Timer) {
        s.Timer = std::make_unique<TTimer>(nullptr);
        s.Timer->SetEnabled(false);
        s.Timer->OnTimer = [](TObject*) { TimerFired(); };
    }
    return *s.Timer;
}

void Start(int ms)
{
    TTimer& t = Timer();
    t.SetEnabled(false);
    t.SetInterval(static_cast<unsigned>(ms));
    t.SetEnabled(true);
}

// Whether the pointer is still over the control: leaving all our windows
// reports no event, so the shown hint looks at the pointer itself.
bool PointerOn(const TControl* control)
{
    const TPoint p = Application->Backend().CursorPos();
    const TPoint origin = control->ClientToScreen({0, 0});
    return TRect::FromBounds(origin.X, origin.Y, control->Width(), control->Height()).Contains(p.X, p.Y);
}

void TimerFired()
{
    THintState& s = State();
    Timer().SetEnabled(false);
    if (s.Window) {
        const std::int64_t shown = Application->Backend().NowMs() - s.ShownSince;
        if (shown < Hints::HintHidePauseMs && s.Control && PointerOn(s.Control)) {
            Start(kPollMs);
            return;
        }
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
        return;
    }
    s.Text = s.Control->Hint();
    s.Window = std::make_unique<THintWindow>(s.Text, s.Screen, s.Form);
    s.ShownSince = Application->Backend().NowMs();
    Start(kPollMs);
}

} // namespace

namespace Hints {

void MouseMoved(TForm* form, int x, int y)
{
    if (!Application)
        return;
    THintState& s = State();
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
    if (!control || control->Hint().empty() || !control->HintShown())
        return;
    s.Control = control;
    s.Form = form;
    s.Screen = form->ClientToScreen({x, y});
    Start(HintPauseMs);
}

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

void ControlGone(const TControl* control)
{
    THintState& s = State();
    if (control == s.Last)
        s.Last = nullptr;
    if (control != s.Control && control != s.Form)
        return;
    HideWindow();
    s.Control = nullptr;
    s.Form = nullptr;
    if (s.Timer)
        s.Timer->SetEnabled(false);
}

void ApplicationGone()
{
    State() = THintState{};
}

TNativeWindow* Window() { return State().Window ? State().Window->Native() : nullptr; }

const std::string& Text() { return State().Text; }

} // namespace Hints
