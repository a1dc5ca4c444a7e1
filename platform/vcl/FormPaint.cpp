// The paint cycle of a top-level form (TFormPainter, Forms.h): invalidated
// rectangles wait in the damage list until the form paints; then the form and
// its children repaint them, parent first, clipped, and the window presents
// what was repainted together with what the form's canvas drew outside a paint.
#include "platform/vcl/Forms.h"

#include <vector>

#include "platform/vcl/TemporaryChange.h"

// Children are painted after their parent, clipped to it: graphic controls
// first, in z-order, then windowed controls, in z-order, as windowed children
// are windows above their parent's own drawing. With child clipping, an opaque
// child takes its rectangle out of the clip of its parent and of every child
// painted before it, so each pixel is filled by the one control that shows there
// and by the transparent ones above it.
void TFormPainter::PaintControl(TControl* control, const TRegion& clip, TPoint origin)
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
        TCanvas canvas(m_Frame, origin, region);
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

void TFormPainter::PaintPending(TControl& root, TPixelBuffer& frame, TNativeWindow& window)
{
    if (m_Painting)
        return;
    if (m_Dirty.Empty() && m_DrawnOutsidePaint.Empty())
        return;
    // Cleared also when a control's painting fails, so the next turn paints.
    const TTemporaryChange<bool> painting(m_Painting, true);
    const TTemporaryChange<TPixelBuffer*> target(m_Frame, &frame);
    m_PaintStack.clear();
    std::vector<TRect> rects = m_Dirty.Take();
    for (const TRect& r : rects)
        PaintControl(&root, TRegion(r), {0, 0});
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
    window.Present(frame, rects);
}
