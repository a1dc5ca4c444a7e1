// The application object: the message loop with its timers, the top-level
// forms, deferred releases and the exception box.
#include "platform/vcl/Application.h"

#include <algorithm>

#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWindows.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/InputGrab.h"
#include "platform/vcl/StandardObservers.h"
#include "platform/vcl/Timer.h"
#include "platform/win32/MMSystem.h"

TApplication* Application = nullptr;

namespace {

// The reference is only valid while the backend lives. TApplication declares m_Backend before
// m_SoundSink, so the sink is made after it and destroyed before it.
class TBackendSoundSink final : public TSoundSink {
public:
    explicit TBackendSoundSink(TBackend& backend) : m_Backend(backend) {}
    void PlayWave(const std::uint8_t* data, std::size_t size) override { m_Backend.PlayWave(data, size); }
    void StopSound() override { m_Backend.StopSound(); }

private:
    TBackend& m_Backend;
};

// Calls `call` for each item of `items` as they are now. A call may add or
// remove items: one removed before its turn is skipped, one added waits for
// the next walk.
template <class T, class F>
void EachStillListed(const std::vector<T*>& items, F call)
{
    // Membership is tested by address in the live list, while the walk itself runs over the copy,
    // so a change to `items` cannot invalidate it.
    const std::vector<T*> now = items;
    for (T* item : now)
        if (std::find(items.begin(), items.end(), item) != items.end())
            call(item);
}

} // namespace

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr), m_Backend(std::move(backend)), m_SoundSink(std::make_unique<TBackendSoundSink>(*m_Backend))
{
    Application = this;
    SetCurrent(this);
    SetSoundSink(m_SoundSink.get());
    RegisterFormWindows();
    TForm::SetLoader(ReadFormResource);
    TTimer::AdoptWaitingTimers();
    InstallStandardObservers(*this);
    m_Backend->SetLoopTurn([this] { return LoopTurn(); });
}

TApplication::~TApplication()
{
    // The turn callback holds `this`, and the save may refer to what is about to be freed, so both
    // go first.
    m_Backend->SetLoopTurn({});
    m_Backend->SetDisplayLost({});
    FlushReleases();
    // Owned forms and components go now, while the backend still exists.
    while (ComponentCount() > 0)
        Free(Components(ComponentCount() - 1));
    // Each global is cleared only if it still points here, so another application made meanwhile
    // keeps its own.
    if (Application == this) {
        UnregisterFormWindows();
        Application = nullptr;
    }
    if (FormHost() == this)
        SetCurrent(nullptr);
    if (CurrentSoundSink() == m_SoundSink.get())
        SetSoundSink(nullptr);
}

void TApplication::FitMainWindow() { Backend().FitMainWindow({m_MainForm->Width(), m_MainForm->Height()}); }

void TApplication::Run()
{
    // A creation handler may have ended the program already; then the form is not shown and the
    // loop does not start.
    if (m_MainForm && !m_Terminated)
        m_MainForm->Show();
    while (!m_Terminated)
        HandleMessage();
}

void TApplication::Terminate()
{
    m_Terminated = true;
    m_Backend->PostQuit();
}

void TApplication::Dispatch(const TNativeEvent& event)
{
    // A quit only asks the main form to close, and the loop goes on if the form stays. Grabs,
    // observers and the key set do not see it.
    if (event.Type == TNativeEvent::Kind::Quit) {
        if (m_MainForm)
            SafeCall([&] { m_MainForm->Close(); });
        else
            Terminate();
        return;
    }
    // Keys are noted before any grab gets the event, so a press that a grab takes still counts as
    // down.
    if (event.Type == TNativeEvent::Kind::KeyDown)
        m_KeysDown.insert(event.Key);
    else if (event.Type == TNativeEvent::Kind::KeyUp)
        m_KeysDown.erase(event.Key);
    // A grab that fails keeps the event, as if it had taken it.
    bool taken = !m_Grabs.empty();
    if (taken) {
        TInputGrab* grab = m_Grabs.back();
        SafeCall([&] { taken = grab->HandleEvent(event); });
    }
    TForm* handled = nullptr;
    if (!taken)
        for (TForm* form : m_TopLevel)
            if (form->NativeWindow() == event.Window) {
                SafeCall([&] { form->HandleEvent(event); }, form);
                // A form freed by its handler is no longer one to tell about.
                if (std::find(m_TopLevel.begin(), m_TopLevel.end(), form) != m_TopLevel.end())
                    handled = form;
                // The handler may have changed m_TopLevel, so the loop must not advance its
                // iterator after the call.
                break;
            }
    EachStillListed(m_Observers, [&](TInputObserver* o) { SafeCall([&] { o->EventHandled(event, handled); }); });
}

void TApplication::HandleMessage()
{
    // Painting comes before the wait, or changes made since the last turn would stay unseen until
    // the next event or timer.
    PaintAll();
    TNativeEvent event;
    if (m_Backend->WaitEvent(event, NextTimerDue()))
        Dispatch(event);
    RunDueWork();
}

void TApplication::ProcessMessages()
{
    TNativeEvent event;
    while (!m_Terminated && m_Backend->WaitEvent(event, m_Backend->NowMs()))
        Dispatch(event);
    RunDueWork();
}

void TApplication::RunDueWork()
{
    // Timers run first because their handlers may release forms or change what is shown; releases
    // come before painting, so a form freed here is not painted first.
    FireDueTimers();
    FlushReleases();
    PaintAll();
}

std::int64_t TApplication::LoopTurn()
{
    RunDueWork();
    return NextTimerDue();
}

std::int64_t TApplication::NextTimerDue() const
{
    // -1 stands for no timer, and the due < 0 test lets the first candidate replace it: timers due
    // at 500 and 300 give 500, then 300.
    std::int64_t due = -1;
    for (const TTimer* t : m_Timers)
        if (t->Enabled() && t->Interval() > 0 && t->OnTimer && (due < 0 || t->Due() < due))
            due = t->Due();
    return due;
}

void TApplication::FireDueTimers()
{
    std::int64_t now = m_Backend->NowMs();
    // A timer may free or create timers while it runs.
    EachStillListed(m_Timers, [&](TTimer* t) {
        // Tested at its own turn, since an earlier timer's handler may have stopped this one. The
        // one `now` serves the whole walk, so a slow handler does not make later timers due.
        if (t->Enabled() && t->Interval() > 0 && t->OnTimer && t->Due() <= now)
            t->Fire(now);
    });
}

void TApplication::FlushReleases()
{
    // Inside a handler the list is kept; the next call with no handler running frees it.
    if (m_HandlerDepth > 0)
        return;
    while (!m_Releases.empty()) {
        TForm* form = m_Releases.back();
        // Taken off before Free, whose destructors may queue further forms or call FormFreed,
        // which edits this same list.
        m_Releases.pop_back();
        Free(form);
    }
}

void TApplication::PaintAll()
{
    // A control whose painting fails is shown like a failed handler, and the
    // other windows still paint.
    std::vector<TForm*> forms = m_TopLevel;
    for (TForm* f : forms)
        SafeCall([&] { f->PaintPending(); });
}

void TApplication::RegisterTopLevel(TForm* form)
{
    if (std::find(m_TopLevel.begin(), m_TopLevel.end(), form) == m_TopLevel.end())
        m_TopLevel.push_back(form);
}

void TApplication::UnregisterTopLevel(TForm* form)
{
    m_TopLevel.erase(std::remove(m_TopLevel.begin(), m_TopLevel.end(), form), m_TopLevel.end());
}

void TApplication::PushGrab(TInputGrab* grab)
{
    // A grab pushed again moves to the top instead of standing twice in the list.
    RemoveGrab(grab);
    m_Grabs.push_back(grab);
}

void TApplication::RemoveGrab(TInputGrab* grab)
{
    m_Grabs.erase(std::remove(m_Grabs.begin(), m_Grabs.end(), grab), m_Grabs.end());
}

void TApplication::AddObserver(TInputObserver* observer)
{
    if (std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
        m_Observers.push_back(observer);
}

void TApplication::RemoveObserver(TInputObserver* observer)
{
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer), m_Observers.end());
}

void TApplication::ControlGone(const TControl* control)
{
    EachStillListed(m_Observers, [&](TInputObserver* o) { o->ControlGone(control); });
}

void TApplication::RegisterTimer(TTimer* timer) { m_Timers.push_back(timer); }

void TApplication::UnregisterTimer(TTimer* timer)
{
    m_Timers.erase(std::remove(m_Timers.begin(), m_Timers.end(), timer), m_Timers.end());
}

void TApplication::DeferRelease(TForm* form)
{
    // A form queued twice would be freed twice.
    if (std::find(m_Releases.begin(), m_Releases.end(), form) == m_Releases.end())
        m_Releases.push_back(form);
}

void TApplication::FormFreed(TForm* form)
{
    UnregisterTopLevel(form);
    // A form freed directly must leave the queue too, or FlushReleases would free it again.
    m_Releases.erase(std::remove(m_Releases.begin(), m_Releases.end(), form), m_Releases.end());
    if (form == m_MainForm) {
        m_MainForm = nullptr;
        m_Terminated = true;
    }
}

void TApplication::ShowException(const std::exception& error) { MessageBox(error.what(), "Error"); }
