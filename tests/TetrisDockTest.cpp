// The game window docked on the about window's "Tetris" page: its place, the
// keys and accelerators that reach it only while the page is shown, a game
// that runs on behind another page, and the placement saved at close.
#include "tests/AboutTestSupport.h"

#include <cstring>

#include "platform/win32/User.h"
#include "slide/Slide1.h"
#include "tetris/Tetris1.h"
#include "tests/NativeEvents.h"

namespace {

class TetrisDockTest : public AboutWindowTest {
protected:
    void SetUp() override
    {
        std::memset(Glass, 0, sizeof Glass);
        AboutWindowTest::SetUp();
    }
    void ShowPage(int page)
    {
        AboutWindow->Notebook1->SetPageIndex(page);
        App->ProcessMessages();
    }
    void KeyDown(std::uint16_t vk, TShiftState shift = 0)
    {
        Send(NativeEvents::Key(TNativeEvent::Kind::KeyDown, vk, shift));
        App->ProcessMessages();
    }
    // The figure's glass columns in row 1, as "6 7 8 9".
    static std::string TopRow()
    {
        std::string out;
        for (int c = 1; c <= GlassCols; ++c)
            if (GlassCell(Glass, 1, c))
                out.append(out.empty() ? "" : " ").append(std::to_string(c));
        return out;
    }
    void StartWithBar()
    {
        TetrisWindow->FNextKind = 5;
        TetrisWindow->SpeedButton5->Click();
        Backend->Advance(550);
        App->ProcessMessages();
    }
};

} // namespace

TEST_F(TetrisDockTest, TheGameWindowIsDockedAtLeftOneAndDrawsItsGlassOnThePage)
{
    ASSERT_NE(TetrisWindow, nullptr);
    EXPECT_EQ(TetrisWindow->Parent(), AboutWindow->PnlTetrisParent);
    EXPECT_EQ(TetrisWindow->Left(), 1);
    EXPECT_EQ(TetrisWindow->Top(), AboutWindow->PnlTetrisParent->Height() / 2 - 337 / 2);
    EXPECT_EQ(TetrisWindow->Width(), 369);
    EXPECT_EQ(TetrisWindow->Height(), 337);
    ShowPage(PageTetris);
    const TRect r = TetrisWindow->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(r.Left + 80, r.Top + 6)), "000080") << "glass, top-left cell";
    EXPECT_EQ(Hex(ScreenPixel(r.Left + 359, r.Top + 327)), "000080") << "glass, bottom-right cell";
    EXPECT_EQ(Hex(ScreenPixel(r.Left + 40, r.Top + 300)), "E9E9E5") << "the window's colour";
    EXPECT_EQ(Hex(ScreenPixel(r.Left, r.Top + 100)), "808080") << "its gray frame";
}

TEST_F(TetrisDockTest, KeysAndAcceleratorsReachTheGameOnlyWhileItsPageIsShown)
{
    ShowPage(PageTetris);
    KeyDown('S', ssAlt);
    EXPECT_TRUE(TetrisWindow->Timer1->Enabled()) << "Alt+S clicked Start";
    EXPECT_FALSE(TetrisWindow->SpeedButton5->Enabled());
    TetrisWindow->FNextKind = 5;
    Backend->Advance(550);
    App->ProcessMessages();
    ASSERT_EQ(TopRow(), "6 7 8 9");
    KeyDown(VK_LEFT);
    EXPECT_EQ(TopRow(), "5 6 7 8");

    ShowPage(PageSlide);
    KeyDown(VK_LEFT);
    EXPECT_EQ(TopRow(), "5 6 7 8") << "keys on another page do not reach the game";
    KeyDown('P', ssAlt);
    EXPECT_TRUE(TetrisWindow->Timer1->Enabled()) << "nor do its accelerators";

    ShowPage(PageTetris);
    KeyDown('P', ssAlt);
    EXPECT_FALSE(TetrisWindow->Timer1->Enabled()) << "Alt+P paused";
    KeyDown('R', ssAlt);
    EXPECT_EQ(TopRow(), "5 6 7 8") << "Reset is disabled while paused";
    KeyDown('P', ssAlt);
    KeyDown('R', ssAlt);
    EXPECT_EQ(TopRow(), "") << "Alt+R reset";
}

TEST_F(TetrisDockTest, AGameOverBehindAnotherPageWorksTheSame)
{
    ShowPage(PageTetris);
    StartWithBar();
    ShowPage(PageWelcome);
    // The bar lands where it is, in row 1, where the next square comes.
    TetrisWindow->FFalling = false;
    TetrisWindow->FNextKind = 6;
    Backend->Advance(550);
    App->ProcessMessages();
    ASSERT_EQ(App->ShownMessages().size(), 1u);
    EXPECT_EQ(App->ShownMessages()[0], "Glass is full... Game over!");
    EXPECT_EQ(GlassCell(Glass, 1, 9), 0) << "the bar is gone";
    EXPECT_FALSE(TetrisWindow->Timer1->Enabled());
    EXPECT_TRUE(TetrisWindow->SpeedButton5->Enabled());
    // Back on the page, the glass shows what the rules hold.
    ShowPage(PageTetris);
    const TRect r = TetrisWindow->RectInForm();
    EXPECT_EQ(Hex(ScreenPixel(r.Left + 80 + 14 * 8 + 5, r.Top + 6 + 5)), "000080") << "row 1, column 9";
}

// When the display goes away the program writes what its close would have
// written: the same bytes, with nothing drawn and no box.
TEST_F(TetrisDockTest, TheSaveWithoutDisplayWritesWhatTheCloseWrites)
{
    struct TState {
        const char* Name;
        int Page;
        bool Sound;
    };
    const TState states[] = {{"the welcome page, sound on", PageWelcome, true},
                             {"the game's page, sound off", PageTetris, false}};
    const std::string ini = Settings->File("quillmere.ini");
    for (const TState& s : states) {
        SCOPED_TRACE(s.Name);
        Stop();
        std::remove(ini.c_str());
        Start(1920, 1080);
        ShowPage(s.Page);
        SlideWindow->Sound1->SetChecked(s.Sound);
        const std::string before = initest::ReadFile(ini);
        // A repaint is due: the save must not carry it out.
        AboutWindow->Notebook1->Invalidate();
        const int presents = Window()->Presents;
        SaveSettingsWithoutDisplay();
        EXPECT_EQ(Window()->Presents, presents) << "the save drew";
        const std::string saved = initest::ReadFile(ini);

        initest::WriteFile(ini, before);
        AboutWindow->Close();
        App->ProcessMessages();
        ASSERT_TRUE(App->Terminated());
        EXPECT_EQ(saved, initest::ReadFile(ini));
        EXPECT_NE(saved.find(s.Sound ? "SlideSound=1" : "SlideSound=0"), std::string::npos) << saved;
    }
}

TEST_F(TetrisDockTest, ASaveWithoutDisplayThatCannotWriteShowsNoBox)
{
    const std::string ini = Settings->File("quillmere.ini");
    initest::WriteFile(ini, "[Options]\nSlideSound=1\n");
    ASSERT_TRUE(initest::MakeReadOnly(ini));
    SlideWindow->Sound1->SetChecked(false);
    EXPECT_NO_THROW(SaveSettingsWithoutDisplay());
    App->ProcessMessages();
    EXPECT_TRUE(App->ShownMessages().empty()) << App->ShownMessages().front();
    EXPECT_EQ(initest::ReadFile(ini), "[Options]\nSlideSound=1\n");
}

TEST_F(TetrisDockTest, ClosingTheAboutWindowSavesTheGamePlacement)
{
    AboutWindow->Close();
    App->ProcessMessages();
    const std::string ini = initest::ReadFile(Settings->File("quillmere.ini"));
    for (const char* line : {"[WindowPos\\TetrisWindow]", "Left=1", "Width=369", "Height=337"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
    // At the next start docking replaces whatever position was restored.
    Stop();
    initest::WriteFile(Settings->File("quillmere.ini"), "[WindowPos\\TetrisWindow]\nTop=5\nLeft=7\nWidth=100\nHeight=90\n");
    Start(1920, 1080);
    EXPECT_EQ(TetrisWindow->Left(), 1);
    EXPECT_EQ(TetrisWindow->Width(), 369);
}

// A Quit while the game-over box shows closes the about window from inside the
// box's loop; the game window goes once its tick has finished, not under it.
TEST_F(TetrisDockTest, AQuitWhileTheGameOverBoxShowsFreesTheGameAfterItsTick)
{
    ShowPage(PageTetris);
    StartWithBar();
    TetrisWindow->FFalling = false;
    TetrisWindow->FNextKind = 6;
    Backend->AnswerMessageBox(5);
    auto* quitter = new TTimer(App.get());
    quitter->SetInterval(600);
    quitter->OnTimer = [this, quitter](TComponent*) {
        quitter->SetEnabled(false);
        Backend->Push(NativeEvents::Quit());
    };
    quitter->SetEnabled(true);
    Backend->Advance(550);
    App->ProcessMessages();
    EXPECT_EQ(TetrisWindow, nullptr);
}
