// Forms: life cycle, placement and the paint cycle of a top-level or docked
// form. Its input dispatch is in FormInput.cpp.
#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TemporaryChange.h"

// --- TForm: life cycle ---------------------------------------------------------

TForm::TForm(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
    m_Width = 320;
    m_Height = 240;
    SetVisible(false);
}

TForm::~TForm()
{
    m_Destroying = true;
    // A form deleted without Free still gets its OnDestroy.
    BeforeDestruction();
    if (Application)
        Application->FormFreed(this);
    // Controls go before the native window they draw in.
    while (ComponentCount() > 0)
        Free(Components(ComponentCount() - 1));
    m_Native.reset();
}

void TForm::BeforeDestruction()
{
    if (m_DestroyEventRan)
        return;
    m_DestroyEventRan = true;
    if (m_Created && OnDestroy && Application)
        Application->SafeCall([&] { OnDestroy(this); });
}

void TForm::AfterConstruction()
{
    m_Created = true;
    if (OnCreate)
        Application->SafeCall([&] { OnCreate(this); });
}

void TForm::LoadForm(const char* resourceName, const THandlerTable& handlers)
{
    ReadFormResource(this, resourceName, handlers);
}

TComponent* TForm::FindRequired(const char* name)
{
    TComponent* c = FindComponent(name);
    if (!c)
        throw Exception(std::string("The form ") + this->Name() + " has no component named " + name);
    return c;
}

void TForm::ThrowWrongClass(const char* name)
{
    throw Exception(std::string("The component ") + name + " of form " + this->Name() + " has another class");
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == m_WindowState)
        return;
    if (m_WindowState == TWindowState::wsNormal)
        m_RestoredBounds = BoundsRect();
    m_WindowState = state;
    if (!IsTopLevel())
        return;
    if (state == TWindowState::wsMaximized) {
        TSize screen = Application->Backend().ScreenSize();
        SetBounds(0, 0, screen.cx, screen.cy);
    } else if (state == TWindowState::wsNormal && !m_RestoredBounds.IsEmpty()) {
        SetBounds(m_RestoredBounds.Left, m_RestoredBounds.Top, m_RestoredBounds.Width(), m_RestoredBounds.Height());
    }
}

void TForm::SetIcon(const TBitmap& icon, const std::vector<bool>& opaque)
{
    m_Icon = icon;
    m_IconMask = opaque;
    if (m_Native)
        m_Native->SetIcon(m_Icon, m_IconMask);
}

// The description's root takes these properties, whatever the form's class.
void RegisterFormsClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormEnum<TFormBorderStyle>({{"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
                                        {"bsSizeable", TFormBorderStyle::bsSizeable},
                                        {"bsDialog", TFormBorderStyle::bsDialog},
                                        {"bsToolWindow", TFormBorderStyle::bsToolWindow}});
    RegisterFormEnum<TFormStyle>({{"fsNormal", TFormStyle::fsNormal}, {"fsStayOnTop", TFormStyle::fsStayOnTop}});
    RegisterFormEnum<TPosition>({{"poDesigned", TPosition::poDesigned}, {"poDefault", TPosition::poDefault},
                                 {"poScreenCenter", TPosition::poScreenCenter},
                                 {"poMainFormCenter", TPosition::poMainFormCenter}});
    RegisterFormBaseClass<TForm>(
        "TForm", "TControl",
        {
            {"BorderStyle", EnumProperty(&TForm::SetBorderStyle)},
            {"FormStyle", EnumProperty(&TForm::SetFormStyle)},
            {"Position", EnumProperty(&TForm::SetPosition)},
            {"KeyPreview", BoolProperty(&TForm::SetKeyPreview)},
            {"Icon",
             [](Ctx& ctx, TForm& x, const Prop& p) {
                 TBitmap icon;
                 std::vector<bool> opaque;
                 IconValue(ctx, p, icon, opaque);
                 x.SetIcon(icon, opaque);
             }},
            {"OnCreate", EventProperty(&TForm::OnCreate)},
            {"OnDestroy", EventProperty(&TForm::OnDestroy)},
            {"OnShow", EventProperty(&TForm::OnShow)},
            {"OnHide", EventProperty(&TForm::OnHide)},
            {"OnResize", EventProperty(&TForm::OnResize)},
            {"OnPaint", EventProperty(&TForm::OnPaint)},
            {"OnClose", EventProperty(&TForm::OnClose)},
            {"OnKeyDown", EventProperty(&TForm::OnKeyDown)},
            {"OnKeyUp", EventProperty(&TForm::OnKeyUp)},
            {"OnKeyPress", EventProperty(&TForm::OnKeyPress)},
        });
}

void TForm::CreateNativeWindow()
{
    TWindowParams params;
    params.Title = Caption();
    params.Bounds = BoundsRect();
    params.Borderless = m_BorderStyle == TFormBorderStyle::bsNone;
    params.StayOnTop = m_FormStyle == TFormStyle::fsStayOnTop;
    m_Native = Application->Backend().CreateNativeWindow(params);
    if (!m_Icon.Empty())
        m_Native->SetIcon(m_Icon, m_IconMask);
    m_Frame.Resize(Width(), Height(), ColorToPixel(Color()));
    Application->RegisterTopLevel(this);
}

void TForm::ApplyPosition()
{
    TRect area;
    if (m_Position == TPosition::poScreenCenter) {
        const TSize screen = Application->Backend().ScreenSize();
        area = {0, 0, screen.cx, screen.cy};
    } else if (m_Position == TPosition::poMainFormCenter) {
        TForm* main = Application->MainForm();
        if (!main || main == this || !main->IsTopLevel())
            return;
        area = main->BoundsRect();
    } else {
        return;
    }
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

HWND TForm::Handle()
{
    if (IsTopLevel() && !m_Native)
        CreateNativeWindow();
    return TWinControl::Handle();
}

void TForm::SetVisible(bool visible)
{
    bool was = Visible();
    {
        // A top-level form tells its docked forms only once its window shows.
        const TTemporaryChange<bool> inSetVisible(m_InSetVisible, IsTopLevel());
        TControl::SetVisible(visible);
    }
    if (!IsTopLevel())
        return;
    if (m_Created) {
        if (visible) {
            if (!m_Native)
                ApplyPosition();
            Handle();
            m_Native->Show();
            InvalidateRect(ClientRect());
            PaintPending();
            if (!was && OnShow)
                Application->SafeCall([&] { OnShow(this); });
        } else if (m_Native) {
            m_Native->Hide();
            if (was && OnHide)
                Application->SafeCall([&] { OnHide(this); });
        }
    }
    if (was != visible)
        TCustomControl::ShowingChanged();
}

void TForm::SetParent(TWinControl* parent)
{
    if (parent && m_Native) {
        // A parented form is a child control: it draws in its parent's window.
        Application->UnregisterTopLevel(this);
        m_Native.reset();
    }
    TCustomControl::SetParent(parent);
}

// A docked form is shown and hidden with the controls it sits in: OnShow runs
// each time it comes into view (its notebook page is shown, say) and OnHide
// each time it goes out of view.
void TForm::ShowingChanged()
{
    if (IsTopLevel()) {
        m_DockedShown = false;
        if (!m_InSetVisible)
            TCustomControl::ShowingChanged();
        return;
    }
    const bool showing = m_Created && !Destroying() && Showing();
    if (showing != m_DockedShown) {
        m_DockedShown = showing;
        if (showing && OnShow)
            Application->SafeCall([&] { OnShow(this); });
        else if (!showing && OnHide && m_Created && !Destroying())
            Application->SafeCall([&] { OnHide(this); });
    }
    TCustomControl::ShowingChanged();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    if (IsTopLevel() && m_Native) {
        m_Native->SetBounds(BoundsRect());
        if (m_Frame.Width() != Width() || m_Frame.Height() != Height()) {
            m_Frame.Resize(Width(), Height(), ColorToPixel(Color()));
            if (m_Canvas)
                m_Canvas->SetTarget(&m_Frame, {0, 0}, ClientRect());
            InvalidateRect(ClientRect());
        }
    }
}

void TForm::Resized()
{
    TCustomControl::Resized();
    if (m_Created && OnResize)
        Application->SafeCall([&] { OnResize(this); });
}

void TForm::TextChanged()
{
    if (m_Native)
        m_Native->SetTitle(Caption());
}

TPoint TForm::ClientOrigin() const
{
    if (IsTopLevel())
        return {Left(), Top()};
    TPoint p = Parent()->ClientToScreen({0, 0});
    return {p.X + Left(), p.Y + Top()};
}

void TForm::Close()
{
    TCloseAction action = (Application && Application->MainForm() == this) ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == TCloseAction::caHide)
        Hide();
    else if (action == TCloseAction::caFree)
        Release();
    else if (action == TCloseAction::caMinimize)
        SetWindowState(TWindowState::wsMinimized);
}

void TForm::Release()
{
    if (Application)
        Application->DeferRelease(this);
}

// --- TForm: painting -------------------------------------------------------------

namespace {

// Adds a rectangle to a list, merged with one it overlaps or touches; a long
// list collapses into one.
void AddMergedRect(std::vector<TRect>& list, TRect r)
{
    if (r.IsEmpty())
        return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = list.begin(); it != list.end(); ++it) {
            TRect grown{it->Left - 1, it->Top - 1, it->Right + 1, it->Bottom + 1};
            if (!grown.Intersect(r).IsEmpty()) {
                r = it->Union(r);
                list.erase(it);
                merged = true;
                break;
            }
        }
    }
    list.push_back(r);
    if (list.size() > 16) {
        TRect all;
        for (const TRect& d : list)
            all = all.Union(d);
        list.assign(1, all);
    }
}

} // namespace


TCanvas& TForm::Canvas()
{
    TForm* top = TopLevelForm();
    if (!m_Canvas) {
        m_Canvas = std::make_unique<TCanvas>();
        // Drawing outside the paint cycle is presented at the end of the loop
        // turn, rectangle by rectangle as drawn; inside it, the cycle presents.
        m_Canvas->OnDrawn = [this](const TRect& r) {
            TForm* form = TopLevelForm();
            if (form && !form->m_Painting)
                AddMergedRect(form->m_DrawnOutsidePaint, r);
        };
    }
    if (m_InOnPaint)
        return *m_Canvas;
    m_Canvas->Font = Font();
    m_Canvas->Brush.Color = Color();
    if (top && top->m_Frame.Width() > 0) {
        TRect r = RectInForm();
        m_Canvas->SetTarget(&top->m_Frame, {r.Left, r.Top}, VisibleRectInForm());
    } else {
        m_Canvas->SetTarget(nullptr, {0, 0}, TRect{});
    }
    return *m_Canvas;
}

void TForm::InvalidateRect(const TRect& r)
{
    if (!IsTopLevel()) {
        if (TForm* top = TopLevelForm())
            top->InvalidateRect(r.Offset(RectInForm().Left, RectInForm().Top));
        return;
    }
    AddMergedRect(m_Dirty, r.Intersect(ClientRect()));
}

void TForm::Paint(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    if (OnPaint) {
        // OnPaint draws on the form's canvas, clipped as this paint is.
        TCanvas& formCanvas = Canvas();
        formCanvas.SetTarget(canvas.Target(), canvas.Origin(), canvas.ClipRegion());
        const TTemporaryChange<bool> inOnPaint(m_InOnPaint, true);
        Application->SafeCall([&] { OnPaint(this); });
    }
}

// Children are painted after their parent, clipped to it: graphic controls
// first, in z-order, then windowed controls, in z-order, as windowed children
// are windows above their parent's own drawing. With child clipping, an opaque
// child takes its rectangle out of the clip of its parent and of every child
// painted before it, so each pixel is filled by the one control that shows there
// and by the transparent ones above it.
void TForm::PaintControl(TControl* control, const TRegion& clip, TPoint origin)
{
    if (!control->Visible())
        return;
    TRegion region = clip.Intersect(TRect::FromBounds(origin.X, origin.Y, control->Width(), control->Height()));
    if (region.IsEmpty())
        return;
    // The children that show in the region, in paint order, on the scratch
    // stack shared by every level of this walk.
    const size_t base = m_PaintStack.size();
    // Only a TWinControl is windowed, and the test is far cheaper than a
    // dynamic_cast down a deep class tree at every control of the walk.
    if (auto* parent = control->IsWindowed() ? static_cast<TWinControl*>(control) : nullptr) {
        const TRect reach = region.Bounds();
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < parent->ControlCount(); ++i) {
                TControl* child = parent->Controls(i);
                if (!child->Visible() || child->IsWindowed() != (pass == 1))
                    continue;
                const TRect bounds =
                    TRect::FromBounds(origin.X + child->Left(), origin.Y + child->Top(), child->Width(), child->Height());
                if (!bounds.Intersect(reach).IsEmpty())
                    m_PaintStack.push_back({child, bounds, {}});
            }
    }
    // Walking down from the topmost child, each one is clipped to what the
    // opaque children above it leave; what is left at the end is the parent's.
    for (size_t k = m_PaintStack.size(); k-- > base;) {
        TPaintItem& item = m_PaintStack[k];
        item.Clip = region.Intersect(item.Bounds);
        if (m_ChildClipping == TChildClipping::ccClip && item.Control->Opaque())
            region.Subtract(item.Bounds);
    }
    if (!region.IsEmpty()) {
        TCanvas canvas(&m_Frame, origin, region);
        canvas.Font = control->Font();
        canvas.Brush.Color = control->Color();
        control->Paint(canvas);
    }
    // A child's walk pushes on the stack and takes its items off again, so the
    // stack may move: each item is taken by value.
    const size_t end = m_PaintStack.size();
    for (size_t k = base; k < end; ++k) {
        const TPaintItem item = m_PaintStack[k];
        if (!item.Clip.IsEmpty())
            PaintControl(item.Control, item.Clip, {item.Bounds.Left, item.Bounds.Top});
    }
    m_PaintStack.resize(base);
}

void TForm::PaintPending()
{
    TForm* top = TopLevelForm();
    if (top && top != this) {
        top->PaintPending();
        return;
    }
    if (!m_Native || m_Painting)
        return;
    if (m_Dirty.empty() && m_DrawnOutsidePaint.empty())
        return;
    // Cleared also when a control's painting fails, so the next turn paints.
    const TTemporaryChange<bool> painting(m_Painting, true);
    m_PaintStack.clear();
    std::vector<TRect> rects;
    rects.swap(m_Dirty);
    for (const TRect& r : rects)
        PaintControl(this, TRegion(r), {0, 0});
    // Drawn rectangles that a repainted one covers need no second present.
    for (const TRect& d : m_DrawnOutsidePaint) {
        bool covered = false;
        for (const TRect& r : rects)
            covered = covered || r.Union(d) == r;
        if (!covered)
            rects.push_back(d);
    }
    m_DrawnOutsidePaint.clear();
    for (const TRect& r : rects)
        m_PresentedPixels += static_cast<long long>(r.Width()) * r.Height();
    m_Native->Present(m_Frame, rects);
}
