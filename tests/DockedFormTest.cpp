// Docked forms, headless: a form parented to a panel of another form's notebook
// page draws into the host's framebuffer, clipped to that panel, comes and goes
// with the page, takes the mouse that falls on it and keeps its own timers,
// popup menu and life-cycle events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Handlers.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/Menus.h"
#include "tests/NativeEvents.h"

namespace {

// With bsNone the client area starts at the form's Left and Top, so host point (x, y) lies at
// screen (100 + x, 50 + y). PnlDock covers host x 50 to 170 and y 40 to 140, and the pixel and
// mouse positions in the tests are worked out from these numbers.
constexpr const char* kHost = R"(object HostForm: THostForm
  Left = 100
  Top = 50
  ClientWidth = 300
  ClientHeight = 200
  BorderStyle = bsNone
  Color = clWhite
  object Notebook1: TNotebook
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    Align = alClient
    Color = clWhite
    object TPage
      Caption = 'First'
    end
    object TPage
      Caption = 'Second'
      object PnlDock: TPanel
        Left = 50
        Top = 40
        Width = 120
        Height = 100
        BevelOuter = bvNone
        Color = clBlue
      end
    end
  end
end
)";

// Made wider than its dock on purpose: placed at x 10 of a 120-wide panel, the 130-wide form runs
// 20 pixels past the dock's right edge, and Panel1 runs further still. The clipping test depends
// on this overhang.
constexpr const char* kDocked = R"(object DockedForm: TDockedForm
  BorderStyle = bsNone
  ClientWidth = 130
  ClientHeight = 80
  Color = clRed
  Visible = True
  PopupMenu = PopupMenu1
  OnShow = FormShow
  OnHide = FormHide
  OnResize = FormResize
  OnClose = FormClose
  OnDestroy = FormDestroy
  object Panel1: TPanel
    Left = 60
    Top = 10
    Width = 80
    Height = 30
    BevelOuter = bvNone
    Color = clLime
    OnMouseDown = Panel1MouseDown
  end
  object Timer1: TTimer
    Interval = 100
    OnTimer = Timer1Timer
  end
  object PopupMenu1: TPopupMenu
    object Item1: TMenuItem
      Caption = '&Item'
    end
  end
end
)";

class THostForm : public TForm {
public:
    explicit THostForm(TComponent* owner) : TForm(owner)
    {
        // The handler list is empty because the host's text names no events.
        BuildForm(this, *ParseFormText(kHost, "Host.dfm"), "Host.dfm", {});
        Field(Notebook1, "Notebook1");
        Field(PnlDock, "PnlDock");
    }
    const char* ClassName() const override { return "THostForm"; }
    TNotebook* Notebook1 = nullptr;
    TPanel* PnlDock = nullptr;
};

// What the docked form's handlers saw, kept outside it so it outlives the form.
struct Journal {
    int Shows = 0, Hides = 0, Resizes = 0, Closes = 0, Destroys = 0, Ticks = 0;
    std::vector<TPoint> Presses;
};

class TDockedForm : public TForm {
public:
    // The journal is held by reference and written to as late as OnDestroy, so it must outlive the
    // form.
    TDockedForm(TComponent* owner, Journal& journal) : TForm(owner), m_Journal(journal)
    {
        // Each name here has to match the text of an event line in kDocked, which is how a handler
        // is found for it.
        BuildForm(this, *ParseFormText(kDocked, "Docked.dfm"), "Docked.dfm",
                  {
                      {"FormShow", Bind(this, &TDockedForm::FormShow)},
                      {"FormHide", Bind(this, &TDockedForm::FormHide)},
                      {"FormResize", Bind(this, &TDockedForm::FormResize)},
                      {"FormClose", Bind(this, &TDockedForm::FormClose)},
                      {"FormDestroy", Bind(this, &TDockedForm::FormDestroy)},
                      {"Panel1MouseDown", Bind(this, &TDockedForm::Panel1MouseDown)},
                      {"Timer1Timer", Bind(this, &TDockedForm::Timer1Timer)},
                  });
        Field(Panel1, "Panel1");
        Field(PopupMenu1, "PopupMenu1");
    }
    const char* ClassName() const override { return "TDockedForm"; }

    void FormShow(TObject*) { ++m_Journal.Shows; }
    void FormHide(TObject*) { ++m_Journal.Hides; }
    void FormResize(TObject*) { ++m_Journal.Resizes; }
    void FormClose(TObject*, TCloseAction& action)
    {
        ++m_Journal.Closes;
        // caFree makes Close destroy the form instead of only hiding it, which the close test
        // relies on.
        action = TCloseAction::caFree;
    }
    void FormDestroy(TObject*) { ++m_Journal.Destroys; }
    // x and y are relative to Panel1, not to the form or the host.
    void Panel1MouseDown(TObject*, TMouseButton, TShiftState, int x, int y) { m_Journal.Presses.push_back({x, y}); }
    void Timer1Timer(TObject*) { ++m_Journal.Ticks; }

    TPanel* Panel1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;

private:
    Journal& m_Journal;
};

constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF;

class DockedFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plain pointer is taken before the backend is moved into the application, which owns
        // it from then on.
        auto backend = std::make_unique<THeadlessBackend>();
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        App->CreateForm(Host);
        // The dock is on page 1, so starting on page 0 means the form is docked while hidden and
        // no OnShow has been counted when a test begins.
        Host->Notebook1->SetPageIndex(0);
        Host->Show();
        // Created with the application as owner, then docked at (10, 10) of the panel.
        Docked = new TDockedForm(App.get(), Log);
        Docked->AfterConstruction();
        Docked->SetParent(Host->PnlDock);
        // Only the position changes here; the size read from the form text, 130 by 80, is kept.
        Docked->SetBounds(10, 10, Docked->Width(), Docked->Height());
        App->ProcessMessages();
    }
    // Log is declared after App and so would be destroyed before it. Resetting App here lets the
    // docked form's OnDestroy still write to a live journal.
    void TearDown() override { App.reset(); }

    THeadlessWindow* HostWindow() const { return static_cast<THeadlessWindow*>(Host->NativeWindow()); }
    // Takes host client coordinates. The mask drops the top byte, so the result compares directly
    // with the 24-bit colour constants.
    std::uint32_t Pixel(int x, int y) const { return HostWindow()->Screen.Pixel(x, y) & 0xFFFFFF; }
    void Mouse(TNativeEvent::Kind kind, int x, int y, TMouseButton b = TMouseButton::mbLeft)
    {
        // Pushing only queues the event; the handlers have run once ProcessMessages returns.
        // Coordinates are relative to the host's window, even when the target is the docked form.
        Backend->Push(NativeEvents::At(Host->NativeWindow(), NativeEvents::Mouse(kind, x, y, b)));
        App->ProcessMessages();
    }
    void ShowPage(int index)
    {
        Host->Notebook1->SetPageIndex(index);
        App->ProcessMessages();
    }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    THostForm* Host = nullptr;
    // Dangles once the form has closed itself with caFree, so a test must not use it after that.
    TDockedForm* Docked = nullptr;
    Journal Log;
};

} // namespace

TEST_F(DockedFormTest, DrawsIntoTheHostsWindowClippedToItsPanelAndOnlyWithItsPage)
{
    ASSERT_EQ(Backend->Windows().size(), 1u) << "one window: the docked form has none of its own";
    EXPECT_EQ(Docked->NativeWindow(), nullptr);
    // Page 0 is shown: the docked form draws nothing.
    EXPECT_EQ(Pixel(50 + 10 + 5, 40 + 10 + 5), kWhite);

    ShowPage(1);
    // Panel at (50, 40) in the host, form at (10, 10) in the panel.
    EXPECT_EQ(Pixel(60 + 5, 50 + 50), kRed) << "the form's own colour";
    // Panel1 starts at host (120, 60), the form's (60, 50) plus its own (60, 10), so (125, 65) is
    // 5 pixels inside it.
    EXPECT_EQ(Pixel(60 + 65, 50 + 15), kLime) << "its panel, inside the dock";
    EXPECT_EQ(Pixel(52, 42), kBlue) << "the dock beside the form";
    // The form and its panel reach past x 170, where the dock ends.
    EXPECT_EQ(Pixel(169, 65), kLime);
    // x 175 is still within the form, which would reach 190, and within Panel1, so only the dock's
    // edge at 170 can leave the host's white here.
    EXPECT_EQ(Pixel(175, 65), kWhite) << "clipped to the dock";

    ShowPage(0);
    EXPECT_EQ(Pixel(60 + 5, 50 + 50), kWhite) << "gone with its page";
}

TEST_F(DockedFormTest, ShowAndHideFollowThePageAndTheHost)
{
    EXPECT_EQ(Log.Shows, 0) << "docked on a hidden page";
    ShowPage(1);
    EXPECT_EQ(Log.Shows, 1);
    ShowPage(0);
    EXPECT_EQ(Log.Hides, 1);
    ShowPage(1);
    EXPECT_EQ(Log.Shows, 2);
    // No messages are processed between hiding and the check: OnHide and OnShow have to fire
    // within the calls themselves.
    Host->Hide();
    EXPECT_EQ(Log.Hides, 2) << "the host's window hidden";
    Host->Show();
    EXPECT_EQ(Log.Shows, 3);
    // The page and the host stay visible here, so the form's own Hide and Show must count exactly
    // one event each.
    Docked->Hide();
    Docked->Show();
    EXPECT_EQ(Log.Hides, 3);
    EXPECT_EQ(Log.Shows, 4);
}

TEST_F(DockedFormTest, TakesTheMouseThatFallsOnItAndOpensItsPopupMenu)
{
    ShowPage(1);
    // Host point (130, 70) less Panel1's host origin (120, 60) gives the (10, 10) expected below.
    Mouse(TNativeEvent::Kind::MouseDown, 60 + 70, 50 + 20);
    Mouse(TNativeEvent::Kind::MouseUp, 60 + 70, 50 + 20);
    ASSERT_EQ(Log.Presses.size(), 1u);
    EXPECT_EQ(Log.Presses[0].X, 10);
    EXPECT_EQ(Log.Presses[0].Y, 10);

    // A right click anywhere on the docked form opens its menu at the pointer.
    Mouse(TNativeEvent::Kind::MouseDown, 65, 120, TMouseButton::mbRight);
    Mouse(TNativeEvent::Kind::MouseUp, 65, 120, TMouseButton::mbRight);
    ASSERT_TRUE(Docked->PopupMenu1->IsOpen());
    // MenuRect is in screen coordinates, so the host's position (100, 50) is added to the click at
    // (65, 120).
    EXPECT_EQ(Docked->PopupMenu1->MenuRect().Left, 100 + 65);
    EXPECT_EQ(Docked->PopupMenu1->MenuRect().Top, 50 + 120);
    // Closed first, so that the next press meets the host and not an open menu.
    Docked->PopupMenu1->Dismiss();

    // A press on the host beside the docked form is not the docked form's.
    Mouse(TNativeEvent::Kind::MouseDown, 20, 20);
    Mouse(TNativeEvent::Kind::MouseUp, 20, 20);
    EXPECT_EQ(Log.Presses.size(), 1u);
}

TEST_F(DockedFormTest, ScreenPositionsFollowTheHostWhenItMoves)
{
    ShowPage(1);
    auto expectAt = [&](int hostX, int hostY) {
        // The point is Panel1's bottom left corner. With the host at (100, 50) it lies at x 100 +
        // 50 + 10 + 60 = 220 and y 50 + 40 + 10 + 10 + 30 = 140, one term for each level of
        // nesting.
        TPoint p = Docked->Panel1->ClientToScreen({0, 30});
        EXPECT_EQ(p.X, hostX + 50 + 10 + 60);
        EXPECT_EQ(p.Y, hostY + 40 + 10 + 10 + 30);
        TPoint origin = Docked->ClientOrigin();
        EXPECT_EQ(origin.X, hostX + 60);
        EXPECT_EQ(origin.Y, hostY + 50);
    };
    expectAt(100, 50);
    // The move arrives as a window event, as if the user had dragged the host; nothing is told to
    // the docked form directly.
    Backend->Push(NativeEvents::At(Host->NativeWindow(), NativeEvents::Moved(400, 333)));
    App->ProcessMessages();
    expectAt(400, 333);
}

TEST_F(DockedFormTest, KeepsItsTimersResizeAndCloseEvents)
{
    // The timer runs while the page is hidden.
    Backend->Advance(250);
    App->ProcessMessages();
    // 250 ms hold two full intervals of 100, yet one tick is expected: intervals missed between
    // two message runs are not made up.
    EXPECT_EQ(Log.Ticks, 1);
    Backend->Advance(100);
    App->ProcessMessages();
    EXPECT_EQ(Log.Ticks, 2);

    // Docking may already have raised OnResize, so only the difference is checked.
    const int resizes = Log.Resizes;
    Docked->SetHeight(Docked->Height() + 1);
    EXPECT_EQ(Log.Resizes, resizes + 1);

    ShowPage(1);
    Docked->Close();
    App->ProcessMessages();
    EXPECT_EQ(Log.Closes, 1);
    // Counted after messages have been processed; the test does not require the form to be gone
    // when Close returns.
    EXPECT_EQ(Log.Destroys, 1) << "freed after the event";
    EXPECT_EQ(Host->PnlDock->ControlCount(), 0);
    EXPECT_EQ(Pixel(60 + 5, 50 + 50), kBlue) << "the dock shows again where the form was";
    // Ten intervals pass, so a timer that survived its form would show up in the count.
    Backend->Advance(1000);
    App->ProcessMessages();
    EXPECT_EQ(Log.Ticks, 2) << "its timer went with it";
}
