/*
 * Keeps the tree of controls linked and turns property changes into repaint marks, inherited looks
 * and layout. Most setters return early when the value is unchanged; otherwise they store it, mark
 * the affected area through the top-level form and, where position matters, ask the parent to
 * realign. SetParent is the way to move a control, since it undoes the old link before
 * InsertControl makes the new one. Realign places aligned children through their own SetBounds and
 * uses a counter to hold back the layout requests this raises. Properties read from form
 * descriptions go through the same setters as calls from code.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <unordered_set>

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Forms.h"

// --- TControl ----------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// The form is told first, because TopLevelForm finds it by climbing the parent links that
// RemoveControl cuts. When a form itself is destroyed, its TForm part is already gone here, so the
// cast in TopLevelForm gives null and no notice is sent.
TControl::~TControl()
{
    if (TForm* form = TopLevelForm())
        form->ControlDestroyed(this);
    if (m_Parent)
        m_Parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_Parent)
        return;
    if (m_Parent) {
        // The old area must be marked before the link is cut: a detached control no longer leads
        // to its form, and Invalidate would do nothing.
        Invalidate();
        // The form gets the same notice as for a destroyed control, even when the control only
        // moves to another parent.
        if (TForm* form = TopLevelForm())
            form->ControlDestroyed(this);
        m_Parent->RemoveControl(this);
    }
    if (parent)
        parent->InsertControl(this);
    ShowingChanged();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become 0 before the comparison, so asking for width -5 on a control of width
    // 0 at the same place changes nothing.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == m_Left && top == m_Top && width == m_Width && height == m_Height)
        return;
    bool resized = width != m_Width || height != m_Height;
    // Marked twice on purpose: here with the old bounds, to repaint what the control uncovers, and
    // below with the new ones.
    Invalidate();
    m_Left = left;
    m_Top = top;
    m_Width = width;
    m_Height = height;
    Invalidate();
    if (resized)
        Resized();
    // An aligned control that was moved by hand is put back in its strip by this. During the
    // parent's own Realign the request only sets its pending flag.
    if (m_Align != TAlign::alNone)
        RequestParentRealign();
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_Align)
        return;
    m_Align = align;
    RequestParentRealign();
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    // An area counts as visible only while the control shows, so hiding marks before the flag
    // changes and showing marks after it.
    if (!visible)
        Invalidate();
    m_Visible = visible;
    if (visible)
        Invalidate();
    // Hidden strips take no room, so the siblings must be laid out again either way.
    if (m_Align != TAlign::alNone)
        RequestParentRealign();
    ShowingChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    Invalidate();
}

void TControl::SetColor(TColor color)
{
    // Cleared even if the colour is already the same: an explicit colour must stay when the
    // parent's changes later.
    m_ParentColor = false;
    if (color == m_Color)
        return;
    m_Color = color;
    Invalidate();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < self->ControlCount(); ++i)
            if (self->Controls(i)->m_ParentColor)
                self->Controls(i)->InheritFromParent();
}

// Turning this off keeps the colour last inherited as the control's own; turning it on takes the
// parent's at once.
void TControl::SetParentColor(bool value)
{
    m_ParentColor = value;
    if (value)
        InheritFromParent();
}

void TControl::SetFont(const TFont& font)
{
    // As with the colour, setting an equal font still cuts the tie to the parent's font.
    m_ParentFont = false;
    if (font == m_Font)
        return;
    m_Font = font;
    FontChanged();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < self->ControlCount(); ++i)
            if (self->Controls(i)->m_ParentFont)
                self->Controls(i)->InheritFromParent();
}

void TControl::SetParentFont(bool value)
{
    m_ParentFont = value;
    if (value)
        InheritFromParent();
}

void TControl::InheritFromParent()
{
    if (!m_Parent)
        return;
    // Colour and font pass down through every child that still takes its
    // parent's, as the class library's ParentColor and ParentFont do.
    if (m_ParentColor && m_Color != m_Parent->m_Color) {
        // Written directly, since SetColor would clear m_ParentColor and end the inheritance it is
        // carrying out. The font below is handled the same way.
        m_Color = m_Parent->m_Color;
        Invalidate();
    }
    if (m_ParentFont && !(m_Font == m_Parent->m_Font)) {
        m_Font = m_Parent->m_Font;
        FontChanged();
    }
    // The walk visits children whether or not this control changed; each one tests its own flags,
    // so a child with its own colour keeps it and can still take the font.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < self->ControlCount(); ++i)
            self->Controls(i)->InheritFromParent();
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == m_Caption)
        return;
    m_Caption = caption;
    Invalidate();
    TextChanged();
}

void TControl::RequestParentRealign()
{
    if (m_Parent)
        m_Parent->Realign();
}

void TControl::SetHint(const std::string& hint)
{
    m_Hint = hint;
}

namespace {
// Null until SetPopupOpener is called; until then ContextPopup returns false even where a menu is
// set.
TControl::TPopupOpener g_PopupOpener = nullptr;
} // namespace

void TControl::SetPopupOpener(TPopupOpener opener) { g_PopupOpener = opener; }

bool TControl::ContextPopup(TPoint screen)
{
    for (TControl* c = this; c; c = c->m_Parent)
        if (c->m_PopupMenu && g_PopupOpener) {
            // The opener receives the control that holds the menu, which may be a parent of the
            // one this was called on.
            g_PopupOpener(*c->m_PopupMenu, *c, screen);
            return true;
        }
    return false;
}

// Climbs as long as the control defers to its parent, then uses the ShowHint of the one where it
// stops. A root still set to defer has no parent to ask, so its own value decides.
bool TControl::HintShown() const
{
    const TControl* c = this;
    while (c->m_ParentShowHint && c->m_Parent)
        c = c->m_Parent;
    return c->m_ShowHint;
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->m_Parent)
        if (!c->m_Visible)
            return false;
    return true;
}

// The root of the parent chain, if it is a form. A form without a parent gives itself; a control
// on a detached panel gives null.
TForm* TControl::TopLevelForm() const
{
    const TControl* c = this;
    while (c->m_Parent)
        c = c->m_Parent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TRect TControl::RectInForm() const
{
    int x = 0, y = 0;
    // The loop ends before adding the root's own Left and Top, so the result is relative to the
    // root. A button at (10, 5) in a panel at (20, 30) on the form gives (30, 35).
    for (const TControl* c = this; c->m_Parent; c = c->m_Parent) {
        x += c->m_Left;
        y += c->m_Top;
    }
    return TRect::FromBounds(x, y, m_Width, m_Height);
}

TRect TControl::VisibleRectInForm() const
{
    if (!Showing())
        return {};
    TRect r = RectInForm();
    // Clipped by every ancestor, not just the parent. A control 40 wide at Left 90 in a panel 100
    // wide keeps 10 columns.
    for (const TControl* p = m_Parent; p; p = p->m_Parent)
        r = r.Intersect(p->RectInForm());
    return r;
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    TForm* form = TopLevelForm();
    TRect r = RectInForm();
    // Without a form the origin is (0, 0), so the result is then relative to the root control.
    TPoint origin = form ? form->ClientOrigin() : TPoint{};
    return {p.X + r.Left + origin.X, p.Y + r.Top + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    // The screen position of the client origin is the whole offset, so subtracting it reverses
    // ClientToScreen.
    TPoint zero = ClientToScreen({0, 0});
    return {p.X - zero.X, p.Y - zero.Y};
}

void TControl::Invalidate()
{
    TForm* form = TopLevelForm();
    if (!form)
        return;
    TRect r = VisibleRectInForm();
    if (!r.IsEmpty())
        form->InvalidateRect(r);
}

void TControl::InvalidatePart(const TRect& part)
{
    TForm* form = TopLevelForm();
    if (!form)
        return;
    const TRect at = RectInForm();
    // The part is moved into form coordinates first, because the visible rectangle it is cut to is
    // in those.
    TRect r = part.Offset(at.Left, at.Top).Intersect(VisibleRectInForm());
    if (!r.IsEmpty())
        form->InvalidateRect(r);
}

void TControl::Repaint()
{
    Invalidate();
    if (TForm* form = TopLevelForm())
        form->PaintPending();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

// --- Form descriptions -------------------------------------------------------------

void RegisterControlsClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormEnum<TAlign>({{"alNone", TAlign::alNone}, {"alTop", TAlign::alTop}, {"alBottom", TAlign::alBottom},
                              {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}});
    RegisterFormEnum<TAlignment>({{"taLeftJustify", TAlignment::taLeftJustify},
                                  {"taRightJustify", TAlignment::taRightJustify},
                                  {"taCenter", TAlignment::taCenter}});
    RegisterFormEnum<TCursor>({{"crDefault", TCursor::crDefault}, {"crArrow", TCursor::crArrow},
                               {"crHandPoint", TCursor::crHandPoint}, {"crIBeam", TCursor::crIBeam},
                               {"crSizeAll", TCursor::crSizeAll}});
    // A font property changes one field of the control's font.
    auto font = [](void (*apply)(Ctx&, TFont&, const Prop&)) -> TFormSetter<TControl> {
        // Works on a copy of the current font and hands it back through SetFont. So Font.Name
        // followed by Font.Size keeps both, and any font property ends ParentFont.
        return [apply](Ctx& ctx, TControl& c, const Prop& p) {
            TFont f = c.Font();
            apply(ctx, f, p);
            c.SetFont(f);
        };
    };
    // ClientWidth and ClientHeight each pass the other dimension as it now is, so the two can be
    // read in either order.
    RegisterFormBaseClass<TControl>(
        "TControl", "TComponent",
        {
            {"Left", IntProperty(&TControl::SetLeft)},
            {"Top", IntProperty(&TControl::SetTop)},
            {"Width", IntProperty(&TControl::SetWidth)},
            {"Height", IntProperty(&TControl::SetHeight)},
            {"ClientWidth", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetClientSize(IntValue(ctx, p), c.ClientHeight()); }},
            {"ClientHeight", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetClientSize(c.ClientWidth(), IntValue(ctx, p)); }},
            {"Align", EnumProperty(&TControl::SetAlign)},
            {"Color", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetColor(ColorValue(ctx, p)); }},
            {"ParentColor", BoolProperty(&TControl::SetParentColor)},
            {"ParentFont", BoolProperty(&TControl::SetParentFont)},
            {"Caption", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetCaption(StringValue(ctx, p)); }},
            {"Hint", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetHint(StringValue(ctx, p)); }},
            {"ShowHint", BoolProperty(&TControl::SetShowHint)},
            {"ParentShowHint", BoolProperty(&TControl::SetParentShowHint)},
            {"Visible", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetVisible(BoolValue(ctx, p)); }},
            {"Enabled", BoolProperty(&TControl::SetEnabled)},
            {"Cursor", EnumProperty(&TControl::SetCursor)},
            {"Font.Name", font([](Ctx& ctx, TFont& f, const Prop& p) { f.SetName(StringValue(ctx, p)); })},
            {"Font.Height", font([](Ctx& ctx, TFont& f, const Prop& p) { f.SetHeight(IntValue(ctx, p)); })},
            {"Font.Size", font([](Ctx& ctx, TFont& f, const Prop& p) { f.SetSize(IntValue(ctx, p)); })},
            {"Font.Color", font([](Ctx& ctx, TFont& f, const Prop& p) { f.SetColor(ColorValue(ctx, p)); })},
            {"Font.Style", font([](Ctx& ctx, TFont& f, const Prop& p) {
                 if (p.Value.Type != TFormValue::Kind::Set)
                     FormFail(ctx, p.Line, "Font.Style: a set was expected");
                 // Starts from 0, so the listed items replace the earlier style rather than add to
                 // it; an empty set clears bold, italic and the rest.
                 TFontStyles style = 0;
                 for (const std::string& s : p.Value.Items) {
                     if (s == "fsBold") style |= fsBold;
                     else if (s == "fsItalic") style |= fsItalic;
                     else if (s == "fsUnderline") style |= fsUnderline;
                     else if (s == "fsStrikeOut") style |= fsStrikeOut;
                     else FormFail(ctx, p.Line, "Font.Style: unknown style " + s);
                 }
                 f.SetStyle(style);
             })},
            {"OnClick", EventProperty(&TControl::OnClick)},
            {"OnDblClick", EventProperty(&TControl::OnDblClick)},
            {"OnMouseDown", EventProperty(&TControl::OnMouseDown)},
            {"OnMouseUp", EventProperty(&TControl::OnMouseUp)},
            {"OnMouseMove", EventProperty(&TControl::OnMouseMove)},
        },
        // A control goes into a windowed control.
        [](Ctx& ctx, TComponent& parent, TControl& control, int line) {
            auto* host = dynamic_cast<TWinControl*>(&parent);
            if (!host)
                FormFail(ctx, line, control.Name() + " is a control inside a component that holds none");
            // SetParent also brings in the parent's colour and font, for a control whose
            // ParentColor or ParentFont is still on.
            control.SetParent(host);
        });
}

// --- TWinControl -------------------------------------------------------------

namespace {
// The windowed controls alive now, so that a handle is checked before use.
std::unordered_set<const TWinControl*>& LiveWindows()
{
    // Created on first use, so that a windowed control constructed during static initialisation
    // already finds the set.
    static std::unordered_set<const TWinControl*> live;
    return live;
}
} // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { LiveWindows().insert(this); }

// The handle is the object's address, so it must go through FindControl before it is used as a
// control.
HWND TWinControl::Handle() { return reinterpret_cast<HWND>(this); }

TWinControl* FindControl(HWND handle)
{
    // The cast pointer is only looked up in the set and not dereferenced, so a handle whose
    // control is gone gives null.
    auto* control = reinterpret_cast<TWinControl*>(handle);
    return handle && LiveWindows().count(control) ? control : nullptr;
}

TWinControl::~TWinControl()
{
    // Taken out first, so that FindControl no longer returns this control while its children are
    // being detached.
    LiveWindows().erase(this);
    // Children owned elsewhere outlive us only as orphans.
    while (!m_Controls.empty())
        m_Controls.back()->SetParent(nullptr);
}

void TWinControl::ShowingChanged()
{
    // A child's handler may add or remove controls: walk a copy.
    std::vector<TControl*> children = m_Controls;
    for (TControl* c : children)
        if (c->IsWindowed() && std::find(m_Controls.begin(), m_Controls.end(), c) != m_Controls.end())
            c->ShowingChanged();
}

// Does not detach the control from an earlier parent; SetParent does that. Calling this directly
// on a control that has a parent would leave it in two lists.
void TWinControl::InsertControl(TControl* control)
{
    // The end of the list is the front of the z-order, where ControlAtPos starts. The parent link
    // must be set before InheritFromParent, which returns at once without it.
    m_Controls.push_back(control);
    control->m_Parent = this;
    control->InheritFromParent();
    control->Invalidate();
    if (control->Align() != TAlign::alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (it == m_Controls.end())
        return;
    m_Controls.erase(it);
    control->m_Parent = nullptr;
    if (control->Align() != TAlign::alNone)
        Realign();
    // The removed control can no longer mark its own area, so the whole of this one is marked.
    Invalidate();
}

// Changes only the order among siblings and does not lay them out. For aligned controls at equal
// positions the new order takes effect at the next Realign.
void TWinControl::BringToFront(TControl* control)
{
    auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (it == m_Controls.end())
        return;
    m_Controls.erase(it);
    m_Controls.push_back(control);
    control->Invalidate();
}

namespace {
// One count for all windowed controls, so locks may nest, and each lock needs its matching unlock.
// Unlocking runs no layout by itself; RealignTree does that afterwards.
int g_AlignmentLocks = 0;
}

void TWinControl::LockAlignment(bool locked) { g_AlignmentLocks += locked ? 1 : -1; }

void TWinControl::RealignTree()
{
    // Parents go before children, because a child's layout depends on the size its parent gives
    // it. The walk also reaches children whose size did not change and so had no Resized call.
    Realign();
    for (TControl* c : m_Controls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->RealignTree();
}

void TWinControl::EnableAlign()
{
    // The test for above 0 keeps a surplus call from driving the count negative. Only the call
    // that brings it to 0 lays out, and only if a layout was asked for meanwhile.
    if (m_AlignDisabled > 0 && --m_AlignDisabled == 0 && m_AlignPending)
        Realign();
}

// Alignment, as the class library does it: first the top strips, then the
// bottom strips, then the left and then the right strips, each group in order
// of position (ties in z-order), and last the client control, which fills what
// is left. Top and bottom strips run the full width of the space left; side
// strips fill the height between them. Hidden controls take no room; a hidden
// client control (a notebook's page not shown) is still given the space left,
// so that its contents are laid out before it is first shown.
void TWinControl::Realign()
{
    if (m_AlignDisabled > 0 || g_AlignmentLocks > 0) {
        m_AlignPending = true;
        return;
    }
    m_AlignPending = false;
    TRect space = ClientRect();
    auto group = [&](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : m_Controls)
            if (c->Align() == align && c->Visible())
                list.push_back(c);
        // The strip nearest its edge comes first. Of two bottom strips ending at 100 and 80, the
        // one at 100 is placed first and stays lowest. The stable sort leaves equal positions in
        // list order.
        std::stable_sort(list.begin(), list.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case TAlign::alTop: return a->Top() < b->Top();
            case TAlign::alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case TAlign::alLeft: return a->Left() < b->Left();
            case TAlign::alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        });
        return list;
    };
    // Children are placed without re-entering this routine for each of them.
    ++m_AlignDisabled;
    // In a client area of 200 by 100, a top strip of 20 and a bottom strip of 10 leave a height of
    // 70 from y 20. A left strip 50 wide then leaves the client control 150 by 70 at (50, 20).
    for (TControl* c : group(TAlign::alTop)) {
        c->SetBounds(space.Left, space.Top, space.Width(), c->Height());
        // Read after SetBounds, which is virtual, so the space shrinks by the height the control
        // really has.
        space.Top += c->Height();
    }
    for (TControl* c : group(TAlign::alBottom)) {
        c->SetBounds(space.Left, space.Bottom - c->Height(), space.Width(), c->Height());
        space.Bottom -= c->Height();
    }
    for (TControl* c : group(TAlign::alLeft)) {
        c->SetBounds(space.Left, space.Top, c->Width(), std::max(0, space.Height()));
        space.Left += c->Width();
    }
    for (TControl* c : group(TAlign::alRight)) {
        c->SetBounds(space.Right - c->Width(), space.Top, c->Width(), std::max(0, space.Height()));
        space.Right -= c->Width();
    }
    // Several client controls all get the same rectangle. Strips of 60 and 50 in a height of 100
    // leave -10, which is passed as 0.
    for (TControl* c : m_Controls)
        if (c->Align() == TAlign::alClient)
            c->SetBounds(space.Left, space.Top, std::max(0, space.Width()), std::max(0, space.Height()));
    --m_AlignDisabled;
    // The SetBounds calls above set this flag through RequestParentRealign. Those requests are met
    // by now, and leaving it set would cause another layout at a later EnableAlign.
    m_AlignPending = false;
}

TControl* TWinControl::ControlAtPos(int x, int y)
{
    // Searched from the back of the list, so that the frontmost of overlapping children is hit.
    for (auto it = m_Controls.rbegin(); it != m_Controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->Visible() || !c->BoundsRect().Contains(x, y))
            continue;
        // A disabled child still covers what lies behind it: the search ends here and does not go
        // on to a sibling beneath.
        if (!c->Enabled())
            return this;
        // The point is shifted into the child's coordinates: (30, 25) over a child at (20, 10)
        // becomes (10, 15). The child returns itself if none of its own children is hit.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            return w->ControlAtPos(x - c->Left(), y - c->Top());
        return c;
    }
    return this;
}

bool TWinControl::DialogChar(char32_t ch)
{
    // A child may free controls when it acts; walk a copy.
    std::vector<TControl*> children = m_Controls;
    // The first child to act ends the walk, so of two with the same accelerator the one earlier in
    // the list gets it.
    for (TControl* c : children)
        if (c->DialogChar(ch))
            return true;
    return false;
}
