#pragma once
// The slide puzzle: the borderless window docked on the "Slide" page, with the
// Start and Options picture buttons, the move counter and an N x N board of
// tile panels (N from 3 to 8), its options menu and its two sounds.
//
// The arrangement lives only in the tiles' Left and Top inside BtnPanel: a tile
// is found by its name "Btn" + k, and the vacant cell is the cell no tile covers.
#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TSlideWindow : public TForm {
public:
    explicit TSlideWindow(TComponent* owner);
    ~TSlideWindow() override;
    const char* ClassName() const override { return "TSlideWindow"; }

    // --- Controls of the form description ---
    TPanel* PnlMain = nullptr;
    TPanel* BtnPanel = nullptr;
    TPanel* Btn1 = nullptr;
    TPanel* Panel3 = nullptr;
    TImage* ImgStart = nullptr;
    TImage* ImgOptions = nullptr;
    TImage* ImgStartUp = nullptr;
    TImage* ImgStartDown = nullptr;
    TImage* ImgOptionsUp = nullptr;
    TImage* ImgOptionsDown = nullptr;
    TTimer* Timer1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* N3x3 = nullptr;
    TMenuItem* N4x4 = nullptr;
    TMenuItem* N5x5 = nullptr;
    TMenuItem* N6x6 = nullptr;
    TMenuItem* N7x7 = nullptr;
    TMenuItem* N8x8 = nullptr;
    TMenuItem* Sound1 = nullptr;

    // --- Handlers ---
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void ImgStartMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgStartMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BitBtn2Click(TObject* Sender);
    void N3x3Click(TObject* Sender);
    void Sound1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void ScrambleBtnClick(TObject* Sender);
    void Btn1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // --- Board operations ---
    // Stores N as the board size, sizes every tile, fills the home cells and scrambles.
    void MakeArray(int N);
    // True when no tile stands exactly at P.
    bool PositionIsVacant(TPoint P);
    // Counts one move and clicks.
    void AddMove();
    // When every tile in play is home: plays "win" and locks the board.
    void CheckForWin();
    // Plays the WAVE resource of that name while the Sound item is ticked.
    void Play1(const std::string& Name);

    // Set by the about window's close when its own write of the sound switch
    // was refused and shown: FormClose then neither writes nor shows it again.
    bool SoundWriteReported = false;

    // What the board's state says, for tests and measurement.
    bool Locked() const { return BoardLocked; }
    int BoardSize() const;

private:
    TPanel* LastTile = nullptr;
    bool BoardLocked = false;
    int TileCount = 0;
    TPoint HomePos[65] = {};
    bool SkipNextSound = false;
};

// Whether moves can bring a board home. Cells[k - 1] is the cell (row-major
// index, 0 to N * N - 1) that tile k covers, Cells[N * N - 1] the vacant cell.
// The tiles read row by row form a permutation whose inversions must be even
// for odd N; for even N the inversions plus the vacant cell's rows above the
// bottom row must be even.
bool SlideDealSolvable(const std::vector<int>& Cells, int N);

extern TSlideWindow* SlideWindow;
