#include "platform/vcl/Hints.h"

#include <algorithm>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kPollInterval = 100; // while a hint shows: is the pointer still on its control?
constexpr int kPaddingX = 3;
constexpr int kPaddingY = 1;

// The control whose hint follows the pointer: a component of the application,
// so that it goes with it.
class THintController : public TComponent {
public:
    explicit THintController(TComponent* owner);
    ~THintController() override;
    const char* ClassName() const override { return "THintController"; }

    void PointerMoved(TControl* control);
    void Cancel();
    void ControlDestroyed(TControl* control);
    void RouteEvent(TNativeEvent& e) const;
    const std::string& Text() const { return m_Text; }
    TRect Bounds() const { return m_Native ? m_Bounds : TRect{}; }

private:
    void Tick();
    bool PointerOnControl() const;
    void Show();
    void Hide();

    TTimer* m_Timer;
    TControl* m_Control = nullptr; // the control under the pointer, when it has a hint to show
    TForm* m_Owner = nullptr;      // the top-level form it is drawn in
    std::unique_ptr<TNativeWindow> m_Native;
    TPixelBuffer m_Frame;
    TRect m_Bounds;
    std::string m_Text;
    std::int64_t m_ShownAt = 0;
};

THintController* g_Controller = nullptr;

THintController* Controller()
{
    if (!g_Controller && Application)
        g_Controller = new THintController(Application);
    return g_Controller;
}

THintController::THintController(TComponent* owner) : TComponent(owner), m_Timer(new TTimer(this))
{
    m_Timer->SetEnabled(false);
    m_Timer->OnTimer = [this](TObject*) { Tick(); };
}

THintController::~THintController()
{
    if (g_Controller == this)
        g_Controller = nullptr;
}

void THintController::PointerMoved(TControl* control)
{
    TControl* hinted = control && control->HintShown() && !control->Hint().empty() ? control : nullptr;
    if (hinted == m_Control)
        return;
    Hide();
    m_Control = hinted;
    m_Owner = hinted ? hinted->TopLevelForm() : nullptr;
    m_Timer->SetEnabled(false);
    if (hinted) {
        m_Timer->SetInterval(Hints::HintPause);
        m_Timer->SetEnabled(true);
    }
}

void THintController::Cancel()
{
    // The control stays the one under the pointer, so its hint does not
    // come back until the pointer has been elsewhere.
    Hide();
    m_Timer->SetEnabled(false);
}

void THintController::ControlDestroyed(TControl* control)
{
    if (control != m_Control && control != m_Owner)
        return;
    Cancel();
    m_Control = nullptr;
    m_Owner = nullptr;
}

bool THintController::PointerOnControl() const
{
    if (!m_Control || !m_Owner)
        return false;
    const TRect visible = m_Control->VisibleRectInForm();
    const TPoint origin = m_Owner->ClientOrigin();
    const TPoint p = Application->Backend().CursorPos();
    return visible.Offset(origin.X, origin.Y).Contains(p.X, p.Y);
}

void THintController::Tick()
{
    if (!PointerOnControl()) {
        Cancel();
        m_Control = nullptr;
        return;
    }
    if (!m_Native) {
        Show();
        m_Timer->SetInterval(kPollInterval);
        return;
    }
    if (Application->Now() - m_ShownAt >= Hints::HintHidePause)
        Cancel();
}

// The Windows 95 tooltip: the hint text in the small system font on the info
// background, in a black frame.
void THintController::Show()
{
    if (!m_Owner || !m_Owner->NativeWindow())
        return;
    m_Text = m_Control->Hint();
    TCanvas measure;
    measure.Font = TFont();
    measure.Font.SetColor(clBlack);
    const TSize text = measure.TextExtent(m_Text);
    const int width = text.cx + 2 * (kPaddingX + 1);
    const int height = text.cy + 2 * (kPaddingY + 1);
    const TSize screen = Application->Backend().ScreenSize();
    const TPoint p = Application->Backend().CursorPos();
    const int x = std::max(0, std::min(p.X, screen.cx - width));
    const int y = std::max(0, std::min(p.Y + Hints::HintOffsetY, screen.cy - height));
    m_Bounds = TRect::FromBounds(x, y, width, height);

    m_Frame.Resize(width, height, ColorToPixel(clInfoBk));
    TCanvas canvas(&m_Frame, {0, 0}, {0, 0, width, height});
    canvas.Brush.Color = clBlack;
    canvas.FrameRect({0, 0, width, height});
    canvas.Font = measure.Font;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.TextOut(1 + kPaddingX, 1 + kPaddingY, m_Text);

    TWindowParams params;
    params.Title = "Hint";
    params.Bounds = m_Bounds;
    params.Borderless = true;
    params.Popup = true;
    params.Owner = m_Owner->NativeWindow();
    m_Native = Application->Backend().CreateNativeWindow(params);
    m_Native->Show();
    m_Native->Present(m_Frame, {TRect{0, 0, width, height}});
    m_ShownAt = Application->Now();
}

void THintController::Hide()
{
    if (!m_Native)
        return;
    m_Native->Hide();
    m_Native.reset();
    m_Text.clear();
}

void THintController::RouteEvent(TNativeEvent& e) const
{
    if (!m_Native || e.Window != m_Native.get() || !m_Owner || !m_Owner->NativeWindow())
        return;
    if (e.Type == TNativeEvent::Kind::Expose) {
        m_Native->Present(m_Frame, {TRect{0, 0, m_Frame.Width(), m_Frame.Height()}});
        e.Type = TNativeEvent::Kind::None;
        return;
    }
    // Points are the owner's client coordinates.
    const TPoint origin = m_Owner->ClientOrigin();
    e.X += m_Bounds.Left - origin.X;
    e.Y += m_Bounds.Top - origin.Y;
    e.Window = m_Owner->NativeWindow();
}

} // namespace

namespace Hints {

void PointerMoved(TControl* control)
{
    if (THintController* c = Controller())
        c->PointerMoved(control);
}

void Cancel()
{
    if (g_Controller)
        g_Controller->Cancel();
}

void ControlDestroyed(TControl* control)
{
    if (g_Controller)
        g_Controller->ControlDestroyed(control);
}

void RouteEvent(TNativeEvent& event)
{
    if (g_Controller)
        g_Controller->RouteEvent(event);
}

std::string ShownText() { return g_Controller ? g_Controller->Text() : std::string(); }

TRect ShownBounds() { return g_Controller ? g_Controller->Bounds() : TRect{}; }

} // namespace Hints
