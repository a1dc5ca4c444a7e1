#include "slide/Slide1.h"

#include <utility>

#include "platform/vcl/Application.h"
#include "platform/vcl/Handlers.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/MMSystem.h"
#include "platform/win32/Resources.h"
#include "settings/Ini_U.h"

TSlideWindow* SlideWindow = nullptr;

namespace {

// The board panel's client area once the window is shown: 240 x 240.
constexpr int kBoardSide = 240;
// Where tiles that are not in play wait, wholly outside the board.
constexpr int kParked = -150;
constexpr int kMaxTiles = 63;

std::string TileName(int k) { return "Btn" + std::to_string(k); }

// The board size whose N * N - 1 tiles are in play (1 before the first board).
int SizeFor(int tileCount)
{
    int n = 1;
    while ((n + 1) * (n + 1) - 1 <= tileCount)
        ++n;
    return n;
}

} // namespace

TSlideWindow::TSlideWindow(TComponent* owner) : TForm(owner)
{
    LoadForm("SlideWindow", {
        {"FormCreate", Bind(this, &TSlideWindow::FormCreate)},
        {"FormShow", Bind(this, &TSlideWindow::FormShow)},
        {"FormResize", Bind(this, &TSlideWindow::FormResize)},
        {"FormClose", Bind(this, &TSlideWindow::FormClose)},
        {"FormDestroy", Bind(this, &TSlideWindow::FormDestroy)},
        {"ImgStartMouseDown", Bind(this, &TSlideWindow::ImgStartMouseDown)},
        {"ImgStartMouseUp", Bind(this, &TSlideWindow::ImgStartMouseUp)},
        {"BitBtn2Click", Bind(this, &TSlideWindow::BitBtn2Click)},
        {"N3x3Click", Bind(this, &TSlideWindow::N3x3Click)},
        {"Sound1Click", Bind(this, &TSlideWindow::Sound1Click)},
        {"Timer1Timer", Bind(this, &TSlideWindow::Timer1Timer)},
        {"ScrambleBtnClick", Bind(this, &TSlideWindow::ScrambleBtnClick)},
        {"Btn1MouseDown", Bind(this, &TSlideWindow::Btn1MouseDown)},
    });
    Field(PnlMain, "PnlMain");
    Field(BtnPanel, "BtnPanel");
    Field(Btn1, "Btn1");
    Field(Panel3, "Panel3");
    Field(ImgStart, "ImgStart");
    Field(ImgOptions, "ImgOptions");
    Field(ImgStartUp, "ImgStartUp");
    Field(ImgStartDown, "ImgStartDown");
    Field(ImgOptionsUp, "ImgOptionsUp");
    Field(ImgOptionsDown, "ImgOptionsDown");
    Field(Timer1, "Timer1");
    Field(PopupMenu1, "PopupMenu1");
    Field(N3x3, "N3x3");
    Field(N4x4, "N4x4");
    Field(N5x5, "N5x5");
    Field(N6x6, "N6x6");
    Field(N7x7, "N7x7");
    Field(N8x8, "N8x8");
    Field(Sound1, "Sound1");
}

TSlideWindow::~TSlideWindow()
{
    if (SlideWindow == this)
        SlideWindow = nullptr;
}

int TSlideWindow::BoardSize() const { return SizeFor(TileCount); }

// --- Life cycle ------------------------------------------------------------------

void TSlideWindow::FormCreate(TObject*)
{
    ImgStart->AssignPicture(ImgStartUp->Picture());
    ImgOptions->AssignPicture(ImgOptionsUp->Picture());
    Timer1->SetEnabled(true);
    SkipNextSound = true;
}

// Grows or shrinks the window a pixel at a time until the board panel is
// 240 x 240, redrawing at every step.
void TSlideWindow::FormShow(TObject*)
{
    for (int step = 0; step < 101; ++step) {
        if (BtnPanel->Width() == kBoardSide && BtnPanel->Height() == kBoardSide)
            break;
        if (BtnPanel->Width() > kBoardSide)
            SetWidth(Width() - 1);
        else if (BtnPanel->Width() < kBoardSide)
            SetWidth(Width() + 1);
        if (BtnPanel->Height() > kBoardSide)
            SetHeight(Height() - 1);
        else if (BtnPanel->Height() < kBoardSide)
            SetHeight(Height() + 1);
        Application->ProcessMessages();
    }
}

void TSlideWindow::FormResize(TObject*)
{
    PnlMain->SetTop(ClientHeight() / 2 - PnlMain->Height() / 2);
    PnlMain->SetLeft(ClientWidth() / 2 - PnlMain->Width() / 2);
}

// Stores the sound switch and frees the window. A refused write is shown once
// and the window still closes: otherwise a read-only folder would keep it open
// for good, with only the sound switch at stake.
void TSlideWindow::FormClose(TObject*, TCloseAction& Action)
{
    Action = TCloseAction::caFree;
    if (SoundWriteReported)
        return;
    try {
        SettingsWriteBool("Options", "SlideSound", Sound1->Checked());
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
}

void TSlideWindow::FormDestroy(TObject*)
{
    Free(LastTile);
    LastTile = nullptr;
    for (int k = 2; k <= kMaxTiles; ++k)
        if (auto* tile = dynamic_cast<TPanel*>(FindComponent(TileName(k))))
            Free(tile);
}

// --- Picture buttons and the options menu ---------------------------------------

void TSlideWindow::ImgStartMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    if (Sender == ImgStart)
        ImgStart->AssignPicture(ImgStartDown->Picture());
    else if (Sender == ImgOptions)
        ImgOptions->AssignPicture(ImgOptionsDown->Picture());
}

void TSlideWindow::ImgStartMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    if (Sender == ImgStart)
        ImgStart->AssignPicture(ImgStartUp->Picture());
    else if (Sender == ImgOptions)
        ImgOptions->AssignPicture(ImgOptionsUp->Picture());
}

// Opens the menu with its top-left corner at the Options picture's bottom-left.
void TSlideWindow::BitBtn2Click(TObject*)
{
    const TPoint corner = ImgOptions->ClientToScreen({0, 30});
    PopupMenu1->Popup(corner.X, corner.Y);
}

void TSlideWindow::N3x3Click(TObject* Sender)
{
    auto* chosen = dynamic_cast<TMenuItem*>(Sender);
    if (!chosen)
        return;
    // 1. and 2. The size items are the menu items with a Tag above 2.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* item = dynamic_cast<TMenuItem*>(Components(i)); item && item->Tag() > 2)
            item->SetChecked(false);
    chosen->SetChecked(true);
    const int N = chosen->Tag();
    // 3. The board already has this size.
    if (BtnPanel->Width() / N == Btn1->Width())
        return;
    // 4. to 6.
    BtnPanel->Hide();
    Application->ProcessMessages();
    MakeArray(N);
    BtnPanel->Show();
    Play1("click");
}

void TSlideWindow::Sound1Click(TObject*) { Sound1->SetChecked(!Sound1->Checked()); }

void TSlideWindow::Play1(const std::string& Name)
{
    if (SkipNextSound) {
        SkipNextSound = false;
        return;
    }
    if (!Sound1->Checked())
        return;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, Name.c_str(), "wave");
    if (!found)
        return;
    const void* image = LockResource(LoadResource(module, found));
    if (image)
        sndPlaySoundA(static_cast<LPCSTR>(image), SND_ASYNC | SND_MEMORY);
}

// --- Deferred set-up and the scramble ---------------------------------------------

void TSlideWindow::Timer1Timer(TObject*)
{
    // 1. Fires once.
    Timer1->SetEnabled(false);
    // 2. Tiles 2 to 63, made like Btn1.
    for (int k = 2; k <= kMaxTiles; ++k) {
        auto* tile = new TPanel(this);
        tile->SetParent(BtnPanel);
        tile->SetCaption(IntToStr(k));
        tile->SetWidth(30);
        tile->SetHeight(30);
        tile->SetTag(k - 1);
        tile->SetColor(Btn1->Color());
        tile->SetFont(Btn1->Font());
        tile->SetName(TileName(k));
        tile->OnMouseDown = Btn1->OnMouseDown;
        LastTile = tile;
    }
    // 3. to 6.
    BoardLocked = true;
    Sound1->SetChecked(SettingsReadBool("Options", "SlideSound", true));
    int N = SettingsReadInteger("Options", "Slide Size", 3);
    if (N < 3 || N > 8)
        N = 3;
    MakeArray(N);
    // 7. Tick the size item of N.
    for (TMenuItem* item : {N3x3, N4x4, N5x5, N6x6, N7x7, N8x8})
        if (item->Tag() == N)
            item->SetChecked(true);
    // 8.
    Randomize();
}

bool SlideDealSolvable(const std::vector<int>& Cells, int N)
{
    const int cellCount = N * N;
    if (N < 2 || static_cast<int>(Cells.size()) < cellCount)
        return false;
    // The tiles as they read row by row, the vacant cell left out.
    std::vector<int> board(static_cast<size_t>(cellCount), 0);
    for (int k = 1; k < cellCount; ++k)
        board[static_cast<size_t>(Cells[static_cast<size_t>(k - 1)])] = k;
    int inversions = 0;
    for (int a = 0; a < cellCount; ++a)
        for (int b = a + 1; b < cellCount; ++b)
            if (board[static_cast<size_t>(a)] && board[static_cast<size_t>(b)] &&
                board[static_cast<size_t>(a)] > board[static_cast<size_t>(b)])
                ++inversions;
    // A vertical move passes the tile over N - 1 others: the inversions change
    // by N - 1 while the vacant cell changes row, so for even N their sum keeps
    // its parity, and for odd N the inversions alone do.
    const int vacantRowsAboveBottom = N - 1 - Cells[static_cast<size_t>(cellCount - 1)] / N;
    const int parity = N % 2 == 1 ? inversions : inversions + vacantRowsAboveBottom;
    return parity % 2 == 0;
}

void TSlideWindow::ScrambleBtnClick(TObject*)
{
    const int N = SizeFor(TileCount);
    const int T = kBoardSide / N;
    const int cellCount = N * N;
    // 1. and 2.
    Panel3->SetTag(0);
    Panel3->SetCaption("0");
    BtnPanel->Hide();
    BoardLocked = true;
    // 3. and 4. Every home cell into a free slot drawn at random: slot k - 1
    // for tile k, the last slot for the vacant cell.
    TPoint slot[65] = {};
    bool taken[65] = {};
    for (int i = 0; i < cellCount; ++i) {
        int j = Random(cellCount);
        while (taken[j])
            j = Random(cellCount);
        taken[j] = true;
        slot[j] = HomePos[i];
    }
    // Half of all deals cannot be solved. Swapping the cells of tiles 1 and 2
    // turns each of those into a distinct solvable deal, so the deal stays
    // uniform over the solvable ones, the solved board included.
    std::vector<int> cells(static_cast<size_t>(cellCount));
    for (int i = 0; i < cellCount; ++i)
        cells[static_cast<size_t>(i)] = (slot[i].Y / T) * N + slot[i].X / T;
    if (N >= 2 && !SlideDealSolvable(cells, N))
        std::swap(slot[0], slot[1]);
    // 5. Tiles in play take their slots; the others are parked.
    for (int k = 1; k <= kMaxTiles; ++k)
        if (auto* tile = dynamic_cast<TPanel*>(FindComponent(TileName(k)))) {
            if (k > TileCount)
                tile->SetBounds(kParked, kParked, tile->Width(), tile->Height());
            else
                tile->SetBounds(slot[k - 1].X, slot[k - 1].Y, tile->Width(), tile->Height());
        }
    // 6. to 8.
    BoardLocked = false;
    BtnPanel->Show();
    CheckForWin();
    Play1("click");
}

// --- The board ---------------------------------------------------------------------

void TSlideWindow::MakeArray(int N)
{
    // 1. to 3.
    SettingsWriteInteger("Options", "Slide Size", N);
    TileCount = N * N - 1;
    const int T = kBoardSide / N;
    // 4. Every tile, in play or parked.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* tile = dynamic_cast<TPanel*>(Components(i)); tile && tile->Parent() == BtnPanel) {
            tile->SetBounds(tile->Left(), tile->Top(), T, T);
            tile->SetBevelInner(Btn1->BevelInner());
            tile->SetBevelOuter(Btn1->BevelOuter());
        }
    // 5. Home cells, row-major.
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            HomePos[r * N + c] = {c * T, r * T};
    // 6.
    ScrambleBtnClick(this);
}

bool TSlideWindow::PositionIsVacant(TPoint P)
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* tile = dynamic_cast<TPanel*>(Components(i)); tile && tile->Parent() == BtnPanel)
            if (tile->Left() == P.X && tile->Top() == P.Y)
                return false;
    return true;
}

void TSlideWindow::Btn1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    // 1.
    auto* tile = dynamic_cast<TPanel*>(Sender);
    if (BoardLocked || !tile || Button != TMouseButton::mbLeft)
        return;
    // 2. and 3. The one neighbour cell that is vacant and on the board.
    const int N = SizeFor(TileCount);
    const int last = (N - 1) * (kBoardSide / N);
    const int L = tile->Left(), Tp = tile->Top(), W = tile->Width(), H = tile->Height();
    TPoint target;
    if (Tp != 0 && PositionIsVacant({L, Tp - H}))
        target = {L, Tp - H};
    else if (Tp != last && PositionIsVacant({L, Tp + H}))
        target = {L, Tp + H};
    else if (L != 0 && PositionIsVacant({L - W, Tp}))
        target = {L - W, Tp};
    else if (L != last && PositionIsVacant({L + W, Tp}))
        target = {L + W, Tp};
    else
        return;
    // 4. and 5.
    tile->SetBounds(target.X, target.Y, W, H);
    AddMove();
    CheckForWin();
}

void TSlideWindow::AddMove()
{
    Play1("click");
    Panel3->SetTag(Panel3->Tag() + 1);
    Panel3->SetCaption(IntToStr(Panel3->Tag()));
}

void TSlideWindow::CheckForWin()
{
    int count = 0;
    for (int k = 1; k <= TileCount; ++k) {
        auto* tile = dynamic_cast<TPanel*>(FindComponent(TileName(k)));
        if (!tile || tile->Parent() != BtnPanel || tile->Tag() < 0 || tile->Tag() > 64)
            continue;
        const TPoint home = HomePos[tile->Tag()];
        if (tile->Left() == home.X && tile->Top() == home.Y)
            ++count;
    }
    if (count == TileCount) {
        Play1("win");
        BoardLocked = true;
    }
}
