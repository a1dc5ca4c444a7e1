/*
 * Keeps each timer's due time and its registration with the application's host, whose clock it
 * counts by. A timer made before the host exists waits in a list until AdoptWaitingTimers
 * registers it and starts its interval. Setting Enabled or Interval to a new value starts a full
 * interval; setting the same value leaves the due time alone.
 */
#include "platform/vcl/Timer.h"

#include <algorithm>
#include <vector>

#include "platform/vcl/FormHost.h"
#include "platform/vcl/FormRegistry.h"

namespace {
// Timers made while there is no application object; the next one adopts them.
std::vector<TTimer*>& WaitingTimers()
{
    static std::vector<TTimer*> waiting;
    return waiting;
}
} // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    if (TFormHost* host = FormHost())
        host->RegisterTimer(this);
    else
        WaitingTimers().push_back(this);
    Restart();
}

TTimer::~TTimer()
{
    // A timer may die before it was adopted; left in the list, it would later be registered as a
    // dangling pointer.
    auto& waiting = WaitingTimers();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    if (TFormHost* host = FormHost())
        host->UnregisterTimer(this);
}

// The host must already exist, as it is used here without a test.
void TTimer::AdoptWaitingTimers()
{
    std::vector<TTimer*> waiting;
    waiting.swap(WaitingTimers());
    for (TTimer* t : waiting) {
        FormHost()->RegisterTimer(t);
        t->Restart();
    }
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Restart();
}

void TTimer::SetInterval(unsigned interval)
{
    if (interval == m_Interval)
        return;
    m_Interval = interval;
    Restart();
}

void TTimer::Restart()
{
    // Without a host there is no clock, so the due time waits for the adoption.
    if (TFormHost* host = FormHost())
        m_Due = host->Now() + m_Interval;
}

void TTimer::Fire(std::int64_t now)
{
    // The next tick counts from now: a late timer fires once, not repeatedly.
    m_Due = now + m_Interval;
    // The due time is set before the handler runs, so a handler that changes the interval has the
    // last word.
    if (OnTimer)
        FormHost()->RunHandler([&] { OnTimer(this); }, this);
}

// --- Form descriptions -------------------------------------------------------------

void RegisterTimerClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormClass<TTimer>(
        "TTimer", "TComponent",
        {
            {"Enabled", BoolProperty(&TTimer::SetEnabled)},
            {"Interval", [](Ctx& ctx, TTimer& x, const Prop& p) { x.SetInterval(static_cast<unsigned>(IntValue(ctx, p))); }},
            {"OnTimer", EventProperty(&TTimer::OnTimer)},
        });
}
