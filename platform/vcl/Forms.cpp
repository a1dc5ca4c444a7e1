// Forms: life cycle, placement, docking, drawing and input of a top-level or
// docked form. Its paint cycle (FormPaint.cpp) and its input dispatch
// (FormInput.cpp) are objects of their own that the form holds.
#include "platform/vcl/Forms.h"

#include <algorithm>

#include "platform/vcl/FormHost.h"
#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/ScreenFit.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TemporaryChange.h"

// --- TForm: life cycle ---------------------------------------------------------

TForm::TForm(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
    m_Width = 320;
    m_Height = 240;
    // m_Created is still false here, so this creates no window and runs no handler.
    SetVisible(false);
}

TForm::~TForm()
{
    // From here on ShowingChanged runs neither OnShow nor OnHide for a docked form, whatever the
    // teardown below does to its visibility.
    m_Destroying = true;
    // A form deleted without Free still gets its OnDestroy.
    BeforeDestruction();
    TFormHost* host = FormHost();
    if (host)
        host->FormFreed(this);
    // Controls go before the native window they draw in.
    while (ComponentCount() > 0)
        Free(Components(ComponentCount() - 1));
    m_Native.reset();
    // Its controls told the form as they went; the form itself is past
    // telling (a control's destructor no longer sees a form): the host hears
    // of it, and of any children not owned here, from the form.
    if (host)
        host->ControlGone(this);
}

// Can be reached twice, before the destructor and again from it, so a flag lets OnDestroy run
// once. A form whose AfterConstruction never ran gets no OnDestroy, matching the OnCreate it never
// had.
void TForm::BeforeDestruction()
{
    if (m_DestroyEventRan)
        return;
    // Set before the handler runs, so that a second call from inside OnDestroy returns at once.
    m_DestroyEventRan = true;
    if (m_Created && OnDestroy && FormHost())
        FormHost()->RunHandler([&] { OnDestroy(this); });
}

void TForm::AfterConstruction()
{
    // Set before OnCreate, so that a handler that shows or resizes the form gets its window and
    // its OnResize. While the flag is false, as during loading, SetVisible and Resized touch no
    // window and run no handler.
    m_Created = true;
    if (OnCreate)
        FormHost()->RunHandler([&] { OnCreate(this); });
}

namespace {

// One loader serves all forms of the program; it is null until SetLoader is called, and LoadForm
// throws as long as it is.
TFormLoader InstalledLoader = nullptr;

} // namespace

void TForm::SetLoader(TFormLoader loader) { InstalledLoader = loader; }

TFormLoader TForm::Loader() { return InstalledLoader; }

void TForm::LoadForm(const char* resourceName, const THandlerTable& handlers)
{
    if (!InstalledLoader)
        throw Exception(std::string("No form loader is installed to read the form ") + resourceName);
    InstalledLoader(this, resourceName, handlers);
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

// Falls back to the current bounds when no normal ones were saved, and for a docked form, whose
// bounds a change of window state leaves alone.
TRect TForm::NormalBounds() const
{
    if (m_WindowState != TWindowState::wsNormal && IsTopLevel() && !m_RestoredBounds.IsEmpty())
        return m_RestoredBounds;
    return BoundsRect();
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == m_WindowState)
        return;
    // Saved only when leaving the normal state, so going from maximised to minimised keeps the
    // true normal bounds. A 320 x 240 form at (100, 80) that is maximised on a 1920 x 1080 screen,
    // then minimised, then set to normal returns to (100, 80) at 320 x 240.
    if (m_WindowState == TWindowState::wsNormal)
        m_RestoredBounds = BoundsRect();
    // Stored before SetBounds below, so that an OnResize handler asking for NormalBounds already
    // gets the answer for the new state.
    m_WindowState = state;
    // A docked form records the state but keeps the place its parent gave it.
    if (!IsTopLevel())
        return;
    if (state == TWindowState::wsMaximized) {
        TSize screen = FormHost()->Backend().ScreenSize();
        SetBounds(0, 0, screen.cx, screen.cy);
    } else if (state == TWindowState::wsNormal && !m_RestoredBounds.IsEmpty()) {
        SetBounds(m_RestoredBounds.Left, m_RestoredBounds.Top, m_RestoredBounds.Width(), m_RestoredBounds.Height());
    }
}

void TForm::SetIcon(const TBitmap& icon, const std::vector<bool>& opaque)
{
    // The icon is kept as well as passed on, because a form often gets it before its window
    // exists; CreateNativeWindow then applies it.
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
    m_Native = FormHost()->Backend().CreateNativeWindow(params);
    if (!m_Icon.Empty())
        m_Native->SetIcon(m_Icon, m_IconMask);
    // The frame has the size of the form from the start; Canvas takes a frame of width 0 to mean
    // that there is nothing to draw into yet.
    m_Frame.Resize(Width(), Height(), ColorToPixel(Color()));
    FormHost()->RegisterTopLevel(this);
}

void TForm::ApplyPosition()
{
    TRect area;
    if (m_Position == TPosition::poScreenCenter) {
        const TSize screen = FormHost()->Backend().ScreenSize();
        area = {0, 0, screen.cx, screen.cy};
    } else if (m_Position == TPosition::poMainFormCenter) {
        TForm* main = FormHost()->MainForm();
        // Without another top-level main form to centre on, the form keeps the bounds it has.
        if (!main || main == this || !main->IsTopLevel())
            return;
        area = main->BoundsRect();
    } else {
        return;
    }
    // A 320 x 240 form on a 1920 x 1080 screen goes to (800, 420). A form taller than the area
    // gets a top above it: height 1200 gives -60, which KeepTitleBarReachable then corrects as the
    // form shows.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TForm::KeepTitleBarReachable()
{
    const TRect placed = WithReachableTitleBar(BoundsRect(), FormHost()->Backend().WorkArea());
    if (placed != BoundsRect())
        SetBounds(placed.Left, placed.Top, placed.Width(), placed.Height());
}

HWND TForm::Handle()
{
    if (IsTopLevel() && !m_Native)
        CreateNativeWindow();
    return TWinControl::Handle();
}

void TForm::SetVisible(bool visible)
{
    // Read before the base class changes it: OnShow and OnHide run on a real change, not when the
    // same value is set again.
    bool was = Visible();
    {
        // A top-level form tells its docked forms only once its window shows.
        const TTemporaryChange<bool> inSetVisible(m_InSetVisible, IsTopLevel());
        TControl::SetVisible(visible);
    }
    // For a docked form the base class call is enough, as its OnShow and OnHide come from
    // ShowingChanged.
    if (!IsTopLevel())
        return;
    if (m_Created) {
        if (visible) {
            // The position is applied only while there is no window yet, so a form that was moved,
            // hidden and shown again stays where it was.
            if (!m_Native)
                ApplyPosition();
            KeepTitleBarReachable();
            // Called for its effect: it creates the window that the next line needs.
            Handle();
            m_Native->Show();
            InvalidateRect(ClientRect());
            // Paints now instead of waiting for the loop, so the window has its contents before
            // OnShow runs.
            PaintPending();
            if (!was && OnShow)
                FormHost()->RunHandler([&] { OnShow(this); });
        } else if (m_Native) {
            m_Native->Hide();
            if (was && OnHide)
                FormHost()->RunHandler([&] { OnHide(this); });
        }
    }
    // The docked forms are told here, after this form's own OnShow or OnHide. The base method is
    // called directly, because TForm::ShowingChanged was held back by m_InSetVisible above.
    if (was != visible)
        TCustomControl::ShowingChanged();
}

void TForm::SetParent(TWinControl* parent)
{
    // Done while the form still counts as top-level, and unregistered before the window goes.
    // Taking the parent away again creates no window here; the next Handle call does.
    if (parent && m_Native) {
        // A parented form is a child control: it draws in its parent's window.
        FormHost()->UnregisterTopLevel(this);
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
        // Forgets the docked state, so that a form docked again later starts as not shown and gets
        // a fresh OnShow.
        m_DockedShown = false;
        if (!m_InSetVisible)
            TCustomControl::ShowingChanged();
        return;
    }
    const bool showing = m_Created && !Destroying() && Showing();
    if (showing != m_DockedShown) {
        // Updated before the handler, so that a visibility change made inside it is compared with
        // the new state and does not run the same event twice.
        m_DockedShown = showing;
        if (showing && OnShow)
            FormHost()->RunHandler([&] { OnShow(this); });
        else if (!showing && OnHide && m_Created && !Destroying())
            FormHost()->RunHandler([&] { OnHide(this); });
    }
    TCustomControl::ShowingChanged();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    TCustomControl::SetBounds(left, top, width, height);
    if (IsTopLevel() && m_Native) {
        m_Native->SetBounds(BoundsRect());
        // A plain move keeps the frame and repaints nothing. A new size replaces the frame's
        // contents, so the canvas is aimed at it again and the whole client area is marked.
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
        FormHost()->RunHandler([&] { OnResize(this); });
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
    // A docked form adds its own offset to its parent's screen position: at (10, 20) in a parent
    // whose client area starts at (300, 200) it gives (310, 220).
    TPoint p = Parent()->ClientToScreen({0, 0});
    return {p.X + Left(), p.Y + Top()};
}

void TForm::Close()
{
    // A function and not a stored value, because OnClose may change which form is the main one; it
    // is asked again afterwards.
    auto isMain = [this] { return FormHost() && FormHost()->MainForm() == this; };
    // The default that OnClose receives by reference and may replace; without a handler a main
    // form ends the program and another form hides.
    TCloseAction action = isMain() ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (isMain()) {
        FormHost()->Terminate();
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
    // Deletion is left to the host because the caller may be one of this form's own handlers,
    // still running. Without a host nothing is released.
    if (TFormHost* host = FormHost())
        host->DeferRelease(this);
}

// --- TForm: drawing ------------------------------------------------------------

TCanvas& TForm::Canvas()
{
    TForm* top = TopLevelForm();
    if (!m_Canvas) {
        m_Canvas = std::make_unique<TCanvas>();
        // Drawing outside the paint cycle is presented at the end of the loop
        // turn, rectangle by rectangle as drawn; inside it, the cycle presents.
        m_Canvas->OnDrawn = [this](const TRect& r) {
            // Looked up at each drawing, since the form may have been docked elsewhere since the
            // canvas was made.
            if (TForm* form = TopLevelForm())
                form->m_Painter.Drawn(r);
        };
    }
    // Paint has already set target and clip; setting them again here would widen the clip to the
    // form's whole visible area in the middle of a paint.
    if (m_InOnPaint)
        return *m_Canvas;
    // Outside OnPaint each call sets font, brush colour and target afresh, so a caller that
    // changes them should keep the returned reference while it draws.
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
        // The rectangle moves to the top-level form's coordinates in one step: for a form docked
        // at (50, 30), its corner (0, 0) becomes (50, 30).
        if (TForm* top = TopLevelForm())
            top->InvalidateRect(r.Offset(RectInForm().Left, RectInForm().Top));
        return;
    }
    m_Painter.Invalidate(r.Intersect(ClientRect()));
}

void TForm::Paint(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
    if (OnPaint) {
        // OnPaint draws on the form's canvas, clipped as this paint is.
        TCanvas& formCanvas = Canvas();
        // Must follow Canvas(), which aims at the whole visible area, and come before m_InOnPaint
        // is set, after which Canvas() returns the canvas untouched.
        formCanvas.SetTarget(canvas.Target(), canvas.Origin(), canvas.ClipRegion());
        const TTemporaryChange<bool> inOnPaint(m_InOnPaint, true);
        FormHost()->RunHandler([&] { OnPaint(this); });
    }
}

void TForm::PaintPending()
{
    TForm* top = TopLevelForm();
    if (top && top != this) {
        top->PaintPending();
        return;
    }
    // Without a window the marked rectangles stay in the painter's list until a later paint.
    if (m_Native)
        m_Painter.PaintPending(*this, m_Frame, *m_Native);
}

// --- TForm: input ----------------------------------------------------------------

void TForm::ControlDestroyed(TControl* control)
{
    // The input dispatch lets go of the control first, so no later event reaches it; this happens
    // even when there is no host to tell.
    m_Input.ControlDestroyed(control);
    if (TFormHost* host = FormHost())
        host->ControlGone(control);
}

void TForm::BeginSystemMove()
{
    if (m_Native)
        m_Native->BeginSystemMove();
}
