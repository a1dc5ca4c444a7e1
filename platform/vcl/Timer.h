#pragma once
// Form timers, run by the application's message loop: the loop waits until the
// next timer falls due and fires it there, on the one GUI thread.
#include <cstdint>

#include "platform/vcl/Classes.h"

// A form timer: fires OnTimer every Interval milliseconds while enabled.
// Enabling restarts the interval; a late timer fires once, not repeatedly.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return m_Interval; }
    void SetInterval(unsigned interval);
    TNotifyEvent OnTimer;

    // The message loop's side.
    std::int64_t Due() const { return m_Due; }
    void Fire(std::int64_t now);
    // A timer made before the application object runs from when the
    // application is made: its interval counts from then.
    static void AdoptWaitingTimers();

private:
    void Restart();

    bool m_Enabled = true;
    unsigned m_Interval = 1000;
    std::int64_t m_Due = 0;
};
