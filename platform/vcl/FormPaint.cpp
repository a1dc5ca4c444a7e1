// The paint cycle of a form: invalidated rectangles wait in the top-level
// form's damage list until it paints; then the form and its children repaint
// them, parent first, clipped, and the window presents what was repainted
// together with what the form's canvas drew outside a paint.
#include "platform/vcl/Forms.h"

#include <memory>
#include <vector>

#include "platform/vcl/FormHost.h"
#include "platform/vcl/TemporaryChange.h"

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
                form->m_DrawnOutsidePaint.Add(r);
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
    m_Dirty.Add(r.Intersect(ClientRect()));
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
        FormHost()->RunHandler([&] { OnPaint(this); });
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
    if (m_Dirty.Empty() && m_DrawnOutsidePaint.Empty())
        return;
    // Cleared also when a control's painting fails, so the next turn paints.
    const TTemporaryChange<bool> painting(m_Painting, true);
    m_PaintStack.clear();
    std::vector<TRect> rects = m_Dirty.Take();
    for (const TRect& r : rects)
        PaintControl(this, TRegion(r), {0, 0});
    // Drawn rectangles that a repainted one covers need no second present.
    for (const TRect& d : m_DrawnOutsidePaint.Rects()) {
        bool covered = false;
        for (const TRect& r : rects)
            covered = covered || r.Union(d) == r;
        if (!covered)
            rects.push_back(d);
    }
    m_DrawnOutsidePaint.Clear();
    for (const TRect& r : rects)
        m_PresentedPixels += static_cast<long long>(r.Width()) * r.Height();
    m_Native->Present(m_Frame, rects);
}
