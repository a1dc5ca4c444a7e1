// The ini file class's integer and Boolean rules and the settings unit's routines,
// on both platforms.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysUtils.h"
#include "settings/Ini_U.h"
#include "tests/IniFileSupport.h"

using initest::Exists;
using initest::NewFile;
using initest::ReadFile;
using initest::WriteFile;

namespace {

// Points the settings file into a scratch folder, as if the program ran from there.
class Settings : public ::testing::Test {
protected:
    // The path needs no file behind it: only its text matters, since the settings path is the
    // executable's path with the extension ini. "quillmere" in the scratch folder thus gives
    // m_File.
    void SetUp() override { SetSettingsExecutablePath(m_Dir.File("quillmere")); }
    // An empty path makes the settings unit go back to the running program's own path, so a later
    // test does not inherit a folder that is already deleted.
    void TearDown() override { SetSettingsExecutablePath(""); }

    // Must stay declared before m_File, whose initialiser calls m_Dir.File: members are
    // initialised in the order of their declaration.
    initest::TempDir m_Dir;
    std::string m_File = m_Dir.File("quillmere.ini");
};

// A headless application with one plain form named like the game window.
class Placement : public Settings {
protected:
    void SetUp() override
    {
        Settings::SetUp();
        auto backend = std::make_unique<THeadlessBackend>();
        // Taken before the move below empties the local pointer. The fixture does not own the
        // backend and uses it only to set the screen size while the application lives.
        m_Backend = backend.get();
        m_App = std::make_unique<THeadlessApplication>(std::move(backend));
        // The application is passed as the form's owner, so the fixture never deletes the form
        // itself.
        m_Form = new TForm(m_App.get());
        // The name decides the section that the placement routines read and write, here
        // WindowPos\TetrisWindow.
        m_Form->SetName("TetrisWindow");
        m_Form->AfterConstruction();
    }
    void TearDown() override
    {
        // The application goes while the settings path still points into the scratch folder, so
        // nothing done on its way out can reach another settings file. m_Form and m_Backend must
        // not be used after this.
        m_App.reset();
        Settings::TearDown();
    }

    THeadlessBackend* m_Backend = nullptr;
    std::unique_ptr<TApplication> m_App;
    TForm* m_Form = nullptr;
};

// Puts all four bounds into one text, such as "100,50 300x400", so a single comparison covers them
// and a failure shows them together.
std::string Bounds(const TControl& c)
{
    return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + " " + std::to_string(c.Width()) + "x" +
           std::to_string(c.Height());
}

} // namespace

TEST_F(Settings, IntegerAndBooleanReadsFollowTheClassLibrary)
{
    // Text that is no integer gives the caller's default, which is why the two Boolean columns
    // differ just in the rows where Integer is the default 3. Otherwise any value but zero is
    // true. Hexadecimal may use all 32 bits, so 0xFFFFFFFF reads as -1, while decimal 2147483648
    // is one past the largest int and falls back to 3. Blanks and a pair of quotes around the
    // number do not count.
    struct Case {
        const char* Stored; // null: no such key
        int Integer;        // ReadInteger with default 3
        bool BoolTrue;      // ReadBool with default true
        bool BoolFalse;     // ReadBool with default false
    } cases[] = {
        {"7", 7, true, true},
        {"0x5", 5, true, true},
        {"0X1f", 31, true, true},
        {"0xFFFFFFFF", -1, true, true},
        {"0x0", 0, false, false},
        {"0", 0, false, false},
        {"-12", -12, true, true},
        {"+4", 4, true, true},
        {"  42  ", 42, true, true},
        {"\"8\"", 8, true, true},
        {"abc", 3, true, false},
        {"", 3, true, false},
        {"0x", 3, true, false},
        {"0xg1", 3, true, false},
        {"12abc", 3, true, false},
        {"2147483648", 3, true, false},
        {"0x100000000", 3, true, false},
        {nullptr, 3, true, false},
    };
    // One object serves all cases while the file changes beneath it, so the expectations hold only
    // if each read looks at the file again.
    TIniFile ini(m_File);
    for (const Case& c : cases) {
        // A null Stored leaves the key out, while an empty one writes the line "v=". Both must
        // read as the default.
        WriteFile(m_File, c.Stored ? std::string("[Options]\nv=") + c.Stored + "\n" : "[Options]\n");
        std::string shown = c.Stored ? c.Stored : "(missing)";
        EXPECT_EQ(ini.ReadInteger("Options", "v", 3), c.Integer) << "stored " << shown;
        EXPECT_EQ(ini.ReadBool("Options", "v", true), c.BoolTrue) << "stored " << shown;
        EXPECT_EQ(ini.ReadBool("Options", "v", false), c.BoolFalse) << "stored " << shown;
    }
}

TEST_F(Settings, WritesStoreDecimalTextAndOneOrZero)
{
    TIniFile ini(m_File);
    // Written as a subtraction because 2147483648 does not fit an int, so a plain -2147483648
    // would not have type int.
    ini.WriteInteger("S", "neg", -2147483647 - 1);
    ini.WriteBool("S", "yes", true);
    ini.WriteBool("S", "no", false);
    ini.WriteString("S", "text", "a b");
    EXPECT_EQ(ReadFile(m_File), NewFile("[S]\nneg=-2147483648\nyes=1\nno=0\ntext=a b\n"));
    EXPECT_EQ(ini.ReadString("S", "text", ""), "a b");
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -2147483647 - 1);
}

TEST_F(Settings, ReadStringReturnsValuesLongerThanItsFirstBuffer)
{
    std::string value(100000, 'x');
    WriteFile(m_File, "[S]\nk=" + value + "\n");
    // A value cut off at the length of a buffer would come back shorter than 100000 characters, so
    // comparing the sizes is enough to show it.
    EXPECT_EQ(TIniFile(m_File).ReadString("S", "k", "").size(), value.size());
}

TEST_F(Settings, PathIsTheExecutablesWithTheExtensionIni)
{
    // Folders the user may write, so the file stays beside the executable.
    std::filesystem::create_directory(m_Dir.File("app.d"));
    // Only what follows the last dot of the file name is replaced, so x.tar.gz becomes x.tar.ini.
    // A dot in a folder name, as in app.d, does not count, and neither does one that begins the
    // file name: .hidden has no extension and gets one added.
    struct Case {
        std::string Exe;
        std::string Ini;
    } cases[] = {
        {m_Dir.File("quillmere"), m_Dir.File("quillmere.ini")},
        {m_Dir.File("Program.exe"), m_Dir.File("Program.ini")},
        {m_Dir.File("app.d") + "/quillmere", m_Dir.File("app.d") + "/quillmere.ini"},
        {m_Dir.File("x.tar.gz"), m_Dir.File("x.tar.ini")},
        {m_Dir.File(".hidden"), m_Dir.File(".hidden.ini")},
        {"quillmere", "quillmere.ini"},
    };
    for (const Case& c : cases) {
        SetSettingsExecutablePath(c.Exe);
        EXPECT_EQ(SettingsFilePath(), c.Ini) << "for " << c.Exe;
    }
    // From here on the path comes from the running test binary, as ParamStr0 reports it.
    SetSettingsExecutablePath("");
    std::string exe = ParamStr0();
    ASSERT_FALSE(exe.empty());
#ifdef _WIN32
    // Cuts four characters, and the next assertion proves that they were ".exe". For a shorter
    // name the subtraction wraps round, substr returns the whole name and that assertion fails.
    const std::string stem = exe.substr(0, exe.size() - 4);
    ASSERT_EQ(exe.substr(stem.size()), ".exe");
#else
    const std::string stem = exe; // the test binary has no extension
#endif
    EXPECT_EQ(SettingsFilePath(), stem + ".ini");
}

TEST_F(Settings, OpenSettingsFileOnlyRecordsThePath)
{
    std::unique_ptr<TIniFile> ini;
    ASSERT_TRUE(OpenSettingsFile(ini));
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->FileName(), m_File);
    // Opening must not create the file; that is left to the first write.
    EXPECT_FALSE(Exists(m_File));
}

TEST_F(Settings, FirstRunReadsDefaultsAndTheFirstWriteCreatesTheFile)
{
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 3);
    EXPECT_TRUE(SettingsReadBool("Options", "SlideSound", true));
    EXPECT_FALSE(Exists(m_File)) << "reads create nothing";
    SettingsWriteInteger("Options", "Slide Size", 3);
    EXPECT_EQ(ReadFile(m_File), NewFile("[Options]\nSlide Size=3\n"));
    SettingsWriteBool("Options", "SlideSound", false);
    // The second key joins the section already there, below the first, and no second header is
    // written.
    EXPECT_EQ(ReadFile(m_File), NewFile("[Options]\nSlide Size=3\nSlideSound=0\n"));
}

TEST_F(Settings, OneShotReadsSeeTheFileAsItIsNow)
{
    // The last row shows that key names match whatever their case. Unreadable or empty text gives
    // the defaults 3 and true, and any number but zero, such as 7, is true.
    struct Case {
        const char* Line;
        int Size;
        bool Sound;
    } cases[] = {
        {"Slide Size=0x5\nSlideSound=0", 5, false},
        {"Slide Size=abc\nSlideSound=7", 3, true},
        {"Slide Size=\n", 3, true},
        {"slide size=8\nSLIDESOUND=1", 8, true},
    };
    for (const Case& c : cases) {
        WriteFile(m_File, std::string("[Options]\n") + c.Line + "\n");
        EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), c.Size) << "with " << c.Line;
        EXPECT_EQ(SettingsReadBool("Options", "SlideSound", true), c.Sound) << "with " << c.Line;
    }
}

TEST_F(Settings, WriteToAReadOnlyFileRaisesWithThePathAndReadsGoOn)
{
    WriteFile(m_File, "[Options]\nSlide Size=5\n");
    ASSERT_TRUE(initest::MakeReadOnly(m_File));
    const std::string expected = "Unable to write to " + m_File;
    // The first round goes through the Boolean write, the second through the integer write; both
    // must raise the same message with the full path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                SettingsWriteBool("Options", "SlideSound", true);
            else
                SettingsWriteInteger("Options", "Slide Size", 4);
            ADD_FAILURE() << "expected Exception \"" << expected << "\", got none";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
    // Compared without NewFile: the refused writes must leave the very bytes that WriteFile
    // stored, with LF on both platforms.
    EXPECT_EQ(ReadFile(m_File), "[Options]\nSlide Size=5\n");
    EXPECT_EQ(SettingsReadInteger("Options", "Slide Size", 3), 5);
}

TEST(StripInstanceSuffix, RemovesTheNumericInstanceSuffix)
{
    // The result is not always the name with its end cut off: My_Form2 also loses its underscore
    // and A2B3 its inner digit, yet Form1_2 keeps its 1. A last digit of 0 is no suffix, so Form10
    // stays whole, while Form01 loses its 1. A name that is all suffix becomes empty.
    struct Case {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"TetrisWindow", "TetrisWindow"}, {"TetrisWindow_1", "TetrisWindow"}, {"Form1", "Form"},
        {"Form1_2", "Form1"},             {"Form10", "Form10"},               {"Form01", "Form0"},
        {"My_Form2", "MyForm"},           {"A2B3", "AB"},                     {"9", ""},
        {"_5", ""},                       {"a_b_3", "a_b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripInstanceSuffix(c.Name), c.Expected) << "for " << c.Name;
}

TEST_F(Placement, RestoreKeepsTheFormOnTheScreen)
{
    // The size is limited to the screen first, then the corner is moved so that the form fits:
    // Top=2000 with Height=400 on 1080 lines gives 1080 - 400 = 680, and Width=5000 becomes 1920,
    // which forces Left to 0. A key that is missing or unreadable keeps the form's own value. The
    // extreme values check that nothing overflows: 2147483647 plus a height of 400 would not fit
    // an int.
    struct Case {
        const char* Stored; // lines of section WindowPos\TetrisWindow; null: no file
        bool WithSize;
        int ScreenWidth, ScreenHeight;
        const char* Expected; // Left,Top WidthxHeight
        bool Maximised;
    } cases[] = {
        // The form starts at 100,50 300x400.
        {nullptr, true, 1920, 1080, "100,50 300x400", false},
        {nullptr, true, 200, 300, "0,0 200x300", false},
        {"Left=300\nWidth=5000", true, 1920, 1080, "0,50 1920x400", false},
        {"Top=-40", true, 1920, 1080, "100,0 300x400", false},
        {"Top=2000\nHeight=400", true, 1920, 1080, "100,680 300x400", false},
        {"Top=2000\nLeft=3000\nWidth=500\nHeight=600", true, 1920, 1080, "1420,480 500x600", false},
        {"Top=10\nHeight=5000", true, 1920, 1080, "100,0 300x1080", false},
        {"Top=0x14\nLeft=abc", true, 1920, 1080, "100,20 300x400", false},
        {"Max=1\nTop=5\nLeft=6\nWidth=700\nHeight=500", true, 1920, 1080, "0,0 1920x1080", true},
        {"Top=5\nHeight=-2147483648", true, 1920, 1080, "100,5 300x0", false},
        {"Top=2147483647\nLeft=-2147483648", true, 1920, 1080, "0,680 300x400", false},
        // Without size, Width, Height and Max are not read, and the form's own
        // size keeps its corner on the screen.
        {"Max=1\nTop=2000\nLeft=3000\nWidth=5000\nHeight=5000", false, 1920, 1080, "1620,680 300x400", false},
        {"Top=30\nLeft=40", false, 250, 350, "0,0 300x400", false},
    };
    for (const Case& c : cases) {
        // The maximised case leaves the form filling the screen, so the state goes back to normal
        // before the starting bounds are set.
        m_Form->SetWindowState(TWindowState::wsNormal);
        m_Form->SetBounds(100, 50, 300, 400);
        // Clears the previous case's file for the cases without one; the result is ignored because
        // there may be nothing to remove.
        std::remove(m_File.c_str());
        // Top=999 in another section is a decoy. The case that stores only Left and Width must
        // still end at Top 50, the form's own.
        if (c.Stored)
            WriteFile(m_File, std::string("[Options]\nTop=999\n[WindowPos\\TetrisWindow]\n") + c.Stored + "\n");
        m_Backend->SetScreenSize(c.ScreenWidth, c.ScreenHeight);
        RestoreWindowPlacement(*m_Form, c.WithSize);
        std::string shown = c.Stored ? c.Stored : "(no file)";
        EXPECT_EQ(Bounds(*m_Form), c.Expected) << shown << (c.WithSize ? " with size" : " without size");
        EXPECT_EQ(m_Form->WindowState() == TWindowState::wsMaximized, c.Maximised) << shown;
    }
}

TEST_F(Placement, RestoreMaximisedKeepsTheStoredBoundsToReturnTo)
{
    WriteFile(m_File, "[WindowPos\\TetrisWindow]\nMax=1\nTop=5\nLeft=6\nWidth=700\nHeight=500\n");
    RestoreWindowPlacement(*m_Form, true);
    ASSERT_EQ(m_Form->WindowState(), TWindowState::wsMaximized);
    // Leaving the maximised state brings out the normal bounds, which must be those from the file
    // and not the 100,50 300x400 style of bounds a form had before.
    m_Form->SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(Bounds(*m_Form), "6,5 700x500");
}

TEST_F(Placement, SectionNameDropsTheInstanceSuffix)
{
    m_Form->SetName("TetrisWindow_2");
    WriteFile(m_File, "[WindowPos\\TetrisWindow]\nTop=77\n");
    RestoreWindowPlacement(*m_Form, false);
    // The form is called TetrisWindow_2 but finds its Top in the section of TetrisWindow, so all
    // instances of a form share one placement.
    EXPECT_EQ(m_Form->Top(), 77);
}

TEST_F(Placement, SavingAMaximisedFormWritesMaxThenTheNormalBounds)
{
    m_Form->SetBounds(100, 50, 300, 400);
    m_Form->SetWindowState(TWindowState::wsMaximized);
    ASSERT_EQ(Bounds(*m_Form), "0,0 1920x1080");
    ASSERT_FALSE(m_Form->Visible());

    // The file gets Visible=0 and Max=1, the state before the call, although the call itself
    // leaves the form shown and normal. The bounds written are the normal ones, not the 1920x1080
    // of the maximised form.
    SaveWindowPlacement(*m_Form, true);
    EXPECT_EQ(ReadFile(m_File), NewFile("[WindowPos\\TetrisWindow]\nVisible=0\nMax=1\nTop=50\nLeft=100\nWidth=300\nHeight=400\n"));
    EXPECT_EQ(m_Form->WindowState(), TWindowState::wsNormal);
    EXPECT_TRUE(m_Form->Visible()) << "saving shows the form";

    // Saved again, now shown and normal, without size: values replaced in place.
    m_Form->SetBounds(10, 20, 30, 40);
    // Without size, Width and Height are not written: the file keeps 300 and 400 from the first
    // save although the form is now 30 by 40.
    SaveWindowPlacement(*m_Form, false);
    EXPECT_EQ(ReadFile(m_File), NewFile("[WindowPos\\TetrisWindow]\nVisible=1\nMax=0\nTop=20\nLeft=10\nWidth=300\nHeight=400\n"));
}

TEST_F(Placement, WritingFromMemoryGivesTheSaveValuesAndLeavesTheFormAsItIs)
{
    // Maximised and hidden: the values a save writes, but the form is neither
    // restored nor shown.
    m_Form->SetBounds(100, 50, 300, 400);
    m_Form->SetWindowState(TWindowState::wsMaximized);
    // Unlike SaveWindowPlacement, this has to find the normal bounds while the form stays
    // maximised and hidden.
    WriteWindowPlacement(*m_Form, true);
    EXPECT_EQ(ReadFile(m_File), NewFile("[WindowPos\\TetrisWindow]\nVisible=0\nMax=1\nTop=50\nLeft=100\nWidth=300\nHeight=400\n"));
    EXPECT_EQ(m_Form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(Bounds(*m_Form), "0,0 1920x1080");
    EXPECT_FALSE(m_Form->Visible());

    // Shown and normal, without size: the form's own bounds, replaced in place.
    m_Form->SetWindowState(TWindowState::wsNormal);
    m_Form->Show();
    m_Form->SetBounds(10, 20, 30, 40);
    WriteWindowPlacement(*m_Form, false);
    EXPECT_EQ(ReadFile(m_File), NewFile("[WindowPos\\TetrisWindow]\nVisible=1\nMax=0\nTop=20\nLeft=10\nWidth=300\nHeight=400\n"));
}

TEST_F(Placement, SaveThenRestoreOnASmallerScreen)
{
    m_Form->SetBounds(1500, 900, 400, 300);
    SaveWindowPlacement(*m_Form, true);
    // Moves the form away from the saved bounds, so that the result can only come from the file.
    m_Form->SetBounds(0, 0, 10, 10);
    m_Backend->SetScreenSize(1024, 768);
    RestoreWindowPlacement(*m_Form, true);
    // The size still fits, so only the corner moves: 1024 - 400 = 624 and 768 - 300 = 468.
    EXPECT_EQ(Bounds(*m_Form), "624,468 400x300");
}

TEST_F(Placement, SavingToAReadOnlyFileRaisesBeforeTouchingTheForm)
{
    WriteFile(m_File, "[WindowPos\\TetrisWindow]\nTop=1\n");
    ASSERT_TRUE(initest::MakeReadOnly(m_File));
    m_Form->SetWindowState(TWindowState::wsMaximized);
    try {
        SaveWindowPlacement(*m_Form, true);
        ADD_FAILURE() << "expected Exception, got none";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + m_File);
    }
    // A save that succeeds leaves the form normal, so a form still maximised shows that the
    // exception came before that step.
    EXPECT_EQ(m_Form->WindowState(), TWindowState::wsMaximized) << "the rest of the routine does not run";
    EXPECT_EQ(ReadFile(m_File), "[WindowPos\\TetrisWindow]\nTop=1\n");
}

TEST_F(Placement, SavingWhatAReadOnlyFileHoldsAlreadyRaisesNothing)
{
    // Saved once, then the file made read-only: the same placement saved
    // again, normal or maximised, changes no byte and so raises nothing.
    m_Form->Show();
    for (TWindowState state : {TWindowState::wsNormal, TWindowState::wsMaximized}) {
        // The second round has to change Max from 0 to 1 in the file the first round locked. In
        // the first round there is no file yet, and the failure is ignored.
        initest::MakeWritable(m_File);
        m_Form->SetWindowState(TWindowState::wsNormal);
        m_Form->SetBounds(40, 30, 300, 200);
        m_Form->SetWindowState(state);
        SaveWindowPlacement(*m_Form, true);
        const std::string saved = ReadFile(m_File);
        ASSERT_TRUE(initest::MakeReadOnly(m_File));
        // The save above left the form normal. Without this line the maximised round would try to
        // write Max=0 over Max=1, a real change that the read-only file refuses.
        m_Form->SetWindowState(state);
        EXPECT_NO_THROW(SaveWindowPlacement(*m_Form, true)) << "state " << static_cast<int>(state);
        EXPECT_EQ(ReadFile(m_File), saved);
    }
    initest::MakeWritable(m_File);
}
