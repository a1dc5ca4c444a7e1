#pragma once
// The about window: the framed, borderless, always-on-top main window with its
// notebook of nine pages.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PlusMemo.h"
#include "platform/vcl/StdCtrls.h"

// Page indexes of Notebook1.
enum AboutPage : int {
    PageWelcome = 0,
    PageAbout = 1,
    PageCpuUsage = 2,
    PageMiscSystem = 3,
    PageBitSet = 4,
    PageSlide = 5,
    PageTetris = 6,
    PageHelp = 7,
    PageFileAssociation = 8,
};

class TAboutWindow : public TForm {
public:
    explicit TAboutWindow(TComponent* owner);
    const char* ClassName() const override { return "TAboutWindow"; }

    // --- Controls of the form description ---
    TTimer* Timer2 = nullptr;
    TPanel* Panel19 = nullptr;
    TImage* ImgClose = nullptr;
    TImage* ImgHelp = nullptr;
    TImage* ImgDown = nullptr;
    TImage* ImgUp = nullptr;
    TImage* Img1990 = nullptr;
    TImage* ImageAbout = nullptr;
    TImage* ImgCPUUsage = nullptr;
    TImage* ImgMiscSystem = nullptr;
    TImage* ImgCloseA = nullptr;
    TImage* ImgCloseB = nullptr;
    TImage* ImgHelpA = nullptr;
    TImage* ImgHelpB = nullptr;
    TImage* ImgDownA = nullptr;
    TImage* ImgDownB = nullptr;
    TImage* ImgUpA = nullptr;
    TImage* ImgUpB = nullptr;
    TImage* Img1990Up = nullptr;
    TImage* Img1990Down = nullptr;
    TImage* ImageAboutUp = nullptr;
    TImage* ImageAboutDown = nullptr;
    TImage* ImgCPUUsageUp = nullptr;
    TImage* ImgCPUUsageDown = nullptr;
    TImage* ImgMiscSystemUp = nullptr;
    TImage* ImgMiscSystemDown = nullptr;
    TNotebook* Notebook1 = nullptr;
    TNotebook* Notebook2 = nullptr;
    TPanel* PnlHelpButtons = nullptr;
    TMemo* CPUUsageMemo = nullptr;
    TLabel* LblProcessorCount = nullptr;
    TListBox* ListBox1 = nullptr;
    TMemo* SystemMemo1 = nullptr;
    TListBox* ListBox2 = nullptr;
    TImage* ImgBitSet = nullptr;
    TPanel* PnlBitSet = nullptr;
    TPanel* PnlSlideParent = nullptr;
    TPanel* PnlTetrisParent = nullptr;

    // Fills help page Index (0 to 4) with Lines, names it Caption and shows its
    // tab label; any other index does nothing.
    void AddHelp(int Index, const std::string& Caption, const TStrings& Lines);

    // --- Handlers ---
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void CloseButtonClick(TObject* Sender);
    void WindowDragMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ChangeNotebookPageClick(TObject* Sender);
    void Notebook1PageChanged(TObject* Sender);
    void ImgDownMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgDownMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgHelpClick(TObject* Sender);
    void Notebook2PageChanged(TObject* Sender);
    void ChangeHelpPageClick(TObject* Sender);
    void LblHelp0MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ProgmanIconsClick(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Pnl100MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

private:
    // The eight picture buttons with their raised and pressed pictures.
    struct PictureButton {
        TImage* Button;
        TImage* Raised;
        TImage* Pressed;
    };
    std::vector<PictureButton> PictureButtons() const;
    // The five tab labels of the help strip, visible or not, in component order.
    std::vector<TLabel*> HelpLabels() const;
};

extern TAboutWindow* AboutWindow;

// What the about window's close writes (the slide window's sound switch, the
// game window's placement), as the forms have it in memory and without a call
// to the display, for a session that ends without a close: the display went
// away. A write that fails is passed over, as there is no box to show it in.
void SaveSettingsWithoutDisplay();
