#pragma once
// The application object: the backend, the top-level forms, the timers and the
// message loop that runs them (Application.cpp).
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Backend.h"
#include "platform/vcl/Classes.h"

class TForm;
class TTimer;
class TSoundSink;

// Its constructor makes it the one Application, hands the program's sounds to
// the backend and installs the form reader as the forms' loader.
class TApplication : public TComponent {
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
        if (!m_MainForm)
            m_MainForm = reference;
        reference->AfterConstruction();
    }
    // Shows the main form and runs the message loop until the program ends.
    void Run();
    // Handles every pending event, due timer and paint without waiting.
    void ProcessMessages();
    // Waits for one event or timer (or returns at once when one is pending)
    // and handles it.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return m_Terminated; }
    TForm* MainForm() const { return m_MainForm; }

    // Shows an error in the application's message box.
    void ShowException(const std::exception& error);
    // The information message box: modal, with one OK button.
    void MessageBox(const std::string& text, const std::string& caption);
    // Runs a handler; an exception that leaves it is shown, and the program goes on.
    // While a handler runs, released forms wait: a nested loop (a message box, a
    // handler's ProcessMessages) must not free a form whose handler is still on
    // the stack.
    template <class F>
    void SafeCall(F&& f)
    {
        struct TDepth {
            int& Depth;
            explicit TDepth(int& d) : Depth(d) { ++Depth; }
            ~TDepth() { --Depth; }
            TDepth(const TDepth&) = delete;
            TDepth& operator=(const TDepth&) = delete;
        } depth(m_HandlerDepth);
        try {
            f();
        } catch (const std::exception& e) {
            ShowException(e);
        }
    }

    TBackend& Backend() { return *m_Backend; }
    std::int64_t Now() { return m_Backend->NowMs(); }

    // Bookkeeping of forms and timers.
    void RegisterTopLevel(TForm* form);
    void UnregisterTopLevel(TForm* form);
    void RegisterTimer(TTimer* timer);
    void UnregisterTimer(TTimer* timer);
    void DeferRelease(TForm* form);
    void FormFreed(TForm* form);
    const std::vector<TForm*>& TopLevelForms() const { return m_TopLevel; }
    // Text of the message boxes shown while the backend is not interactive.
    const std::vector<std::string>& ShownMessages() const { return m_ShownMessages; }
    void ClearShownMessages() { m_ShownMessages.clear(); }

private:
    void Dispatch(const TNativeEvent& original);
    std::int64_t NextTimerDue() const;
    void FireDueTimers();
    void FlushReleases();
    void PaintAll();

    std::unique_ptr<TBackend> m_Backend;
    // Passes the sounds of sndPlaySoundA to the backend's audio.
    std::unique_ptr<TSoundSink> m_SoundSink;
    TForm* m_MainForm = nullptr;
    bool m_Terminated = false;
    std::vector<TForm*> m_TopLevel;
    std::vector<TTimer*> m_Timers;
    std::vector<TForm*> m_Releases;
    int m_HandlerDepth = 0; // handlers running now (SafeCall)
    std::vector<std::string> m_ShownMessages;
    int m_ModalDepth = 0;
    TForm* m_ModalForm = nullptr;
};

extern TApplication* Application;
