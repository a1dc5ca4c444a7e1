#pragma once
// The backend that tests drive: windows are framebuffers in memory, the clock
// moves only when the test says so, input is scripted, and sounds are
// recorded. Its answers (Answers()) stand in for the person at the screen in
// the application's modal loops (THeadlessApplication installs them).
#include <deque>

#include "platform/vcl/Backend.h"
#include "platform/vcl/ClickSequence.h"
#include "platform/vcl/Display.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ModalPolicy.h"

class THeadlessWindow : public TNativeWindow {
public:
    explicit THeadlessWindow(const TWindowParams& params) : Params(params), m_Bounds(params.Bounds) {}
    void SetBounds(const TRect& r) override { m_Bounds = r; }
    TRect Bounds() const override { return m_Bounds; }
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
    bool Visible() const override { return m_Visible; }
    void SetTitle(const std::string& title) override { Title = title; }
    void SetIcon(const TBitmap& icon, const std::vector<bool>&) override { Icon = icon; }
    void Present(const TPixelBuffer& frame, const std::vector<TRect>& rects) override;
    void SetCursor(TCursor cursor) override { Cursor = cursor; }
    void SetCapture(bool on) override { Captured = on; }
    void BeginSystemMove() override { ++SystemMoves; }
    void Raise() override {}
    void SetModalOwner(TNativeWindow* owner) override { Params.Owner = owner; }

    // Params.Owner is also the owner of a modal box (SetModalOwner).
    TWindowParams Params;
    std::string Title;
    TBitmap Icon;
    // What the screen shows: the framebuffer as last presented, rectangle by rectangle.
    TPixelBuffer Screen;
    std::vector<TRect> LastPresented;
    long long PresentedPixels = 0;
    int Presents = 0;
    TCursor Cursor = TCursor::crDefault;
    bool Captured = false;
    int SystemMoves = 0;

private:
    TRect m_Bounds;
    bool m_Visible = false;
};

class THeadlessBackend : public TDisplay {
public:
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override;
    bool WaitEvent(TNativeEvent& event, std::int64_t deadlineMs) override;
    void PostQuit() override {}
    std::int64_t NowMs() override { return m_Now; }
    TSize ScreenSize() override { return m_Screen; }
    TRect WorkArea() override { return m_WorkArea.IsEmpty() ? TBackend::WorkArea() : m_WorkArea; }
    TPoint CursorPos() override { return m_Cursor; }
    void PlayWave(const std::uint8_t* data, std::size_t size) override;
    void StopSound() override {}

    // --- What a test does ---
    void SetScreenSize(int width, int height) { m_Screen = {width, height}; }
    // The work area; an empty one (the start) is the whole screen.
    void SetWorkArea(const TRect& area) { m_WorkArea = area; }
    // Where CursorPos says the pointer is, in screen coordinates.
    void SetCursorPos(TPoint p) { m_Cursor = p; }
    // Mouse events move the pointer that CursorPos reports, unless this is
    // false: then it lags behind them, as SDL's global position does for a
    // warped pointer, and stays where SetCursorPos put it.
    bool CursorFollowsEvents = true;
    // A press pushed with Clicks = 0 is counted as the platform counts it, by
    // the manual clock at the moment it is handled.
    void Push(const TNativeEvent& event) { Queue(event); }
    // Moves the clock; the next ProcessMessages fires what fell due.
    void Advance(std::int64_t ms) { m_Now += ms; }
    std::vector<THeadlessWindow*> Windows() const { return m_Windows; }
    void WindowGone(THeadlessWindow* w);
    void ModalBoxMade(TNativeWindow* owner);
    // Sizes of the WAVE images played, in order.
    std::vector<std::size_t> PlayedSounds;
    // The answers to the application's modal loops: a message box runs its
    // nested loop only when AnswerMessageBox scripted an answer for it, and a
    // popup menu's loop waits only while scripted input is queued (else the
    // menu stays open to the test's next ProcessMessages).
    TModalPolicy& Answers() { return m_Policy; }
    // Scripts the answer to the next message box: its nested loop runs, and
    // after `turns` turns its OK button is pressed and released. Each turn
    // waits for the next timer, so timers fire and windows repaint meanwhile.
    // Boxes without an answer only record their text.
    void AnswerMessageBox(int turns) { m_Answers.push_back(turns); }
    // Turns run by modal boxes so far.
    int ModalTurns = 0;
    // The owner of each modal box, in the order the boxes were made (null: none).
    std::vector<TNativeWindow*> ModalBoxOwners;

private:
    class TAnswers : public TModalPolicy {
    public:
        explicit TAnswers(THeadlessBackend& backend) : m_Backend(backend) {}
        bool RunsMessageBox() override { return !m_Backend.m_Answers.empty(); }
        void MessageBoxTurn(TNativeWindow* box, TPoint okButton) override { m_Backend.MessageBoxTurn(box, okButton); }
        bool MenuWaits() override { return m_Backend.HasPending(); }

    private:
        THeadlessBackend& m_Backend;
    };
    void MessageBoxTurn(TNativeWindow* box, TPoint okButton);

    TAnswers m_Policy{*this};
    std::int64_t m_Now = 1000;
    TSize m_Screen{1920, 1080};
    TRect m_WorkArea;
    TPoint m_Cursor;
    std::vector<THeadlessWindow*> m_Windows;
    std::deque<int> m_Answers;
    TClickSequence m_Clicks;
    int m_TurnsLeft = -1; // of the box running now; -1 before its first turn
};
