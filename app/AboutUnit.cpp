#include "app/AboutUnit.h"

#include "bitset/BitSet_U.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Handlers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/Launch.h"
#include "platform/win32/User.h"
#include "settings/Ini_U.h"
#include "slide/Slide1.h"
#include "sysinfo/AboutUtil_U.h"
#include "sysinfo/CpuUsage_U.h"
#include "tetris/Tetris1.h"

TAboutWindow* AboutWindow = nullptr;

TAboutWindow::TAboutWindow(TComponent* owner) : TForm(owner)
{
    LoadForm("AboutWindow", {
        {"FormCreate", Bind(this, &TAboutWindow::FormCreate)},
        {"FormClose", Bind(this, &TAboutWindow::FormClose)},
        {"FormKeyDown", Bind(this, &TAboutWindow::FormKeyDown)},
        {"CloseButtonClick", Bind(this, &TAboutWindow::CloseButtonClick)},
        {"WindowDragMouseDown", Bind(this, &TAboutWindow::WindowDragMouseDown)},
        {"ChangeNotebookPageClick", Bind(this, &TAboutWindow::ChangeNotebookPageClick)},
        {"Notebook1PageChanged", Bind(this, &TAboutWindow::Notebook1PageChanged)},
        {"ImgDownMouseDown", Bind(this, &TAboutWindow::ImgDownMouseDown)},
        {"ImgDownMouseUp", Bind(this, &TAboutWindow::ImgDownMouseUp)},
        {"ImgHelpClick", Bind(this, &TAboutWindow::ImgHelpClick)},
        {"Notebook2PageChanged", Bind(this, &TAboutWindow::Notebook2PageChanged)},
        {"ChangeHelpPageClick", Bind(this, &TAboutWindow::ChangeHelpPageClick)},
        {"LblHelp0MouseMove", Bind(this, &TAboutWindow::LblHelp0MouseMove)},
        {"ProgmanIconsClick", Bind(this, &TAboutWindow::ProgmanIconsClick)},
        {"Timer2Timer", Bind(this, &TAboutWindow::Timer2Timer)},
        {"Pnl100MouseDown", Bind(this, &TAboutWindow::Pnl100MouseDown)},
        {"FormKeyPress", Bind(this, &TAboutWindow::FormKeyPress)},
        {"FormKeyUp", Bind(this, &TAboutWindow::FormKeyUp)},
    });
    Field(Timer2, "Timer2");
    Field(Panel19, "Panel19");
    Field(ImgClose, "ImgClose");
    Field(ImgHelp, "ImgHelp");
    Field(ImgDown, "ImgDown");
    Field(ImgUp, "ImgUp");
    Field(Img1990, "Img1990");
    Field(ImageAbout, "ImageAbout");
    Field(ImgCPUUsage, "ImgCPUUsage");
    Field(ImgMiscSystem, "ImgMiscSystem");
    Field(ImgCloseA, "ImgCloseA");
    Field(ImgCloseB, "ImgCloseB");
    Field(ImgHelpA, "ImgHelpA");
    Field(ImgHelpB, "ImgHelpB");
    Field(ImgDownA, "ImgDownA");
    Field(ImgDownB, "ImgDownB");
    Field(ImgUpA, "ImgUpA");
    Field(ImgUpB, "ImgUpB");
    Field(Img1990Up, "Img1990Up");
    Field(Img1990Down, "Img1990Down");
    Field(ImageAboutUp, "ImageAboutUp");
    Field(ImageAboutDown, "ImageAboutDown");
    Field(ImgCPUUsageUp, "ImgCPUUsageUp");
    Field(ImgCPUUsageDown, "ImgCPUUsageDown");
    Field(ImgMiscSystemUp, "ImgMiscSystemUp");
    Field(ImgMiscSystemDown, "ImgMiscSystemDown");
    Field(Notebook1, "Notebook1");
    Field(Notebook2, "Notebook2");
    Field(PnlHelpButtons, "PnlHelpButtons");
    Field(CPUUsageMemo, "CPUUsageMemo");
    Field(LblProcessorCount, "LblProcessorCount");
    Field(ListBox1, "ListBox1");
    Field(SystemMemo1, "SystemMemo1");
    Field(ListBox2, "ListBox2");
    Field(ImgBitSet, "ImgBitSet");
    Field(PnlBitSet, "PnlBitSet");
    Field(PnlSlideParent, "PnlSlideParent");
    Field(PnlTetrisParent, "PnlTetrisParent");
}

// --- Creation and close ----------------------------------------------------------

void TAboutWindow::FormCreate(TObject*)
{
    // 1. Centre on the primary screen; each half divided on its own.
    MoveWindow(Handle(), (GetSystemMetrics(SM_CXSCREEN) / 2) - (Width() / 2),
               (GetSystemMetrics(SM_CYSCREEN) / 2) - (Height() / 2), Width(), Height(), FALSE);
    // 2. and 3. The CPU page: an empty memo and the processor count.
    CPUUsageMemo->Lines().Clear();
    LblProcessorCount->SetCaption("There are " + std::to_string(CountProcessors()) + " processors in your system");
    // 4. Help page 0, with its labels' colours set even if it was already shown.
    Notebook2->SetPageIndex(0);
    Notebook2PageChanged(this);
    // 5. Page 0, which overwrites the title that step 4 wrote.
    Notebook1->SetPageIndex(PageWelcome);
    Notebook1PageChanged(this);
    // 6. Raised pictures, copied from the picture store.
    for (const PictureButton& b : PictureButtons())
        b.Button->AssignPicture(b.Raised->Picture());
    // 7. One empty line per processor.
    const int processors = CountProcessors();
    for (int i = 0; i < processors; ++i)
        CPUUsageMemo->Lines().Add("");
    // 8. The version list, which also names the window.
    FillVersionList(ListBox1);
    // 9. The misc system facts.
    FillSystemInfo(SystemMemo1, ListBox2);
    // 10. and 11. The byte editor's pen, then its first drawing.
    ImgBitSet->Canvas().Pen.Width = 4;
    DrawBitSet(255);
    // 12. The first CPU figures, before the timer runs.
    Timer2Timer(this);
    // 13. The slide window, docked in the "Slide" page and centred there by its client size.
    SlideWindow = CreateForm<TSlideWindow>(Application);
    SlideWindow->SetParent(PnlSlideParent);
    SlideWindow->SetTop(PnlSlideParent->Height() / 2 - SlideWindow->ClientHeight() / 2);
    SlideWindow->SetLeft(PnlSlideParent->Width() / 2 - SlideWindow->ClientWidth() / 2);
    // 14. The game window, docked in its page's panel and centred there by its
    // outer size (369 wide in 370: left 1).
    TetrisWindow = CreateForm<TTetrisWindow>(Application);
    TetrisWindow->SetParent(PnlTetrisParent);
    TetrisWindow->SetTop((PnlTetrisParent->Height() / 2) - (TetrisWindow->Height() / 2));
    TetrisWindow->SetLeft((PnlTetrisParent->Width() / 2) - (TetrisWindow->Width() / 2));
}

void TAboutWindow::FormClose(TObject*, TCloseAction& Action)
{
    bool refused = false;
    if (SlideWindow) {
        // 1. The sound switch. A refused write is shown once and the close goes
        // on: a read-only folder must not keep the program open for good.
        try {
            SettingsWriteBool("Options", "SlideSound", SlideWindow->Sound1->Checked());
        } catch (const Exception& e) {
            Application->ShowException(e);
            SlideWindow->SoundWriteReported = true;
            refused = true;
        }
        // 2. Its own close handler stores the switch again and frees it.
        SlideWindow->Close();
    }
    // 3. The game window saves its placement as it closes. A refused write is
    // shown, unless the sound switch's was, and the close goes on.
    if (TetrisWindow) {
        try {
            TetrisWindow->Close();
        } catch (const Exception& e) {
            if (!refused)
                Application->ShowException(e);
        }
    }
    Action = TCloseAction::caFree;
}

void SaveSettingsWithoutDisplay()
{
    if (SlideWindow) {
        try {
            SettingsWriteBool("Options", "SlideSound", SlideWindow->Sound1->Checked());
        } catch (const Exception&) {
        }
    }
    if (TetrisWindow) {
        try {
            WriteWindowPlacement(*TetrisWindow, true);
        } catch (const Exception&) {
        }
    }
}

void TAboutWindow::CloseButtonClick(TObject*) { Close(); }

void TAboutWindow::WindowDragMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != TMouseButton::mbLeft)
        return;
    ReleaseCapture();
    SendMessage(Handle(), WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
}

// --- Page navigation ----------------------------------------------------------------

void TAboutWindow::ChangeNotebookPageClick(TObject* Sender)
{
    auto* image = dynamic_cast<TImage*>(Sender);
    if (!image)
        return;
    const int tag = image->Tag();
    if (tag < 10) {
        Notebook1->SetPageIndex(tag);
        return;
    }
    int target;
    if (tag == 10)
        target = Notebook1->PageIndex() - 1;
    else if (tag == 11)
        target = Notebook1->PageIndex() + 1;
    else
        return;
    const int last = Notebook1->PageCount() - 1;
    if (target > last)
        target = 0;
    else if (target < 0)
        target = last;
    Notebook1->SetPageIndex(target);
    if (Notebook1->PageIndex() == PageHelp)
        Panel19->SetCaption(Notebook2->ActivePage() + " " + Notebook1->ActivePage());
}

void TAboutWindow::Notebook1PageChanged(TObject*)
{
    Timer2->SetEnabled(Notebook1->PageIndex() == PageCpuUsage);
    Panel19->SetCaption(Notebook1->ActivePage());
}

std::vector<TAboutWindow::PictureButton> TAboutWindow::PictureButtons() const
{
    return {{ImgClose, ImgCloseA, ImgCloseB},       {ImgHelp, ImgHelpA, ImgHelpB},
            {ImgDown, ImgDownA, ImgDownB},          {ImgUp, ImgUpA, ImgUpB},
            {Img1990, Img1990Up, Img1990Down},      {ImageAbout, ImageAboutUp, ImageAboutDown},
            {ImgCPUUsage, ImgCPUUsageUp, ImgCPUUsageDown}, {ImgMiscSystem, ImgMiscSystemUp, ImgMiscSystemDown}};
}

void TAboutWindow::ImgDownMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    for (const PictureButton& b : PictureButtons())
        if (Sender == b.Button) {
            b.Button->AssignPicture(b.Pressed->Picture());
            return;
        }
}

void TAboutWindow::ImgDownMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    for (const PictureButton& b : PictureButtons())
        if (Sender == b.Button) {
            b.Button->AssignPicture(b.Raised->Picture());
            return;
        }
}

void TAboutWindow::FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift)
{
    // Key-downs go to the game window while the "Tetris" page is shown, and on
    // to whatever else sees them.
    if (Notebook1->PageIndex() == PageTetris && TetrisWindow)
        TetrisWindow->FormKeyDown(Sender, Key, Shift);
}

// --- Help pages -------------------------------------------------------------------

void TAboutWindow::ImgHelpClick(TObject*)
{
    Notebook1->SetPageIndex(PageHelp);
    Notebook2->SetPageIndex(0);
    Notebook2PageChanged(this);
}

std::vector<TLabel*> TAboutWindow::HelpLabels() const
{
    std::vector<TLabel*> labels;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* label = dynamic_cast<TLabel*>(Components(i));
        if (label && label->Parent() == PnlHelpButtons)
            labels.push_back(label);
    }
    return labels;
}

namespace {

// The dark blue behind the selected help page's label, as the title bar's.
constexpr TColor kSelectedHelpColour = 12198948;

void SetLabelColours(TLabel* label, TColor text, TColor background)
{
    TFont font = label->Font();
    font.SetColor(text);
    label->SetFont(font);
    label->SetColor(background);
}

} // namespace

void TAboutWindow::Notebook2PageChanged(TObject*)
{
    Panel19->SetCaption(Notebook2->ActivePage() + " Help");
    for (TLabel* label : HelpLabels()) {
        SetLabelColours(label, clBlack, clWhite);
        if (label->Tag() == Notebook2->PageIndex())
            SetLabelColours(label, clWhite, kSelectedHelpColour);
    }
}

void TAboutWindow::AddHelp(int Index, const std::string& Caption, const TStrings& Lines)
{
    if (Index < 0 || Index > 4)
        return;
    TPlusMemo* memo;
    TLabel* label;
    Field(memo, ("PlusMemoHelp" + std::to_string(Index)).c_str());
    Field(label, ("LblHelp" + std::to_string(Index)).c_str());
    {
        TStrings::UpdateScope update(memo->Lines());
        memo->Lines().Clear();
        memo->Lines().AddStrings(Lines);
    }
    Notebook2->Page(Index)->SetCaption(Caption);
    label->SetCaption("  " + Caption + "  ");
    label->SetVisible(true);
    Notebook2PageChanged(this);
}

void TAboutWindow::ChangeHelpPageClick(TObject* Sender)
{
    Notebook2->SetPageIndex(static_cast<TComponent*>(Sender)->Tag());
}

void TAboutWindow::LblHelp0MouseMove(TObject* Sender, TShiftState, int, int)
{
    for (TLabel* label : HelpLabels())
        SetLabelColours(label, clBlack, clWhite);
    if (auto* label = dynamic_cast<TLabel*>(Sender))
        label->SetColor(clAqua);
    for (TLabel* label : HelpLabels())
        if (label->Tag() == Notebook2->PageIndex())
            SetLabelColours(label, clWhite, kSelectedHelpColour);
}

// --- Welcome page -------------------------------------------------------------------

void TAboutWindow::ProgmanIconsClick(TObject* Sender)
{
    static const char* const programs[] = {"write.exe", "calc.exe", "notepad.exe",
                                           "mspaint.exe", "MSINFO32.EXE", "explorer.exe"};
    auto* image = static_cast<TControl*>(Sender);
    const int tag = image->Tag();
    const char* command = (tag >= 0 && tag <= 5) ? programs[tag] : "";
    WinExec(command, SW_SHOW);
}

// --- CPU usage page ------------------------------------------------------------------

void TAboutWindow::Timer2Timer(TObject*)
{
    SampleCpuData();
    TStrings& lines = CPUUsageMemo->Lines();
    TStrings::UpdateScope update(lines);
    const int n = CountProcessors();
    // A creation whose first sample failed stopped before the page had its
    // count and its lines; the first tick with data gives them.
    if (lines.Count() < n) {
        LblProcessorCount->SetCaption("There are " + std::to_string(n) + " processors in your system");
        while (lines.Count() < n)
            lines.Add("");
    }
    for (int k = 1; k <= n; ++k)
        lines.SetStrings(k, CpuUsageLine(k, ProcessorUsage(k - 1) * 100.0));
}

// --- Bit Set page ----------------------------------------------------------------------

void TAboutWindow::Pnl100MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    BitSetMouseDown(Sender, Button, Shift, X, Y);
}

void TAboutWindow::FormKeyPress(TObject*, char& Key)
{
    if (Notebook1->PageIndex() != PageBitSet)
        return;
    DrawBitSet(static_cast<std::uint8_t>(Key));
    Key = 0;
}

void TAboutWindow::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState)
{
    if (Notebook1->PageIndex() != PageBitSet)
        return;
    if (BitSetValue > 0 && (Key == VK_LEFT || Key == VK_DOWN))
        DrawBitSet(static_cast<std::uint8_t>(BitSetValue - 1));
    if (BitSetValue < 255 && (Key == VK_UP || Key == VK_RIGHT))
        DrawBitSet(static_cast<std::uint8_t>(BitSetValue + 1));
}
