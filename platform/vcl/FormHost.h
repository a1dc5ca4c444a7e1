#pragma once
// What forms, timers, hints and the user32 answer need of the object that runs
// them: the backend, the clock, the bookkeeping of top-level forms and timers,
// the handler runner and the input observers. The application object
// (Application.h) is the one host; it stands above everything that uses this.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vcl/Backend.h"

class TComponent;
class TControl;
class TForm;
class TTimer;
class TInputObserver;

class TFormHost {
public:
    virtual TBackend& Backend() = 0;
    virtual std::int64_t Now() = 0;
    virtual TForm* MainForm() const = 0;
    virtual void Terminate() = 0;

    // Runs a handler; an exception that leaves it is shown, and the program
    // goes on. Released forms wait while a handler runs. `source` is whose
    // handler it is: a message box raised meanwhile belongs to its top-level
    // form's window; without one the caller's holds.
    virtual void RunHandler(const std::function<void()>& handler, TComponent* source = nullptr) = 0;

    // Top-level forms: shown ones are registered; a released form goes once
    // no handler runs; a freed form leaves every list.
    virtual void RegisterTopLevel(TForm* form) = 0;
    virtual void UnregisterTopLevel(TForm* form) = 0;
    virtual void DeferRelease(TForm* form) = 0;
    virtual void FormFreed(TForm* form) = 0;
    virtual const std::vector<TForm*>& TopLevelForms() const = 0;

    virtual void RegisterTimer(TTimer* timer) = 0;
    virtual void UnregisterTimer(TTimer* timer) = 0;

    virtual void AddObserver(TInputObserver* observer) = 0;
    virtual void RemoveObserver(TInputObserver* observer) = 0;
    // A control leaves its form (it goes, or its parent changes): every
    // observer hears of it, so none keeps a pointer to it.
    virtual void ControlGone(const TControl* control) = 0;

protected:
    ~TFormHost() = default;
    // The host alive now; the application sets itself while it exists.
    static void SetCurrent(TFormHost* host) { s_Current = host; }

private:
    friend TFormHost* FormHost();
    static inline TFormHost* s_Current = nullptr;
};

// The host alive now, null while there is none.
inline TFormHost* FormHost() { return TFormHost::s_Current; }
