/*
 * Holds two tables, form classes by name and enumeration names by C++ type, and answers the
 * reader's questions from them. Lookups and registrations first pass through EnsureRegistered,
 * which fills the tables by calling the units' registration functions. Searches for a property or
 * a placement start at the object's class and climb its Base names. The value functions at the end
 * convert a parsed property to the type a setter wants, or throw through FormFail with the file
 * and line.
 */
#include "platform/vcl/FormRegistry.h"

#include <stdexcept>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/EmbeddedResources.h"

// --- The tables ------------------------------------------------------------------------

namespace {

// A static inside a function is built on the first call, whatever the order in which units
// initialise. Elements of a std::map also stay put as others are added, so pointers handed out by
// FindFormClass remain valid.
std::map<std::string, TFormClass>& Classes()
{
    static std::map<std::string, TFormClass> classes;
    return classes;
}

using TEnumNames = std::vector<std::pair<std::string, long long>>;

std::map<std::type_index, TEnumNames>& Enums()
{
    static std::map<std::type_index, TEnumNames> enums;
    return enums;
}

// Fills the tables on first use. A unit's registration may itself use the
// registry (a class extending its base), which then finds the tables as far
// as they are filled.
void EnsureRegistered()
{
    static bool started = false;
    if (started)
        return;
    // Set before the calls below, because they come back here through AddFormClass and would
    // otherwise recurse without end.
    started = true;
    RegisterFormBaseClass<TComponent>("TComponent", "", {{"Tag", IntProperty(&TComponent::SetTag)}});
    RegisterControlsClasses();
    RegisterFormsClasses();
    RegisterStdCtrlsClasses();
    RegisterExtCtrlsClasses();
    RegisterTimerClasses();
    RegisterButtonsClasses();
    RegisterBevelClasses();
    RegisterPlusMemoClasses();
    // Extending a class requires it to be registered already, so the menus, which add PopupMenu to
    // controls, must come after the controls.
    RegisterMenusClasses();
    // Bases are checked only once the units are done, which lets a class be registered ahead of
    // its base.
    for (const auto& [name, cls] : Classes())
        if (!cls.Base.empty() && !Classes().count(cls.Base))
            throw std::logic_error("the form class " + name + " has the unknown base " + cls.Base);
}

} // namespace

void AddFormClass(TFormClass cls)
{
    EnsureRegistered();
    // Copied before the move, since the name is both the map key and part of the error message.
    std::string name = cls.Name;
    if (!Classes().emplace(name, std::move(cls)).second)
        throw std::logic_error("a second form class " + name);
}

// Gives the table entry itself, not a copy: setters added to it are also found for subclasses,
// because FindFormProperty climbs to it.
TFormClass& FormClassToExtend(const std::string& name)
{
    EnsureRegistered();
    auto it = Classes().find(name);
    if (it == Classes().end())
        throw std::logic_error("no form class " + name + " to extend");
    return it->second;
}

void AddFormEnum(std::type_index type, std::vector<std::pair<std::string, long long>> names)
{
    EnsureRegistered();
    if (!Enums().emplace(type, std::move(names)).second)
        throw std::logic_error(std::string("a second set of names for the enumeration ") + type.name());
}

// For BorderStyle = bsDialog, EnumProperty calls EnumValue, which passes the type TFormBorderStyle
// here and casts the number found back to it. A type without names is a programming error and
// throws logic_error; a bad word in the text is an EFormError with its line.
long long FormEnumOrdinal(const TFormReadContext& ctx, const TFormProperty& p, std::type_index type)
{
    EnsureRegistered();
    auto names = Enums().find(type);
    if (names == Enums().end())
        throw std::logic_error(std::string("no names for the enumeration ") + type.name());
    if (p.Value.Type == TFormValue::Kind::Identifier)
        for (const auto& [name, value] : names->second)
            if (SameText(p.Value.Text, name))
                return value;
    FormFail(ctx, p.Line, p.Name + ": unknown value '" + p.Value.Text + "'");
}

// The match is exact, including case: TPanel and tpanel are different names here.
const TFormClass* FindFormClass(const std::string& name)
{
    EnsureRegistered();
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

// The nearest class wins, so a subclass can replace a setter of its base. Tag asked of TForm is
// not in that table, so the search moves to TControl and on up its bases, ending with null after a
// class whose Base is empty.
const TPropertySetter* FindFormProperty(const TFormClass& cls, const std::string& property)
{
    for (const TFormClass* c = &cls; c; c = c->Base.empty() ? nullptr : FindFormClass(c->Base)) {
        auto it = c->Properties.find(property);
        if (it != c->Properties.end())
            return &it->second;
    }
    return nullptr;
}

void PlaceFormObject(TFormReadContext& ctx, const TFormClass& cls, TComponent& parent, TComponent& object, int line)
{
    for (const TFormClass* c = &cls; c; c = c->Base.empty() ? nullptr : FindFormClass(c->Base)) {
        // Only the nearest placement runs; a subclass that has one replaces its base's rather than
        // adding to it.
        if (c->Place) {
            c->Place(ctx, parent, object, line);
            return;
        }
    }
}

// --- Values ------------------------------------------------------------------------------

void FormFail(const TFormReadContext& ctx, int line, const std::string& what) { throw EFormError(ctx.File, line, what); }

int IntValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::Integer)
        FormFail(ctx, p.Line, p.Name + ": a number was expected");
    return static_cast<int>(p.Value.Int);
}

// Only the two words are accepted; the integers 0 and 1 fail like any other kind of value.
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

// Refers into the parsed tree, so a caller that outlives the tree needs its own copy.
const std::string& StringValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::String)
        FormFail(ctx, p.Line, p.Name + ": a string was expected");
    return p.Value.Text;
}

TColor ColorValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    static const std::pair<const char*, TColor> names[] = {
        {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
        {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
        {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
        {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
        {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
        {"clWhite", clWhite},     {"clWindow", clWindow},   {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
        {"clBtnHighlight", clBtnHighlight}, {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText}, {"clGrayText", clGrayText},
        {"clBtnText", clBtnText}, {"clMenu", clMenu}, {"clMenuText", clMenuText}};
    // A plain number is taken as the colour value itself, without a look at the names.
    if (p.Value.Type == TFormValue::Kind::Integer)
        return static_cast<TColor>(p.Value.Int);
    if (p.Value.Type == TFormValue::Kind::Identifier)
        for (const auto& [name, value] : names)
            if (SameText(p.Value.Text, name))
                return value;
    FormFail(ctx, p.Line, p.Name + ": unknown value '" + p.Value.Text + "'");
}

void SetLines(const TFormReadContext& ctx, TStrings& lines, const TFormProperty& p)
{
    // Tested before Clear, so a value of the wrong kind leaves the old lines in place. An empty
    // list is valid and empties them.
    if (p.Value.Type != TFormValue::Kind::List)
        FormFail(ctx, p.Line, p.Name + ": a list of strings was expected");
    TStrings::UpdateScope update(lines);
    lines.Clear();
    for (const std::string& s : p.Value.Items)
        lines.Add(s);
}

TBitmap PictureValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    const std::string& name = StringValue(ctx, p);
    // The bitmap is tried first, so it wins when a JPEG resource has the same name.
    const EmbeddedResource* r = FindEmbeddedResource(name.c_str(), "BITMAP");
    if (!r)
        r = FindEmbeddedResource(name.c_str(), "JPEG");
    if (!r)
        FormFail(ctx, p.Line, "No picture resource named " + name);
    TBitmap picture;
    if (!picture.LoadFromMemory(r->Data, r->Size))
        FormFail(ctx, p.Line, "The picture " + name + " cannot be read");
    return picture;
}

void IconValue(const TFormReadContext& ctx, const TFormProperty& p, TBitmap& icon, std::vector<bool>& opaque)
{
    const std::string& name = StringValue(ctx, p);
    const EmbeddedResource* r = FindEmbeddedResource(name.c_str(), "ICON");
    // The null test guards the read of r->Data. A missing icon and one that cannot be decoded give
    // the same message.
    if (!r || !icon.LoadFromIco(r->Data, r->Size, &opaque))
        FormFail(ctx, p.Line, "Icon: no icon resource named " + name);
}
