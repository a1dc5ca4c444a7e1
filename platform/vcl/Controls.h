#pragma once
// Controls: the visible components. A control has parent-relative bounds, an
// alignment inside its parent, colour, font, caption, cursor and mouse events.
// Windowed controls hold child controls; graphic controls draw on their parent.
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Alignment.h"
#include "platform/vcl/Backend.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/win32/WinTypes.h"

using TObject = TComponent;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TWinControl;
class TForm;
class TPopupMenu;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return m_Parent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return m_Left; }
    int Top() const { return m_Top; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void SetLeft(int v) { SetBounds(v, m_Top, m_Width, m_Height); }
    void SetTop(int v) { SetBounds(m_Left, v, m_Width, m_Height); }
    void SetWidth(int v) { SetBounds(m_Left, m_Top, v, m_Height); }
    void SetHeight(int v) { SetBounds(m_Left, m_Top, m_Width, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect::FromBounds(m_Left, m_Top, m_Width, m_Height); }
    virtual int ClientWidth() const { return m_Width; }
    virtual int ClientHeight() const { return m_Height; }
    virtual void SetClientSize(int width, int height) { SetBounds(m_Left, m_Top, width, height); }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    TAlign Align() const { return m_Align; }
    void SetAlign(TAlign align);
    bool Visible() const { return m_Visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    TColor Color() const { return m_Color; }
    void SetColor(TColor color);
    bool ParentColor() const { return m_ParentColor; }
    void SetParentColor(bool value);
    const TFont& Font() const { return m_Font; }
    // Gives the control a font of its own (ParentFont becomes false).
    void SetFont(const TFont& font);
    bool ParentFont() const { return m_ParentFont; }
    void SetParentFont(bool value);

    const std::string& Caption() const { return m_Caption; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return m_Hint; }
    void SetHint(const std::string& hint);
    // Whether the hint shows as a tooltip (Hints.h): the control's own
    // ShowHint, or its parent's while ParentShowHint. Setting ShowHint ends
    // ParentShowHint.
    bool ShowHint() const { return m_ShowHint; }
    void SetShowHint(bool v)
    {
        m_ShowHint = v;
        m_ParentShowHint = false;
    }
    bool ParentShowHint() const { return m_ParentShowHint; }
    void SetParentShowHint(bool v) { m_ParentShowHint = v; }
    bool HintShown() const;
    TCursor Cursor() const { return m_Cursor; }
    void SetCursor(TCursor cursor) { m_Cursor = cursor; }
    TPopupMenu* PopupMenu() const { return m_PopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { m_PopupMenu = menu; }
    // Windows asks for the context menu when the right button goes up on a
    // control: the popup menu of the control, or of its nearest parent with
    // one, opens at the screen point. False when none has one.
    bool ContextPopup(TPoint screen);
    // How a popup menu opens for the control that was clicked; the menus
    // install it (Menus.cpp), so that controls need not know them.
    using TPopupOpener = void (*)(TPopupMenu& menu, TControl& control, TPoint screen);
    static void SetPopupOpener(TPopupOpener opener);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Marks the control's visible area for the next paint cycle.
    void Invalidate();
    // Marks the part r (in the control's coordinates) of its visible area.
    void InvalidatePart(const TRect& r);
    // Paints what is marked now and shows it, without waiting for the loop.
    void Repaint();

    // True when this control and all its parents are visible.
    bool Showing() const;
    // The top-level form this control is drawn in; null when not on one.
    TForm* TopLevelForm() const;
    // This control's rectangle in its top-level form's client coordinates.
    TRect RectInForm() const;
    // The part of RectInForm that is not cut off by a parent (empty when hidden).
    TRect VisibleRectInForm() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    // True exactly for a TWinControl (final there), so that a static_cast may follow.
    virtual bool IsWindowed() const { return false; }
    // The control's look; the canvas is in its coordinates and clipped.
    virtual void Paint(TCanvas& canvas) { (void)canvas; }
    // True when Paint covers every pixel of the control's bounds, so that what
    // lies beneath it need not be painted where it shows.
    virtual bool Opaque() const { return false; }

    // Entry points of the form's input dispatch: each calls the protected hook.
    void DispatchMouseDown(TMouseButton button, TShiftState shift, int x, int y) { MouseDown(button, shift, x, y); }
    void DispatchMouseUp(TMouseButton button, TShiftState shift, int x, int y) { MouseUp(button, shift, x, y); }
    void DispatchMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }
    void DispatchClick() { Click(); }
    void DispatchDblClick() { DblClick(); }
    // A control that decides its own click at the release (a speed button)
    // takes no click from the form's press-and-release rule.
    virtual bool ClicksOnRelease() const { return false; }
    // An Alt+letter typed on the form: a control whose caption has that letter
    // as its accelerator acts and returns true. Windowed controls ask their
    // children in turn.
    virtual bool DialogChar(char32_t ch) { (void)ch; return false; }
    // True when the wheel was used; otherwise the parent gets it.
    virtual bool MouseWheel(int delta, int x, int y) { (void)delta; (void)x; (void)y; return false; }

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Called after the parent's font or colour reached this control.
    virtual void FontChanged() { Invalidate(); }
    virtual void Resized() {}
    // Called after the caption changed.
    virtual void TextChanged() {}
    // Asks the parent to lay out its aligned children again.
    void RequestParentRealign();
    // Called after this control or one of its parents was shown, hidden or
    // moved to another parent; windowed controls pass it to their children.
    virtual void ShowingChanged() {}

    // The parent's colour and font as they now are; used by ParentColor/ParentFont.
    void InheritFromParent();
    friend class TWinControl;

    int m_Left = 0, m_Top = 0, m_Width = 0, m_Height = 0;

private:
    TWinControl* m_Parent = nullptr;
    TAlign m_Align = TAlign::alNone;
    bool m_Visible = true;
    bool m_Enabled = true;
    TColor m_Color = clBtnFace;
    bool m_ParentColor = false;
    TFont m_Font;
    bool m_ParentFont = true;
    std::string m_Caption;
    std::string m_Hint;
    bool m_ShowHint = false;
    bool m_ParentShowHint = true;
    TCursor m_Cursor = TCursor::crDefault;
    TPopupMenu* m_PopupMenu = nullptr;
};

// A control that draws on its parent's surface and has no children.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TGraphicControl"; }
};

// A control that holds other controls and lays out the aligned ones.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    bool IsWindowed() const final { return true; }
    int ControlCount() const { return static_cast<int>(m_Controls.size()); }
    TControl* Controls(int index) const { return m_Controls.at(static_cast<size_t>(index)); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void BringToFront(TControl* control);

    // Lays out the aligned children (see the rule in the implementation).
    void Realign();
    void DisableAlign() { ++m_AlignDisabled; }
    void EnableAlign();
    // While form descriptions load, no control is aligned; the loader then
    // aligns the whole tree once, with every design position known.
    static void LockAlignment(bool locked);
    void RealignTree();

    // The deepest child at a point of this control's client area that takes
    // the mouse: hidden children are skipped, disabled ones pass the press to
    // their parent. Returns this control when no child is hit.
    TControl* ControlAtPos(int x, int y);
    bool DialogChar(char32_t ch) override;

    // The control's window handle (top-level forms create their native
    // window when it is first asked for); FindControl gives the control back.
    virtual HWND Handle();

protected:
    void Resized() override { Realign(); }
    void ShowingChanged() override;

private:
    std::vector<TControl*> m_Controls;
    int m_AlignDisabled = 0;
    bool m_AlignPending = false;
};

// The windowed control of a handle; null for a handle that names none (a
// control already freed, or no handle at all).
TWinControl* FindControl(HWND handle);

// A windowed control that paints itself, the base of panels and memos.
class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* ClassName() const override { return "TCustomControl"; }
};
