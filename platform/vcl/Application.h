#pragma once
// The application object: the backend, the top-level forms, the timers and the
// message loop that runs them (Application.cpp).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Backend.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/FormHost.h"
#include "platform/vcl/ModalPolicy.h"

class TForm;
class TTimer;
class TSoundSink;
class TInputGrab;
class TInputObserver;

// Its constructor makes it the one Application and the forms' host, hands the
// program's sounds to the backend, installs the form reader as the forms'
// loader and the standard input observers (StandardObservers.h).
class TApplication : public TComponent, public TFormHost {
public:
    explicit TApplication(std::unique_ptr<TBackend> backend);
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    void Initialize() {}
    // Creates a form owned by the application; the first one becomes the main
    // form. The reference is set before the form's creation handler runs.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = new T(this);
        if (!m_MainForm) {
            m_MainForm = reference;
            FitMainWindow();
        }
        reference->AfterConstruction();
    }
    // Shows the main form and runs the message loop until the program ends.
    void Run();
    // Tells the backend the main form's size before its creation handler runs.
    void FitMainWindow();
    // Handles every pending event, due timer and paint without waiting.
    void ProcessMessages();
    // Waits for one event or timer (or returns at once when one is pending)
    // and handles it.
    void HandleMessage();
    void Terminate() override;
    // What the program writes in place of its close when the display goes
    // away under it (TBackend::SetDisplayLost): no display call may be made
    // in it, and the process ends after it.
    void SetOnDisplayLost(std::function<void()> save) { m_Backend->SetDisplayLost(std::move(save)); }
    bool Terminated() const { return m_Terminated; }
    TForm* MainForm() const override { return m_MainForm; }

    // Shows an error in the application's message box.
    void ShowException(const std::exception& error);
    // The information message box: modal, with one OK button.
    void MessageBox(const std::string& text, const std::string& caption);
    // Runs a handler; an exception that leaves it is shown, and the program goes on.
    // While a handler runs, released forms wait: a nested loop (a message box, a
    // handler's ProcessMessages) must not free a form whose handler is still on
    // the stack. `source` is whose handler it is (the form an event came to, a
    // timer, a menu item): a message box raised meanwhile belongs to the window
    // of its top-level form. A handler without one keeps its caller's.
    template <class F>
    void SafeCall(F&& f, TComponent* source = nullptr)
    {
        struct THandlerScope {
            TApplication& App;
            TForm* OuterRaiser;
            THandlerScope(TApplication& app, TComponent* source) : App(app), OuterRaiser(app.m_Raiser)
            {
                ++App.m_HandlerDepth;
                if (source)
                    App.m_Raiser = TopLevelFormOf(source);
            }
            ~THandlerScope()
            {
                --App.m_HandlerDepth;
                App.m_Raiser = OuterRaiser;
            }
            THandlerScope(const THandlerScope&) = delete;
            THandlerScope& operator=(const THandlerScope&) = delete;
        } scope(*this, source);
        try {
            f();
        } catch (const std::exception& e) {
            ShowException(e);
        }
    }
    void RunHandler(const std::function<void()>& handler, TComponent* source = nullptr) override
    {
        SafeCall(handler, source);
    }

    // --- Input: grabs and observers (InputGrab.h) ---
    // Each event goes to the top grab first; one it leaves goes to the form
    // of its window. Every observer sees each event after that. A grab or an
    // observer may come or go while an event is handled.
    void PushGrab(TInputGrab* grab);
    void RemoveGrab(TInputGrab* grab);
    void AddObserver(TInputObserver* observer) override;
    void RemoveObserver(TInputObserver* observer) override;
    // Tells every observer that a control left its form.
    void ControlGone(const TControl* control) override;

    TBackend& Backend() override { return *m_Backend; }
    std::int64_t Now() override { return m_Backend->NowMs(); }

    // Bookkeeping of forms and timers.
    void RegisterTopLevel(TForm* form) override;
    void UnregisterTopLevel(TForm* form) override;
    void RegisterTimer(TTimer* timer) override;
    void UnregisterTimer(TTimer* timer) override;
    void DeferRelease(TForm* form) override;
    void FormFreed(TForm* form) override;
    const std::vector<TForm*>& TopLevelForms() const override { return m_TopLevel; }
    // Who answers the message boxes' and popup menus' nested loops: a
    // person at the screen, unless a policy is installed (null: the person
    // again). The application does not own it.
    void SetModalPolicy(TModalPolicy* policy) { m_ModalPolicy = policy ? policy : &m_ScreenPolicy; }
    TModalPolicy& ModalPolicy() { return *m_ModalPolicy; }
    // Text of the message boxes raised, in order.
    const std::vector<std::string>& ShownMessages() const { return m_ShownMessages; }
    void ClearShownMessages() { m_ShownMessages.clear(); }
    // The keys gone down and not yet up, by the events the loop handed on.
    const std::set<std::uint16_t>& KeysDown() const { return m_KeysDown; }

private:
    // The form whose window a component is part of: the top of the parents of
    // the control (a docked form's too) that it is or that owns it.
    static TForm* TopLevelFormOf(TComponent* component);
    void Dispatch(const TNativeEvent& original);
    std::int64_t NextTimerDue() const;
    void FireDueTimers();
    void FlushReleases();
    void PaintAll();
    // What every turn of a loop ends with: due timers, releases, paint.
    void RunDueWork();
    // The loop's turn without input, for the nested loops of a message box
    // and of the system (TBackend::SetLoopTurn): due timers, releases, paint.
    std::int64_t LoopTurn();

    std::unique_ptr<TBackend> m_Backend;
    // Passes the sounds of sndPlaySoundA to the backend's audio.
    std::unique_ptr<TSoundSink> m_SoundSink;
    TForm* m_MainForm = nullptr;
    bool m_Terminated = false;
    std::vector<TForm*> m_TopLevel;
    std::vector<TTimer*> m_Timers;
    std::vector<TForm*> m_Releases;
    int m_HandlerDepth = 0; // handlers running now (SafeCall)
    TForm* m_Raiser = nullptr; // top-level form of the handler running now (SafeCall's source)
    std::vector<std::string> m_ShownMessages;
    TModalPolicy m_ScreenPolicy;
    TModalPolicy* m_ModalPolicy = &m_ScreenPolicy;
    int m_ModalDepth = 0;
    std::vector<TInputGrab*> m_Grabs;         // the top one last
    std::vector<TInputObserver*> m_Observers;
    std::set<std::uint16_t> m_KeysDown;
};

extern TApplication* Application;
