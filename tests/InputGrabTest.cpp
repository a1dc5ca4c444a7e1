// The application's input road: the top grab sees each event first and may
// take it; what it leaves goes to the form of its window; observers see every
// event after, with the form that handled it.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/InputGrab.h"
#include "tests/ToolkitTestSupport.h"

namespace {

using K = TNativeEvent::Kind;

// Records what it is asked, in one log shared by the test's grabs and observers.
class TRecordingGrab final : public TInputGrab {
public:
    TRecordingGrab(std::vector<std::string>& log, std::string name, bool takes)
        : m_Log(log), m_Name(std::move(name)), m_Takes(takes)
    {
    }
    bool HandleEvent(const TNativeEvent&) override
    {
        m_Log.push_back(m_Name);
        if (OnEvent)
            OnEvent();
        return m_Takes;
    }
    std::function<void()> OnEvent;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
    bool m_Takes;
};

class TRecordingObserver final : public TInputObserver {
public:
    TRecordingObserver(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void EventHandled(const TNativeEvent&, TForm* form) override
    {
        m_Log.push_back(m_Name + (form ? " saw the form" : " saw no form"));
        if (OnEvent)
            OnEvent();
    }
    std::function<void()> OnEvent;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class InputGrabTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Target = AddPanel(10, 10, 100, 50);
        Target->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("form"); };
    }
    // What the press was handed to, in order; the release is left out.
    std::vector<std::string> PressOnTarget()
    {
        Log.clear();
        Press(20, 20);
        const std::vector<std::string> pressed = Log;
        Release(20, 20);
        return pressed;
    }

    std::vector<std::string> Log;
    TPanel* Target = nullptr;
};

TEST_F(InputGrabTest, TheTopGrabComesFirstAndObserversLast)
{
    TRecordingObserver watcher(Log, "observer");
    App->AddObserver(&watcher);
    TRecordingGrab lower(Log, "lower grab", true);
    TRecordingGrab leaving(Log, "top grab", false);
    TRecordingGrab taking(Log, "top grab", true);
    // A grab that fails while it handles the event keeps it, as if it had
    // taken it: the form under it sees nothing the grab was about.
    TRecordingGrab failing(Log, "top grab", false);
    failing.OnEvent = [] { throw std::runtime_error("the grab failed"); };

    struct Case {
        const char* Name;
        std::vector<TInputGrab*> Grabs;
        std::vector<std::string> Expected;
    } cases[] = {
        {"no grab", {}, {"form", "observer saw the form"}},
        {"a grab that leaves the event", {&leaving}, {"top grab", "form", "observer saw the form"}},
        {"a grab that takes it", {&taking}, {"top grab", "observer saw no form"}},
        {"only the top grab is asked", {&lower, &leaving}, {"top grab", "form", "observer saw the form"}},
        {"a grab that fails keeps it", {&failing}, {"top grab", "observer saw no form"}},
    };
    for (const Case& c : cases) {
        for (TInputGrab* g : c.Grabs)
            App->PushGrab(g);
        EXPECT_EQ(PressOnTarget(), c.Expected) << c.Name;
        for (TInputGrab* g : c.Grabs)
            App->RemoveGrab(g);
    }
    EXPECT_EQ(App->ShownMessages(), std::vector<std::string>(2, "the grab failed"))
        << "the failures at the press and at the release are shown";
    App->RemoveObserver(&watcher);
    EXPECT_EQ(PressOnTarget(), std::vector<std::string>{"form"}) << "a removed observer sees nothing";
}

TEST_F(InputGrabTest, GrabsAndObserversMayGoWhileAnEventIsHandled)
{
    TRecordingObserver first(Log, "first");
    TRecordingObserver second(Log, "second");
    TRecordingGrab grab(Log, "grab", false);
    // The grab lets go while it handles the event; the first observer sends
    // the second away before its turn.
    grab.OnEvent = [&] { App->RemoveGrab(&grab); };
    first.OnEvent = [&] { App->RemoveObserver(&second); };
    App->PushGrab(&grab);
    App->AddObserver(&first);
    App->AddObserver(&second);
    EXPECT_EQ(PressOnTarget(), (std::vector<std::string>{"grab", "form", "first saw the form"}));
    EXPECT_EQ(PressOnTarget(), (std::vector<std::string>{"form", "first saw the form"})) << "the grab is gone";

    // A form freed by its own handler is not handed to the observers.
    auto* doomed = new TForm(App.get());
    doomed->SetBounds(0, 0, 50, 50);
    doomed->AfterConstruction();
    doomed->Show();
    doomed->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { delete doomed; };
    Log.clear();
    TNativeEvent key;
    key.Type = K::KeyDown;
    key.Window = doomed->NativeWindow();
    Backend->Push(key);
    App->ProcessMessages();
    EXPECT_EQ(Log, std::vector<std::string>{"first saw no form"});
    App->RemoveObserver(&first);
}

} // namespace
