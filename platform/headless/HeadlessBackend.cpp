#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

namespace {

// Tells the backend when a window goes, so the test's list stays true.
class TrackedWindow : public THeadlessWindow {
public:
    TrackedWindow(const TWindowParams& p, THeadlessBackend* owner) : THeadlessWindow(p), m_Owner(owner) {}
    ~TrackedWindow() override { m_Owner->WindowGone(this); }
    void SetModalOwner(TNativeWindow* owner) override
    {
        THeadlessWindow::SetModalOwner(owner);
        m_Owner->ModalBoxMade(owner);
    }

private:
    THeadlessBackend* m_Owner;
};

} // namespace

void THeadlessWindow::Present(const TPixelBuffer& frame, const std::vector<TRect>& rects)
{
    if (Screen.Width() != frame.Width() || Screen.Height() != frame.Height())
        Screen.Resize(frame.Width(), frame.Height(), 0);
    LastPresented = rects;
    ++Presents;
    for (const TRect& r0 : rects) {
        TRect r = r0.Intersect({0, 0, frame.Width(), frame.Height()});
        PresentedPixels += static_cast<long long>(r.Width()) * r.Height();
        if (r.IsEmpty())
            continue;
        if (r.Width() == frame.Width()) {
            // Whole rows lie end to end: one copy.
            std::copy(frame.Row(r.Top), frame.Row(r.Top) + static_cast<size_t>(r.Width()) * r.Height(),
                      Screen.Row(r.Top));
            continue;
        }
        for (int y = r.Top; y < r.Bottom; ++y)
            std::copy(frame.Row(y) + r.Left, frame.Row(y) + r.Right, Screen.Row(y) + r.Left);
    }
}

std::unique_ptr<TNativeWindow> THeadlessBackend::CreateNativeWindow(const TWindowParams& params)
{
    auto w = std::make_unique<TrackedWindow>(params, this);
    m_Windows.push_back(w.get());
    return w;
}

void THeadlessBackend::WindowGone(THeadlessWindow* w)
{
    m_Windows.erase(std::remove(m_Windows.begin(), m_Windows.end(), w), m_Windows.end());
}

bool THeadlessBackend::WaitEvent(TNativeEvent& event, std::int64_t deadlineMs)
{
    if (TakePending(event)) {
        if (CursorFollowsEvents && (event.Type == TNativeEvent::Kind::MouseMove ||
                                    event.Type == TNativeEvent::Kind::MouseDown ||
                                    event.Type == TNativeEvent::Kind::MouseUp)) {
            // Events are in the window's client coordinates; the pointer is on
            // the screen. A queued event may name a window that is gone.
            auto live = std::find(m_Windows.begin(), m_Windows.end(), event.Window);
            const TRect b = live != m_Windows.end() ? (*live)->Bounds() : TRect{};
            m_Cursor = {b.Left + event.X, b.Top + event.Y};
        }
        if (event.Type == TNativeEvent::Kind::MouseDown && event.Clicks == 0)
            event.Clicks = m_Clicks.Press(event.Window, event.Button, event.X, event.Y, m_Now);
        return true;
    }
    // Nothing scripted: the wait ends at its deadline, which the test's clock
    // decides; a wait without a deadline would never end, so it ends at once.
    if (deadlineMs > m_Now)
        m_Now = deadlineMs;
    return false;
}

void THeadlessBackend::PlayWave(const std::uint8_t*, std::size_t size) { PlayedSounds.push_back(size); }

void THeadlessBackend::ModalBoxMade(TNativeWindow* owner)
{
    ModalBoxOwners.push_back(owner);
    // The box before may have closed by a key before its answer came.
    m_TurnsLeft = -1;
}

void THeadlessBackend::MessageBoxTurn(TNativeWindow* box, TPoint okButton)
{
    ++ModalTurns;
    if (m_TurnsLeft < 0) {
        if (m_Answers.empty())
            return;
        m_TurnsLeft = m_Answers.front();
        m_Answers.pop_front();
    }
    if (m_TurnsLeft > 0) {
        --m_TurnsLeft;
        return;
    }
    m_TurnsLeft = -1;
    TNativeEvent e;
    e.Window = box;
    e.X = okButton.X;
    e.Y = okButton.Y;
    e.Type = TNativeEvent::Kind::MouseDown;
    Queue(e);
    e.Type = TNativeEvent::Kind::MouseUp;
    Queue(e);
}
