/*
 * Paints panels, pictures and notebooks, and registers the properties through which a form
 * description sets them up. Paint methods work from stored state, so a change shows once the
 * control is invalidated and painted again. A notebook keeps no list of pages: they are its TPage
 * children, and an index is a position among those. A page change ends in ShowPageQuietly, which
 * SetPageIndex follows with the event and a form description puts off until layout is done.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/Look.h"
#include "platform/vcl/TextLayout.h"

// --- TPanel ------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TCustomControl(owner)
{
    m_Width = 185;
    m_Height = 41;
}

void TPanel::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    // Each bevel is BevelWidth pixels deep; a space takes the room and draws nothing.
    auto bevel = [&](TBevelCut cut) {
        switch (cut) {
        case TBevelCut::bvNone:
            break;
        case TBevelCut::bvLowered:
            r = Look::Edge(canvas, r, Look::TRelief::Lowered, m_BevelWidth);
            break;
        case TBevelCut::bvRaised:
            r = Look::Edge(canvas, r, Look::TRelief::Raised, m_BevelWidth);
            break;
        case TBevelCut::bvSpace: {
            // A negative width counts as zero here, or the rectangle would grow past the panel.
            const int n = std::max(0, m_BevelWidth);
            r = {r.Left + n, r.Top + n, r.Right - n, r.Bottom - n};
            break;
        }
        }
    };
    // Outer goes before inner because each call replaces r with what is left inside it, and the
    // caption is laid out in the remainder. Two bvSpace bevels of width 2 turn 185 by 41 into 181
    // by 37, then 177 by 33.
    bevel(m_BevelOuter);
    bevel(m_BevelInner);
    if (Caption().empty())
        return;
    canvas.Font = Font();
    canvas.Brush.Style = TBrushStyle::Clear;
    TextLayout::DrawBlock(canvas, r, TextLayout::StripAccel(Caption()), m_Alignment, TextLayout::VCenter, false);
}

// --- TImage ------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner)
{
    m_Width = 105;
    m_Height = 105;
}

void TImage::AssignPicture(const TBitmap& picture)
{
    m_Picture = picture;
    // An empty picture leaves the bounds alone, so clearing an auto-sized image does not collapse
    // it.
    if (m_AutoSize && !m_Picture.Empty())
        SetBounds(Left(), Top(), m_Picture.Width(), m_Picture.Height());
    Invalidate();
}

// The repaint is requested when the canvas is handed out, not when something is drawn on it. A
// caller that keeps the reference past the next paint must call this again, or invalidate the
// control, for later drawing to show.
TCanvas& TImage::Canvas()
{
    if (m_Picture.Empty())
        m_Picture.SetSize(Width(), Height());
    // Whatever is drawn on the picture shows at the next paint.
    Invalidate();
    return m_Picture.Canvas();
}

void TImage::SetAutoSize(bool v)
{
    // Switching off keeps the current bounds; the earlier size is not remembered.
    m_AutoSize = v;
    if (v && !m_Picture.Empty())
        SetBounds(Left(), Top(), m_Picture.Width(), m_Picture.Height());
}

void TImage::Paint(TCanvas& canvas)
{
    if (m_Picture.Empty())
        return;
    // Stretching takes precedence: Center and Transparent have no effect on the drawing once it is
    // set.
    if (m_Stretch) {
        canvas.StretchDraw(ClientRect(), m_Picture);
        return;
    }
    int x = 0, y = 0;
    if (m_Center) {
        // The offset goes negative for a picture larger than the control, which then shows its
        // middle: 205 pixels in 105 give -50.
        x = (Width() - m_Picture.Width()) / 2;
        y = (Height() - m_Picture.Height()) / 2;
    }
    if (m_Transparent)
        canvas.DrawTransparent(x, y, m_Picture, m_Picture.Pixels().Pixel(0, m_Picture.Height() - 1));
    else
        canvas.Draw(x, y, m_Picture);
}

bool TImage::Opaque() const
{
    if (m_Picture.Empty() || m_Transparent)
        return false;
    if (m_Stretch)
        return true;
    // These offsets must stay the same as those in Paint, or the answer no longer describes what
    // is drawn. Both edges need the test because the division drops the remainder: a picture 104
    // wide centred in 105 starts at 0 but ends one column short.
    const int x = m_Center ? (Width() - m_Picture.Width()) / 2 : 0;
    const int y = m_Center ? (Height() - m_Picture.Height()) / 2 : 0;
    return x <= 0 && y <= 0 && x + m_Picture.Width() >= Width() && y + m_Picture.Height() >= Height();
}

// --- Form descriptions -------------------------------------------------------------

void RegisterExtCtrlsClasses()
{
    using Ctx = TFormReadContext;
    using Prop = TFormProperty;
    RegisterFormEnum<TBevelCut>({{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered},
                                 {"bvRaised", TBevelCut::bvRaised}, {"bvSpace", TBevelCut::bvSpace}});
    RegisterFormClass<TPanel>(
        "TPanel", "TControl",
        {
            {"BevelOuter", EnumProperty(&TPanel::SetBevelOuter)},
            {"BevelInner", EnumProperty(&TPanel::SetBevelInner)},
            {"BevelWidth", IntProperty(&TPanel::SetBevelWidth)},
            {"Alignment", EnumProperty(&TPanel::SetAlignment)},
        });
    RegisterFormClass<TImage>(
        "TImage", "TControl",
        {
            {"Picture", [](Ctx& ctx, TImage& x, const Prop& p) { x.AssignPicture(PictureValue(ctx, p)); }},
            {"Stretch", BoolProperty(&TImage::SetStretch)},
            {"Center", BoolProperty(&TImage::SetCenter)},
            {"Transparent", BoolProperty(&TImage::SetTransparent)},
            {"AutoSize", BoolProperty(&TImage::SetAutoSize)},
        });
    RegisterFormClass<TNotebook>(
        "TNotebook", "TControl",
        {
            // The page shows once the pages exist and are laid out.
            {"PageIndex",
             [](Ctx& ctx, TNotebook& x, const Prop& p) {
                 // The value is read now and captured by copy; the notebook is captured by
                 // reference, so it must still exist when the deferred calls run.
                 int index = IntValue(ctx, p);
                 ctx.OnceLaidOut.push_back([&x, index] { x.ShowPageQuietly(index); });
             }},
            {"OnPageChanged", EventProperty(&TNotebook::OnPageChanged)},
        });
    RegisterFormClass<TPage>(
        "TPage", "TControl", {},
        // A page goes into a notebook only; outside any windowed control it is
        // refused as every control is.
        [](Ctx& ctx, TComponent& parent, TPage& page, int line) {
            if (dynamic_cast<TWinControl*>(&parent) && !dynamic_cast<TNotebook*>(&parent))
                FormFail(ctx, line, "a page outside a notebook");
            PlaceFormObject(ctx, *FindFormClass("TControl"), parent, page, line);
        });
}

// --- TPage and TNotebook ---------------------------------------------------------

TPage::TPage(TComponent* owner) : TCustomControl(owner)
{
    SetParentColor(true);
    SetAlign(TAlign::alClient);
    SetVisible(false);
}

void TPage::Paint(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
}

TNotebook::TNotebook(TComponent* owner) : TCustomControl(owner)
{
    m_Width = 150;
    m_Height = 150;
}

int TNotebook::PageCount() const
{
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TPage*>(Controls(i)))
            ++n;
    return n;
}

// Children that are not pages do not use up an index: with a page, a panel and a page, index 1
// gives the third child. A negative index or one past the end gives null.
TPage* TNotebook::Page(int index) const
{
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* page = dynamic_cast<TPage*>(Controls(i)))
            if (n++ == index)
                return page;
    return nullptr;
}

void TNotebook::ShowPageQuietly(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    // Stored before any visibility changes, so code that runs during them already reads the new
    // index. Showing the current index again is not skipped, which sets every page's visibility
    // afresh.
    m_PageIndex = index;
    // The old page goes before the new one comes, so a docked form that the
    // new page shows never sees two pages at once.
    for (int i = 0; i < PageCount(); ++i)
        if (i != index)
            Page(i)->SetVisible(false);
    Page(index)->SetVisible(true);
}

void TNotebook::SetPageIndex(int index)
{
    // The range check also refuses -1, so a notebook that has shown a page cannot go back to
    // showing none this way.
    if (index < 0 || index >= PageCount() || index == m_PageIndex)
        return;
    ShowPageQuietly(index);
    if (OnPageChanged)
        OnPageChanged(this);
}

std::string TNotebook::ActivePage() const
{
    // Before a page has been shown the index is -1, which matches no page and gives an empty
    // string.
    TPage* page = Page(m_PageIndex);
    return page ? page->Caption() : std::string();
}

void TNotebook::Paint(TCanvas& canvas)
{
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
}
