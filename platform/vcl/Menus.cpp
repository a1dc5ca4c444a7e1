#include "platform/vcl/Menus.h"

#include <algorithm>
#include <array>

#include "platform/vcl/Forms.h"
#include "platform/vcl/TextLayout.h"
#include "platform/win32/CodePage.h"

// --- TMenuItem -----------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // An open menu never keeps a row whose item is gone.
    if (TPopupMenu* menu = RootMenu(); menu && menu->IsOpen())
        menu->Dismiss();
    if (m_Parent)
        m_Parent->Remove(this);
    for (TMenuItem* child : m_Items)
        child->m_Parent = nullptr;
}

TPopupMenu* TMenuItem::RootMenu() const
{
    const TMenuItem* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    return root->m_Menu;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    if (caption == m_Caption)
        return;
    m_Caption = caption;
    Changed();
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked == m_Checked)
        return;
    m_Checked = checked;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Changed();
}

void TMenuItem::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    ListChanged();
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item == this)
        return;
    if (item->m_Parent)
        item->m_Parent->Remove(item);
    m_Items.push_back(item);
    item->m_Parent = this;
    ListChanged();
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(m_Items.begin(), m_Items.end(), item);
    if (it == m_Items.end())
        return;
    m_Items.erase(it);
    item->m_Parent = nullptr;
    ListChanged();
}

void TMenuItem::ListChanged()
{
    // The rows of an open menu are fixed when it opens: a menu whose list
    // changes closes rather than show an item that may be gone.
    if (TPopupMenu* menu = RootMenu(); menu && menu->IsOpen())
        menu->Dismiss();
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

// --- The popup window ----------------------------------------------------------

namespace {

// The Windows 3.x menu: a white box in a one-pixel black frame, casting a
// two-pixel shadow to the right and below; each row holds a check-mark column,
// the caption and a margin as wide as the check column.
constexpr int kFrame = 1;
constexpr int kShadow = 2;
constexpr int kCheckColumn = 16;
constexpr int kRightMargin = 16;
constexpr int kRowPadding = 2; // pixels a row adds to the font's cell height
constexpr TColor kShadowColor = clGray;

TFont MenuFont()
{
    TFont font;
    font.SetName("MS Sans Serif");
    font.SetHeight(-13);
    font.SetColor(clMenuText);
    return font;
}

// The check mark, one string a row, '#' where it is inked.
constexpr const char* kCheckGlyph[] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};
constexpr int kCheckSize = 7;

// The first character of a text; 0 for an empty one.
char32_t FirstCodePoint(const std::string& s)
{
    size_t i = 0;
    char32_t cp = 0;
    if (!s.empty())
        DecodeUtf8(s, i, cp);
    return cp;
}

// The caption's accelerator: the text shown before it and the letter that a
// single '&' marks. False when the caption has none.
bool FindAccel(const std::string& caption, std::string& before, std::string& letter)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            shown += caption[i];
            continue;
        }
        if (i + 1 >= caption.size())
            return false;
        if (caption[i + 1] == '&') {
            shown += '&';
            ++i;
            continue;
        }
        before = shown;
        letter = caption.substr(i + 1, Utf8SequenceLength(caption, i + 1));
        return true;
    }
    return false;
}

} // namespace

class TPopupMenu::TMenuWindow {
public:
    TMenuWindow(std::vector<TMenuItem*> rows, int x, int y, TForm* ownerForm) : Rows(std::move(rows))
    {
        TCanvas measure;
        measure.Font = MenuFont();
        m_Cell = measure.Metrics().Height;
        m_Ascent = measure.Metrics().Ascent;
        m_RowHeight = m_Cell + kRowPadding;
        int textWidth = 0;
        for (TMenuItem* item : Rows)
            textWidth = std::max(textWidth, measure.TextWidth(TextLayout::StripAccel(item->Caption())));
        m_Box = {0, 0, 2 * kFrame + kCheckColumn + textWidth + kRightMargin,
                 2 * kFrame + static_cast<int>(Rows.size()) * m_RowHeight};
        const int width = m_Box.Right + kShadow;
        const int height = m_Box.Bottom + kShadow;
        const TSize screen = Application->Backend().ScreenSize();
        m_Screen = TRect::FromBounds(FitOnScreen(x, width, screen.cx), FitOnScreen(y, height, screen.cy), width, height);
        m_Frame.Resize(width, height, ColorToPixel(clMenu));
        TakeUnderlay(ownerForm);
        PaintAll();

        TWindowParams params;
        params.Title = "Menu";
        params.Bounds = m_Screen;
        params.Borderless = true;
        params.Popup = true;
        params.Owner = ownerForm ? ownerForm->NativeWindow() : nullptr;
        m_Native = Application->Backend().CreateNativeWindow(params);
        m_Native->Show();
        m_Native->Present(m_Frame, {ClientRect()});
        // All mouse input comes to the menu while it is open.
        m_Native->SetCapture(true);
    }

    ~TMenuWindow()
    {
        m_Native->SetCapture(false);
        m_Native->Hide();
    }

    TNativeWindow* Native() const { return m_Native.get(); }
    TRect ScreenBox() const { return m_Box.Offset(m_Screen.Left, m_Screen.Top); }
    TRect ClientRect() const { return {0, 0, m_Screen.Width(), m_Screen.Height()}; }

    // A mouse event's point in the menu window's coordinates, whichever window
    // the event came through (with the pointer captured, events over the menu
    // may be reported to the window that holds the capture).
    TPoint ToMenu(const TNativeEvent& e) const
    {
        if (e.Window == m_Native.get())
            return {e.X, e.Y};
        TPoint screen;
        if (e.Window) {
            TRect b = e.Window->Bounds();
            screen = {b.Left + e.X, b.Top + e.Y};
        } else {
            screen = Application->Backend().CursorPos();
        }
        return {screen.X - m_Screen.Left, screen.Y - m_Screen.Top};
    }

    bool InBox(TPoint p) const { return m_Box.Contains(p.X, p.Y); }

    // The enabled row under the point; -1 for none.
    int RowAt(TPoint p) const
    {
        if (p.X < kFrame || p.X >= m_Box.Right - kFrame || p.Y < kFrame)
            return -1;
        int row = (p.Y - kFrame) / m_RowHeight;
        if (row >= static_cast<int>(Rows.size()) || !Rows[static_cast<size_t>(row)]->Enabled())
            return -1;
        return row;
    }

    int Highlight() const { return m_Highlight; }

    void SetHighlight(int row)
    {
        if (row == m_Highlight)
            return;
        std::vector<TRect> changed;
        std::swap(row, m_Highlight);
        for (int r : {row, m_Highlight})
            if (r >= 0) {
                PaintRow(r);
                changed.push_back(RowRect(r));
            }
        m_Native->Present(m_Frame, changed);
    }

    // The next enabled row up (step -1) or down (step 1) from the highlight,
    // round the end; from no highlight, Down starts at the top and Up at the bottom.
    void MoveHighlight(int step)
    {
        const int n = static_cast<int>(Rows.size());
        int row = m_Highlight < 0 ? (step > 0 ? -1 : n) : m_Highlight;
        for (int tries = 0; tries < n; ++tries) {
            row = ((row + step) % n + n) % n;
            if (Rows[static_cast<size_t>(row)]->Enabled()) {
                SetHighlight(row);
                return;
            }
        }
    }

    // The enabled rows whose accelerator is the typed character.
    std::vector<int> RowsWithAccel(char32_t typed) const
    {
        std::vector<int> rows;
        for (size_t i = 0; i < Rows.size(); ++i) {
            std::string before, letter;
            if (Rows[i]->Enabled() && FindAccel(Rows[i]->Caption(), before, letter) &&
                FoldCase(FirstCodePoint(letter)) == FoldCase(typed))
                rows.push_back(static_cast<int>(i));
        }
        return rows;
    }

    void Redraw()
    {
        PaintAll();
        m_Native->Present(m_Frame, {ClientRect()});
    }

    void Expose() { m_Native->Present(m_Frame, {ClientRect()}); }

    std::vector<TMenuItem*> Rows;

private:
    // Where the menu's edge goes on one axis: at the point when it fits, else
    // flipped to end at the point, else against the screen's far edge.
    static int FitOnScreen(int at, int size, int screen)
    {
        if (screen <= 0 || at + size <= screen)
            return std::max(0, at);
        if (at - size >= 0)
            return at - size;
        return std::max(0, screen - size);
    }

    TRect RowRect(int row) const
    {
        int top = kFrame + row * m_RowHeight;
        return {kFrame, top, m_Box.Right - kFrame, top + m_RowHeight};
    }

    // The shadow is offset, so two corners of the window, above the right
    // band and left of the bottom one, show what lies beneath it.
    std::array<TRect, 2> UncoveredCorners() const
    {
        return {TRect{m_Box.Right, 0, m_Box.Right + kShadow, kShadow},
                TRect{0, m_Box.Bottom, kShadow, m_Box.Bottom + kShadow}};
    }

    // Those corners' pixels, taken from the owner form where it lies beneath
    // them (elsewhere the shadow's colour stands in).
    void TakeUnderlay(TForm* ownerForm)
    {
        const TPixelBuffer* under = ownerForm && ownerForm->NativeWindow() ? &ownerForm->Frame() : nullptr;
        TRect underRect = under ? ownerForm->NativeWindow()->Bounds() : TRect{};
        for (const TRect& c : UncoveredCorners())
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x) {
                    int sx = m_Screen.Left + x, sy = m_Screen.Top + y;
                    std::uint32_t pixel = ColorToPixel(kShadowColor);
                    if (under && underRect.Contains(sx, sy))
                        pixel = under->Pixel(sx - underRect.Left, sy - underRect.Top);
                    m_Underlay.push_back(pixel);
                }
    }

    void PaintAll()
    {
        TCanvas canvas(&m_Frame, {0, 0}, ClientRect());
        canvas.Brush.Color = kShadowColor;
        canvas.FillRect({m_Box.Right, kShadow, m_Box.Right + kShadow, m_Box.Bottom + kShadow});
        canvas.FillRect({kShadow, m_Box.Bottom, m_Box.Right, m_Box.Bottom + kShadow});
        size_t i = 0;
        for (const TRect& c : UncoveredCorners())
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x)
                    m_Frame.SetPixel(x, y, i < m_Underlay.size() ? m_Underlay[i++] : ColorToPixel(kShadowColor));
        canvas.Brush.Color = clWindowFrame;
        canvas.FrameRect(m_Box);
        canvas.Brush.Color = clMenu;
        canvas.FillRect({kFrame, kFrame, m_Box.Right - kFrame, m_Box.Bottom - kFrame});
        for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
            PaintRow(r);
    }

    void PaintRow(int row)
    {
        const TMenuItem* item = Rows[static_cast<size_t>(row)];
        const TRect r = RowRect(row);
        const bool lit = row == m_Highlight;
        TCanvas canvas(&m_Frame, {0, 0}, r);
        canvas.Brush.Color = lit ? clHighlight : clMenu;
        canvas.FillRect(r);
        const TColor ink = !item->Enabled() ? clGrayText : lit ? clHighlightText : clMenuText;
        if (item->Checked()) {
            const int gx = r.Left + (kCheckColumn - kCheckSize) / 2;
            const int gy = r.Top + (m_RowHeight - kCheckSize) / 2;
            for (int y = 0; y < kCheckSize; ++y)
                for (int x = 0; x < kCheckSize; ++x)
                    if (kCheckGlyph[y][x] == '#')
                        canvas.SetPixel(gx + x, gy + y, ink);
        }
        canvas.Font = MenuFont();
        canvas.Font.SetColor(ink);
        canvas.Brush.Style = TBrushStyle::Clear;
        const int tx = r.Left + kCheckColumn;
        const int ty = r.Top + (m_RowHeight - m_Cell) / 2;
        canvas.TextOut(tx, ty, TextLayout::StripAccel(item->Caption()));
        std::string before, letter;
        if (FindAccel(item->Caption(), before, letter)) {
            const int ux = tx + canvas.TextWidth(before);
            canvas.Brush.Style = TBrushStyle::Solid;
            canvas.Brush.Color = ink;
            canvas.FillRect({ux, ty + m_Ascent + 1, ux + canvas.TextWidth(letter), ty + m_Ascent + 2});
        }
    }

    std::unique_ptr<TNativeWindow> m_Native;
    TPixelBuffer m_Frame;
    TRect m_Screen; // the window on the screen, shadow included
    TRect m_Box;    // the menu in the window, frame included
    std::vector<std::uint32_t> m_Underlay;
    int m_Cell = 0;
    int m_Ascent = 0;
    int m_RowHeight = 0;
    int m_Highlight = -1;
};

void TMenuItem::Changed()
{
    if (TPopupMenu* menu = RootMenu(); menu && menu->m_Window)
        menu->m_Window->Redraw();
}

// --- TPopupMenu ----------------------------------------------------------------

namespace {

// One menu is open at a time; each opening gets its own number, so a nested
// loop knows that its menu closed even when the menu object itself is gone.
TPopupMenu* g_OpenMenu = nullptr;
unsigned g_OpenSerial = 0;
unsigned g_NextSerial = 0;

// What the input that closed a menu still has to come: Windows' menu loop
// eats the whole press that dismisses it and the character of the key that
// closed it, so neither reaches the window beneath.
struct TAftermath {
    char32_t Char = 0;
    bool Release = false;
    TMouseButton Button = TMouseButton::mbLeft;
};
TAftermath g_Aftermath;

bool IsMouse(TNativeEvent::Kind k)
{
    using K = TNativeEvent::Kind;
    return k == K::MouseDown || k == K::MouseUp || k == K::MouseMove || k == K::MouseWheel;
}

bool IsKey(TNativeEvent::Kind k)
{
    using K = TNativeEvent::Kind;
    return k == K::KeyDown || k == K::KeyUp || k == K::Char;
}

bool TakeAftermath(const TNativeEvent& e)
{
    using K = TNativeEvent::Kind;
    bool take = false;
    if (e.Type == K::Char && g_Aftermath.Char != 0 && e.CodePoint == g_Aftermath.Char)
        take = true;
    if (e.Type == K::MouseUp && g_Aftermath.Release && e.Button == g_Aftermath.Button)
        take = true;
    // Only the very next character, and only the next press or release.
    if (IsKey(e.Type) || e.Type == K::MouseDown || e.Type == K::MouseUp)
        g_Aftermath.Char = 0;
    if (e.Type == K::MouseDown || e.Type == K::MouseUp)
        g_Aftermath.Release = false;
    return take;
}

} // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), m_Items(std::make_unique<TMenuItem>(nullptr))
{
    m_Items->m_Menu = this;
}

TPopupMenu::~TPopupMenu()
{
    Dismiss();
    m_Items->m_Menu = nullptr;
    // Controls of the same owner that name this menu forget it.
    if (TComponent* owner = Owner()) {
        if (auto* c = dynamic_cast<TControl*>(owner); c && c->PopupMenu() == this)
            c->SetPopupMenu(nullptr);
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TControl*>(owner->Components(i)); c && c->PopupMenu() == this)
                c->SetPopupMenu(nullptr);
    }
}

TNativeWindow* TPopupMenu::PopupWindow() const { return m_Window ? m_Window->Native() : nullptr; }

TRect TPopupMenu::MenuRect() const { return m_Window ? m_Window->ScreenBox() : TRect{}; }

void TPopupMenu::Popup(int x, int y)
{
    if (!Application)
        return;
    if (g_OpenMenu)
        g_OpenMenu->Dismiss();
    std::vector<TMenuItem*> rows;
    for (int i = 0; i < m_Items->Count(); ++i)
        if (m_Items->Items(i)->Visible())
            rows.push_back(m_Items->Items(i));
    if (rows.empty())
        return;
    // The window of the form that holds the menu owns the popup window and
    // loses the mouse to it, as a window does when a menu takes the capture.
    TForm* ownerForm = nullptr;
    if (auto* c = dynamic_cast<TControl*>(Owner()))
        ownerForm = c->TopLevelForm();
    if (!ownerForm)
        ownerForm = Application->MainForm();
    if (ownerForm)
        ownerForm->ReleaseMouseCapture();

    m_Window = std::make_unique<TMenuWindow>(std::move(rows), x, y, ownerForm);
    g_OpenMenu = this;
    const unsigned serial = g_OpenSerial = ++g_NextSerial;
    g_Aftermath = {};
    if (!Application->Backend().Interactive()) {
        Application->ProcessMessages();
        return;
    }
    while (g_OpenSerial == serial && !Application->Terminated())
        Application->HandleMessage();
    if (g_OpenSerial == serial)
        Dismiss();
}

void TPopupMenu::Dismiss() { Close(nullptr); }

void TPopupMenu::Close(TMenuItem* chosen)
{
    if (!m_Window)
        return;
    m_Window.reset();
    g_OpenMenu = nullptr;
    g_OpenSerial = 0;
    if (chosen && chosen->Enabled())
        Application->SafeCall([&] { chosen->Click(); });
}

bool TPopupMenu::ContextPopup(TControl* control, TPoint screen)
{
    for (TControl* c = control; c; c = c->Parent())
        if (TPopupMenu* menu = c->PopupMenu()) {
            menu->SetPopupComponent(c);
            menu->Popup(screen.X, screen.Y);
            return true;
        }
    return false;
}

bool TPopupMenu::RouteEvent(const TNativeEvent& e)
{
    using K = TNativeEvent::Kind;
    if (!g_OpenMenu)
        return TakeAftermath(e);
    TPopupMenu* menu = g_OpenMenu;
    TMenuWindow& w = *menu->m_Window;
    if (e.Type == K::Expose) {
        if (e.Window != w.Native())
            return false;
        w.Expose();
        return true;
    }
    if (e.Type == K::Close) {
        // A window closing ends the menu; the close itself goes on.
        menu->Dismiss();
        return false;
    }
    if (!IsMouse(e.Type) && !IsKey(e.Type))
        return false;
    g_Aftermath = {};

    if (IsMouse(e.Type)) {
        const TPoint p = w.ToMenu(e);
        switch (e.Type) {
        case K::MouseMove:
            w.SetHighlight(w.RowAt(p));
            break;
        case K::MouseDown:
            if (!w.InBox(p)) {
                g_Aftermath.Release = true;
                g_Aftermath.Button = e.Button;
                menu->Dismiss();
            } else {
                w.SetHighlight(w.RowAt(p));
            }
            break;
        case K::MouseUp:
            // A release on an item chooses it; anywhere else the menu stays.
            if (int row = w.RowAt(p); row >= 0)
                menu->Close(w.Rows[static_cast<size_t>(row)]);
            break;
        default:
            break;
        }
        return true;
    }

    if (e.Type == K::KeyDown) {
        switch (e.Key) {
        case 38: // Up
            w.MoveHighlight(-1);
            break;
        case 40: // Down
            w.MoveHighlight(1);
            break;
        case 13: { // Enter: the highlighted item, or nothing when none is
            g_Aftermath.Char = 13;
            TMenuItem* chosen = w.Highlight() >= 0 ? w.Rows[static_cast<size_t>(w.Highlight())] : nullptr;
            menu->Close(chosen);
            break;
        }
        case 27: // Escape
            g_Aftermath.Char = 27;
            menu->Dismiss();
            break;
        default:
            break;
        }
        return true;
    }
    if (e.Type == K::Char && e.CodePoint >= 32) {
        // The accelerator chooses its item; when several items share it, each
        // press moves the highlight to the next of them instead.
        std::vector<int> rows = w.RowsWithAccel(e.CodePoint);
        if (rows.size() == 1) {
            menu->Close(w.Rows[static_cast<size_t>(rows[0])]);
        } else if (!rows.empty()) {
            auto next = std::upper_bound(rows.begin(), rows.end(), w.Highlight());
            w.SetHighlight(next == rows.end() ? rows.front() : *next);
        }
    }
    return true;
}
