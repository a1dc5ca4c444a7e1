/*
 * Turns the properties of a parsed form description into calls on live components. The value
 * readers check the kind of a parsed value and throw through FormFail, with file and line, when it
 * does not fit. The class functions pair property names with setters built on those readers, and
 * MakeClass wraps each setter so that it can be called on a plain TComponent. Classes gathers the
 * tables once, on first use; FindFormClass looks a class up by name, and FindFormProperty walks
 * from a class up its bases to the setter. Two properties, PopupMenu and PageIndex, are only noted
 * in the read context, to be applied later.
 */
#include "platform/vcl/FormClasses.h"

#include <type_traits>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PlusMemo.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/EmbeddedResources.h"

// --- Values --------------------------------------------------------------------------

void FormFail(const TFormReadContext& ctx, int line, const std::string& what) { throw EFormError(ctx.File, line, what); }

// Accepts nothing but a parsed Integer, so a quoted '12' or an identifier fails with the
// property's own line.
int IntValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::Integer)
        FormFail(ctx, p.Line, p.Name + ": a number was expected");
    return static_cast<int>(p.Value.Int);
}

// True and False reach this code as identifiers, so the number 1 or the quoted string 'True' is
// refused. FormFail throws, which is why no return follows it.
bool BoolValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type == TFormValue::Kind::Identifier) {
        if (SameText(p.Value.Text, "True"))
            return true;
        if (SameText(p.Value.Text, "False"))
            return false;
    }
    FormFail(ctx, p.Line, p.Name + ": True or False was expected");
}

// The result refers to the text inside p, so it is good only while the property lives; a caller
// that needs it longer must copy it.
const std::string& StringValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::String)
        FormFail(ctx, p.Line, p.Name + ": a string was expected");
    return p.Value.Text;
}

// A colour is written either as a number, which is taken as it stands, or as one of the names
// below. A new colour constant has to be added to this list before a description can use its name.
TColor ColorValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type == TFormValue::Kind::Integer)
        return static_cast<TColor>(p.Value.Int);
    return EnumValue<TColor>(ctx, p,
                             {{"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
                              {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
                              {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
                              {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
                              {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
                              {"clWhite", clWhite},     {"clWindow", clWindow},   {"clWindowText", clWindowText},
                              {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
                              {"clBtnHighlight", clBtnHighlight}, {"clHighlight", clHighlight},
                              {"clHighlightText", clHighlightText}, {"clGrayText", clGrayText},
                              {"clBtnText", clBtnText}, {"clMenu", clMenu}, {"clMenuText", clMenuText}});
}

// Resolves the name of an event handler to its entry in ctx.Handlers. The result refers into that
// map; the setters copy out the one member that belongs to the kind they asked for.
const THandler& FindHandler(const TFormReadContext& ctx, const TFormProperty& p, THandler::Kind kind)
{
    if (p.Value.Type != TFormValue::Kind::Identifier)
        FormFail(ctx, p.Line, p.Name + ": a handler name was expected");
    auto it = ctx.Handlers.find(p.Value.Text);
    if (it == ctx.Handlers.end())
        FormFail(ctx, p.Line, "unknown handler " + p.Value.Text);
    // An entry is used through the member for its kind. Without this check a Notify handler named
    // for OnKeyDown would have its Key member assigned, and the mistake would go unreported
    // instead of failing at its line.
    if (it->second.Type != kind)
        FormFail(ctx, p.Line, "the handler " + p.Value.Text + " does not fit the event " + p.Name);
    return it->second;
}

// Replaces the whole content of lines with the items of p; an empty list leaves lines empty. The
// kind is checked before anything is cleared, so a value of the wrong kind leaves the old content
// in place.
void SetLines(const TFormReadContext& ctx, TStrings& lines, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::List)
        FormFail(ctx, p.Line, p.Name + ": a list of strings was expected");
    // Lives until the function returns, so it spans the Clear and each Add as one update.
    TStrings::UpdateScope update(lines);
    lines.Clear();
    for (const std::string& s : p.Value.Items)
        lines.Add(s);
}

namespace {

using Ctx = TFormReadContext;
using Prop = TFormProperty;

TAlignment AlignmentValue(const Ctx& ctx, const Prop& p)
{
    return EnumValue<TAlignment>(ctx, p, {{"taLeftJustify", TAlignment::taLeftJustify},
                                          {"taRightJustify", TAlignment::taRightJustify},
                                          {"taCenter", TAlignment::taCenter}});
}

// For the memo and the list box, which know only these two styles. TForm has an enumeration of its
// own and reads its BorderStyle in FormClass.
TBorderStyle BorderValue(const Ctx& ctx, const Prop& p)
{
    return EnumValue<TBorderStyle>(ctx, p, {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}});
}

TBevelCut BevelValue(const Ctx& ctx, const Prop& p)
{
    return EnumValue<TBevelCut>(ctx, p, {{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered},
                                         {"bvRaised", TBevelCut::bvRaised}, {"bvSpace", TBevelCut::bvSpace}});
}

// Shared by TMemo and TPlusMemo, so a style added here is accepted by both.
TScrollStyle ScrollValue(const Ctx& ctx, const Prop& p)
{
    return EnumValue<TScrollStyle>(ctx, p, {{"ssNone", TScrollStyle::ssNone},
                                            {"ssHorizontal", TScrollStyle::ssHorizontal},
                                            {"ssVertical", TScrollStyle::ssVertical},
                                            {"ssBoth", TScrollStyle::ssBoth}});
}

// --- Building the tables -------------------------------------------------------------

template <class T>
using Setter = std::function<void(Ctx&, T&, const Prop&)>;

// A class's table; made: descriptions create objects of the class.
template <class T>
TFormClass MakeClass(const char* name, const char* base, bool made,
                     std::initializer_list<std::pair<const char*, Setter<T>>> setters)
{
    // Builds the entry for one class. Base is the name of the parent's entry, not a pointer, so
    // the tables can be built in any order; FindFormProperty resolves it at lookup. With made
    // false, Create stays empty and the entry serves only for its properties.
    TFormClass c;
    c.Name = name;
    c.Base = base;
    if (made) {
        // The test is made at compile time because this template is also instantiated for classes
        // that are never created from here; a plain if would still require new T(owner) to compile
        // for them. A class with made true but no such constructor gets no Create either.
        if constexpr (std::is_constructible_v<T, TComponent*>)
            c.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    // Hides T behind a TComponent& so that setters of different classes fit one map. The
    // static_cast is unchecked: the component passed in must be a T or derive from it, which holds
    // when the setter was looked up through the component's own class. The setter is copied into
    // the lambda because the initializer list ends with the call to MakeClass. If a name is listed
    // twice, the later setter replaces the earlier.
    for (const auto& [property, set] : setters)
        c.Properties[property] = [set = set](Ctx& ctx, TComponent& comp, const Prop& p) {
            set(ctx, static_cast<T&>(comp), p);
        };
    return c;
}

// Setters of events, by the member that holds the event.
template <class T>
Setter<T> Notify(TNotifyEvent T::*event)
{
    // The member pointer is fixed when the table is built, the handler is looked up when a
    // property is read. For OnClick, x.*event is the control's OnClick, and it receives the Notify
    // member of the handler named in p.
    return [event](Ctx& ctx, T& x, const Prop& p) { x.*event = FindHandler(ctx, p, THandler::Kind::Notify).Notify; };
}
// As Notify, for events that carry a mouse button; OnMouseMove has a kind of its own and is set in
// ControlClass.
template <class T>
Setter<T> Mouse(TMouseEvent T::*event)
{
    return [event](Ctx& ctx, T& x, const Prop& p) { x.*event = FindHandler(ctx, p, THandler::Kind::Mouse).Mouse; };
}
template <class T>
Setter<T> Key(TKeyEvent T::*event)
{
    return [event](Ctx& ctx, T& x, const Prop& p) { x.*event = FindHandler(ctx, p, THandler::Kind::Key).Key; };
}

// Setters of plain values, by the member function that takes them.
template <class T>
Setter<T> Bool(void (T::*set)(bool))
{
    // The value is read before the setter runs, so a value that is not True or False leaves x
    // unchanged.
    return [set](Ctx& ctx, T& x, const Prop& p) { (x.*set)(BoolValue(ctx, p)); };
}
template <class T>
Setter<T> Int(void (T::*set)(int))
{
    return [set](Ctx& ctx, T& x, const Prop& p) { (x.*set)(IntValue(ctx, p)); };
}

void SetFontField(Ctx& ctx, TControl& c, const Prop& p, void (*apply)(Ctx&, TFont&, const Prop&))
{
    TFont f = c.Font();
    apply(ctx, f, p);
    c.SetFont(f);
}

// The root of the tables: its empty base name is what ends the walk in FindFormProperty. Tag is
// therefore accepted for each class listed in Classes.
TFormClass ComponentClass()
{
    return MakeClass<TComponent>("TComponent", "", false, {{"Tag", Int(&TComponent::SetTag)}});
}

// The properties shared by the visual classes. Dotted names such as Font.Name are single keys, not
// paths that something here takes apart. ClientWidth and ClientHeight each set one side and read
// the other back from the control: ClientWidth = 300 calls SetClientSize(300, h) with the current
// client height h, and a following ClientHeight = 200 reads the width back in the same way.
TFormClass ControlClass()
{
    return MakeClass<TControl>(
        "TControl", "TComponent", false,
        {
            {"Left", Int(&TControl::SetLeft)},
            {"Top", Int(&TControl::SetTop)},
            {"Width", Int(&TControl::SetWidth)},
            {"Height", Int(&TControl::SetHeight)},
            {"ClientWidth", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetClientSize(IntValue(ctx, p), c.ClientHeight()); }},
            {"ClientHeight", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetClientSize(c.ClientWidth(), IntValue(ctx, p)); }},
            {"Align",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 c.SetAlign(EnumValue<TAlign>(ctx, p, {{"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},
                                                       {"alBottom", TAlign::alBottom}, {"alLeft", TAlign::alLeft},
                                                       {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}}));
             }},
            {"Color", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetColor(ColorValue(ctx, p)); }},
            {"ParentColor", Bool(&TControl::SetParentColor)},
            {"ParentFont", Bool(&TControl::SetParentFont)},
            {"Caption", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetCaption(StringValue(ctx, p)); }},
            {"Hint", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetHint(StringValue(ctx, p)); }},
            {"ShowHint", Bool(&TControl::SetShowHint)},
            {"ParentShowHint", Bool(&TControl::SetParentShowHint)},
            {"Visible", [](Ctx& ctx, TControl& c, const Prop& p) { c.SetVisible(BoolValue(ctx, p)); }},
            {"Enabled", Bool(&TControl::SetEnabled)},
            {"Cursor",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 c.SetCursor(EnumValue<TCursor>(ctx, p, {{"crDefault", TCursor::crDefault},
                                                         {"crArrow", TCursor::crArrow},
                                                         {"crHandPoint", TCursor::crHandPoint},
                                                         {"crIBeam", TCursor::crIBeam},
                                                         {"crSizeAll", TCursor::crSizeAll}}));
             }},
            {"PopupMenu",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 if (p.Value.Type != TFormValue::Kind::Identifier)
                     FormFail(ctx, p.Line, "PopupMenu: a component name was expected");
                 // Only the name is kept, since the menu may stand further on in the description
                 // and not exist yet. The entry holds a pointer to the control, which must still
                 // be alive when the list is worked through; the line goes along so that an
                 // unknown name can be reported where it was written.
                 ctx.PopupMenus.push_back({&c, p.Value.Text, p.Line});
             }},
            {"Font.Name",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 SetFontField(ctx, c, p, [](Ctx& x, TFont& f, const Prop& q) { f.SetName(StringValue(x, q)); });
             }},
            {"Font.Height",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 SetFontField(ctx, c, p, [](Ctx& x, TFont& f, const Prop& q) { f.SetHeight(IntValue(x, q)); });
             }},
            {"Font.Size",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 SetFontField(ctx, c, p, [](Ctx& x, TFont& f, const Prop& q) { f.SetSize(IntValue(x, q)); });
             }},
            {"Font.Color",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 SetFontField(ctx, c, p, [](Ctx& x, TFont& f, const Prop& q) { f.SetColor(ColorValue(x, q)); });
             }},
            {"Font.Style",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 SetFontField(ctx, c, p, [](Ctx& x, TFont& f, const Prop& q) {
                     if (q.Value.Type != TFormValue::Kind::Set)
                         FormFail(x, q.Line, "Font.Style: a set was expected");
                     // Starts from no style rather than from the font's present one, so the
                     // property states the full set: [fsBold, fsItalic] gives fsBold | fsItalic,
                     // and an empty set clears whatever was inherited or set before.
                     TFontStyles style = 0;
                     for (const std::string& s : q.Value.Items) {
                         // These names are compared exactly, so fsbold is unknown. An unknown name
                         // throws before SetStyle, and the styles read ahead of it are dropped
                         // with the copy of the font.
                         if (s == "fsBold") style |= fsBold;
                         else if (s == "fsItalic") style |= fsItalic;
                         else if (s == "fsUnderline") style |= fsUnderline;
                         else if (s == "fsStrikeOut") style |= fsStrikeOut;
                         else FormFail(x, q.Line, "Font.Style: unknown style " + s);
                     }
                     f.SetStyle(style);
                 });
             }},
            {"OnClick", Notify(&TControl::OnClick)},
            {"OnDblClick", Notify(&TControl::OnDblClick)},
            {"OnMouseDown", Mouse(&TControl::OnMouseDown)},
            {"OnMouseUp", Mouse(&TControl::OnMouseUp)},
            {"OnMouseMove",
             [](Ctx& ctx, TControl& c, const Prop& p) {
                 // Written out because this is the only event of its kind; the helpers above serve
                 // events that share a type.
                 c.OnMouseMove = FindHandler(ctx, p, THandler::Kind::MouseMove).MouseMove;
             }},
        });
}

// Adds only what a panel has beyond a control. Caption, Color, Align and the like are found in
// TControl's table through the base name.
TFormClass PanelClass()
{
    return MakeClass<TPanel>(
        "TPanel", "TControl", true,
        {
            {"BevelOuter", [](Ctx& ctx, TPanel& x, const Prop& p) { x.SetBevelOuter(BevelValue(ctx, p)); }},
            {"BevelInner", [](Ctx& ctx, TPanel& x, const Prop& p) { x.SetBevelInner(BevelValue(ctx, p)); }},
            {"BevelWidth", Int(&TPanel::SetBevelWidth)},
            {"Alignment", [](Ctx& ctx, TPanel& x, const Prop& p) { x.SetAlignment(AlignmentValue(ctx, p)); }},
        });
}

TFormClass LabelClass()
{
    return MakeClass<TLabel>(
        "TLabel", "TControl", true,
        {
            {"Alignment", [](Ctx& ctx, TLabel& x, const Prop& p) { x.SetAlignment(AlignmentValue(ctx, p)); }},
            {"AutoSize", Bool(&TLabel::SetAutoSize)},
            {"WordWrap", Bool(&TLabel::SetWordWrap)},
            {"Transparent", Bool(&TLabel::SetTransparent)},
            {"ShowAccelChar", Bool(&TLabel::SetShowAccelChar)},
            {"Layout",
             [](Ctx& ctx, TLabel& x, const Prop& p) {
                 x.SetLayout(EnumValue<TTextLayout>(ctx, p, {{"tlTop", TTextLayout::tlTop},
                                                             {"tlCenter", TTextLayout::tlCenter},
                                                             {"tlBottom", TTextLayout::tlBottom}}));
             }},
        });
}

TFormClass ImageClass()
{
    return MakeClass<TImage>(
        "TImage", "TControl", true,
        {
            {"Picture",
             [](Ctx& ctx, TImage& x, const Prop& p) {
                 // The picture is loaded into a local bitmap first, so a failed load leaves the
                 // image as it was.
                 TBitmap picture;
                 // An error from the loader does not say where in the description it arose; it is
                 // thrown again as a form error with the file and the line of the property.
                 try {
                     LoadPictureResource(picture, StringValue(ctx, p));
                 } catch (const Exception& e) {
                     FormFail(ctx, p.Line, e.Message());
                 }
                 x.AssignPicture(picture);
             }},
            {"Stretch", Bool(&TImage::SetStretch)},
            {"Center", Bool(&TImage::SetCenter)},
            {"Transparent", Bool(&TImage::SetTransparent)},
            {"AutoSize", Bool(&TImage::SetAutoSize)},
        });
}

TFormClass MemoClass()
{
    return MakeClass<TMemo>(
        "TMemo", "TControl", true,
        {
            {"Lines.Strings", [](Ctx& ctx, TMemo& x, const Prop& p) { SetLines(ctx, x.Lines(), p); }},
            {"BorderStyle", [](Ctx& ctx, TMemo& x, const Prop& p) { x.SetBorderStyle(BorderValue(ctx, p)); }},
            {"WordWrap", Bool(&TMemo::SetWordWrap)},
            {"ReadOnly", Bool(&TMemo::SetReadOnly)},
            {"Alignment", [](Ctx& ctx, TMemo& x, const Prop& p) { x.SetAlignment(AlignmentValue(ctx, p)); }},
            {"ScrollBars", [](Ctx& ctx, TMemo& x, const Prop& p) { x.SetScrollBars(ScrollValue(ctx, p)); }},
        });
}

// The base is TControl, not TMemo, so properties such as WordWrap or ReadOnly are not found for a
// TPlusMemo unless they are added here.
TFormClass PlusMemoClass()
{
    return MakeClass<TPlusMemo>(
        "TPlusMemo", "TControl", true,
        {
            {"Lines.Strings", [](Ctx& ctx, TPlusMemo& x, const Prop& p) { SetLines(ctx, x.Lines(), p); }},
            {"ScrollBars", [](Ctx& ctx, TPlusMemo& x, const Prop& p) { x.SetScrollBars(ScrollValue(ctx, p)); }},
        });
}

TFormClass ListBoxClass()
{
    return MakeClass<TListBox>(
        "TListBox", "TControl", true,
        {
            {"Items.Strings", [](Ctx& ctx, TListBox& x, const Prop& p) { SetLines(ctx, x.Items(), p); }},
            {"ItemHeight", Int(&TListBox::SetItemHeight)},
            {"BorderStyle", [](Ctx& ctx, TListBox& x, const Prop& p) { x.SetBorderStyle(BorderValue(ctx, p)); }},
        });
}

// PageIndex is checked to be a number at once but not applied: the pages are components of their
// own, which may be created only after the notebook's properties are read. The notebook must live
// until ctx.PageIndexes has been worked through.
TFormClass NotebookClass()
{
    return MakeClass<TNotebook>(
        "TNotebook", "TControl", true,
        {
            {"PageIndex", [](Ctx& ctx, TNotebook& x, const Prop& p) { ctx.PageIndexes.emplace_back(&x, IntValue(ctx, p)); }},
            {"OnPageChanged", Notify(&TNotebook::OnPageChanged)},
        });
}

// Has no properties of its own, but needs an entry so that descriptions can create pages and set
// TControl's properties on them.
TFormClass PageClass() { return MakeClass<TPage>("TPage", "TControl", true, {}); }

// Based on TComponent, so the properties of a control, such as Left or Caption, are not found for
// a timer, and Enabled has to be listed here.
TFormClass TimerClass()
{
    return MakeClass<TTimer>(
        "TTimer", "TComponent", true,
        {
            {"Enabled", Bool(&TTimer::SetEnabled)},
            {"Interval", [](Ctx& ctx, TTimer& x, const Prop& p) { x.SetInterval(static_cast<unsigned>(IntValue(ctx, p))); }},
            {"OnTimer", Notify(&TTimer::OnTimer)},
        });
}

// Not made from here: the entry has no Create, and its setters work on a form that already exists.
// FindFormProperty still reaches TControl's table, so a form takes Caption, Font.Name and OnClick
// as any control does.
TFormClass FormClass()
{
    return MakeClass<TForm>(
        "TForm", "TControl", false,
        {
            {"BorderStyle",
             [](Ctx& ctx, TForm& x, const Prop& p) {
                 x.SetBorderStyle(EnumValue<TFormBorderStyle>(
                     ctx, p, {{"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
                              {"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog},
                              {"bsToolWindow", TFormBorderStyle::bsToolWindow}}));
             }},
            {"FormStyle",
             [](Ctx& ctx, TForm& x, const Prop& p) {
                 // These fs names are unrelated to the font styles with the same prefix; each list
                 // is consulted only for its own property.
                 x.SetFormStyle(EnumValue<TFormStyle>(ctx, p, {{"fsNormal", TFormStyle::fsNormal},
                                                               {"fsStayOnTop", TFormStyle::fsStayOnTop}}));
             }},
            {"Position",
             [](Ctx& ctx, TForm& x, const Prop& p) {
                 x.SetPosition(EnumValue<TPosition>(ctx, p, {{"poDesigned", TPosition::poDesigned},
                                                            {"poDefault", TPosition::poDefault},
                                                            {"poScreenCenter", TPosition::poScreenCenter},
                                                            {"poMainFormCenter", TPosition::poMainFormCenter}}));
             }},
            {"KeyPreview", Bool(&TForm::SetKeyPreview)},
            {"Icon",
             [](Ctx& ctx, TForm& x, const Prop& p) {
                 const std::string& name = StringValue(ctx, p);
                 const EmbeddedResource* r = FindEmbeddedResource(name.c_str(), "ICON");
                 TBitmap icon;
                 std::vector<bool> mask;
                 // The test for a null resource must come first, as the load reads through r. A
                 // missing resource and one that does not load as an icon end in the same message,
                 // and since FormFail throws, SetIcon gets only an icon that was loaded, with the
                 // mask filled by the same call.
                 if (!r || !icon.LoadFromIco(r->Data, r->Size, &mask))
                     FormFail(ctx, p.Line, "Icon: no icon resource named " + name);
                 x.SetIcon(icon, mask);
             }},
            {"OnCreate", Notify(&TForm::OnCreate)},
            {"OnDestroy", Notify(&TForm::OnDestroy)},
            {"OnShow", Notify(&TForm::OnShow)},
            {"OnHide", Notify(&TForm::OnHide)},
            {"OnResize", Notify(&TForm::OnResize)},
            {"OnPaint", Notify(&TForm::OnPaint)},
            {"OnClose",
             [](Ctx& ctx, TForm& x, const Prop& p) { x.OnClose = FindHandler(ctx, p, THandler::Kind::Close).CloseEvent; }},
            {"OnKeyDown", Key(&TForm::OnKeyDown)},
            {"OnKeyUp", Key(&TForm::OnKeyUp)},
            {"OnKeyPress",
             [](Ctx& ctx, TForm& x, const Prop& p) { x.OnKeyPress = FindHandler(ctx, p, THandler::Kind::KeyPress).KeyPress; }},
        });
}

// Only Tag, from TComponent, can be set on the menu itself; captions and handlers belong to its
// items.
TFormClass PopupMenuClass() { return MakeClass<TPopupMenu>("TPopupMenu", "TComponent", true, {}); }

// A menu item is not a control, so Caption, Enabled, Visible and OnClick are repeated here
// although TControl's table has them too.
TFormClass MenuItemClass()
{
    return MakeClass<TMenuItem>(
        "TMenuItem", "TComponent", true,
        {
            {"Caption", [](Ctx& ctx, TMenuItem& x, const Prop& p) { x.SetCaption(StringValue(ctx, p)); }},
            {"Checked", Bool(&TMenuItem::SetChecked)},
            {"Enabled", Bool(&TMenuItem::SetEnabled)},
            {"Visible", Bool(&TMenuItem::SetVisible)},
            {"OnClick", Notify(&TMenuItem::OnClick)},
        });
}

// The map is built on the first call and never changed afterwards, so pointers into it stay good
// for as long as the program runs normally. A new class must be added to the list below, or
// FindFormClass will not know it.
const std::map<std::string, TFormClass>& Classes()
{
    static const std::map<std::string, TFormClass> classes = [] {
        std::map<std::string, TFormClass> all;
        // The loop takes each entry by value because the elements of an initializer list are const
        // and could not be moved from. Passing c.Name beside the moved c is sound: the pair's key
        // is constructed before its value, so the name is copied first. Of two entries with one
        // name, emplace keeps the first.
        for (TFormClass c : {ComponentClass(), ControlClass(), FormClass(), PanelClass(), LabelClass(), ImageClass(),
                             MemoClass(), PlusMemoClass(), ListBoxClass(), NotebookClass(), PageClass(), TimerClass(),
                             PopupMenuClass(), MenuItemClass()})
            all.emplace(c.Name, std::move(c));
        return all;
    }();
    return classes;
}

} // namespace

// Names must match exactly, case included; an unknown class gives null, which the caller has to
// test for.
const TFormClass* FindFormClass(const std::string& name)
{
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

const TPropertySetter* FindFormProperty(const TFormClass& cls, const std::string& property)
{
    // Looks in the class itself first, so an entry of its own would win over one of the same name
    // in a base. Tag on a TPanel is sought in TPanel, then TControl, and found in TComponent; an
    // unknown property passes the same three tables, stops at the empty base name and gives null.
    // A base name that is not in Classes ends the walk as well. The bases must not form a circle,
    // or an unknown property would never end the loop.
    for (const TFormClass* c = &cls; c; c = c->Base.empty() ? nullptr : FindFormClass(c->Base)) {
        auto it = c->Properties.find(property);
        if (it != c->Properties.end())
            return &it->second;
    }
    return nullptr;
}
