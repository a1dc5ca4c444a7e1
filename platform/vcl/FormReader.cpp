/*
 * Turns a parsed description into live components on a form that already exists. ReadFormResource
 * finds the embedded text, has it parsed and hands the tree to BuildForm, which applies the root's
 * properties and then makes the nested objects depth first. One TFormReadContext travels through
 * the whole build; property setters use it to reach the handler table and to queue work that
 * cannot run yet. That work runs in two rounds, first with alignment still locked and then after
 * the form is laid out.
 */
#include "platform/vcl/FormReader.h"

#include "platform/vcl/FormRegistry.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/EmbeddedResources.h"

// --- Handlers ----------------------------------------------------------------------------

namespace {

// The result refers into the handler table itself, so it is good only as long as that table lives;
// EventProperty assigns it to the event member at once.
const THandler& FindHandler(const TFormReadContext& ctx, const TFormProperty& p, THandler::Kind kind)
{
    if (p.Value.Type != TFormValue::Kind::Identifier)
        FormFail(ctx, p.Line, p.Name + ": a handler name was expected");
    auto it = ctx.Handlers.find(p.Value.Text);
    if (it == ctx.Handlers.end())
        FormFail(ctx, p.Line, "unknown handler " + p.Value.Text);
    // This check has to precede the member access in HandlerFor. Without it, an OnClose naming a
    // Notify handler would read the CloseEvent member of an entry of another kind.
    if (it->second.Type != kind)
        FormFail(ctx, p.Line, "the handler " + p.Value.Text + " does not fit the event " + p.Name);
    return it->second;
}

// Each shape of event: the kind of handler that fits it and where a handler
// of that kind holds its function.
template <class E>
struct TShape;
template <>
struct TShape<TNotifyEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::Notify;
    static constexpr TNotifyEvent THandler::*Field = &THandler::Notify;
};
template <>
struct TShape<TMouseEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::Mouse;
    static constexpr TMouseEvent THandler::*Field = &THandler::Mouse;
};
template <>
struct TShape<TMouseMoveEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::MouseMove;
    static constexpr TMouseMoveEvent THandler::*Field = &THandler::MouseMove;
};
template <>
struct TShape<TKeyEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::Key;
    static constexpr TKeyEvent THandler::*Field = &THandler::Key;
};
template <>
struct TShape<TKeyPressEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::KeyPress;
    static constexpr TKeyPressEvent THandler::*Field = &THandler::KeyPress;
};
template <>
struct TShape<TCloseEvent> {
    static constexpr THandler::Kind Kind = THandler::Kind::Close;
    static constexpr TCloseEvent THandler::*Field = &THandler::CloseEvent;
};

} // namespace

template <class E>
const E& HandlerFor(const TFormReadContext& ctx, const TFormProperty& p)
{
    return FindHandler(ctx, p, TShape<E>::Kind).*TShape<E>::Field;
}

// The template body is visible only here, so other units link against these instantiations. A new
// event shape needs both a TShape specialisation and a line here.
template const TNotifyEvent& HandlerFor<TNotifyEvent>(const TFormReadContext&, const TFormProperty&);
template const TMouseEvent& HandlerFor<TMouseEvent>(const TFormReadContext&, const TFormProperty&);
template const TMouseMoveEvent& HandlerFor<TMouseMoveEvent>(const TFormReadContext&, const TFormProperty&);
template const TKeyEvent& HandlerFor<TKeyEvent>(const TFormReadContext&, const TFormProperty&);
template const TKeyPressEvent& HandlerFor<TKeyPressEvent>(const TFormReadContext&, const TFormProperty&);
template const TCloseEvent& HandlerFor<TCloseEvent>(const TFormReadContext&, const TFormProperty&);

// --- Building ----------------------------------------------------------------------------

namespace {

void ApplyProperties(TFormReadContext& ctx, TComponent* comp, const TFormClass& cls, const TFormObject& obj)
{
    for (const TFormProperty& p : obj.Properties) {
        const TPropertySetter* set = FindFormProperty(cls, p.Name);
        if (!set)
            FormFail(ctx, p.Line, "unknown property " + p.Name + " of " + obj.ClassName);
        (*set)(ctx, *comp, p);
    }
}

// Each object is named, placed and given its properties before its own children are made, so a
// child finds its parent complete. The form owns them at whatever depth; nesting decides only the
// placement.
void BuildChildren(TFormReadContext& ctx, TComponent* parent, const TFormObject& obj)
{
    for (const auto& child : obj.Children) {
        const TFormClass* cls = FindFormClass(child->ClassName);
        // A class registered without a factory, such as TForm, can lend properties but is refused
        // here as a nested object.
        if (!cls || !cls->Create)
            FormFail(ctx, child->Line, "unknown class " + child->ClassName);
        // Names must be unique across the form, not just within one parent. Unnamed objects skip
        // the test and may repeat.
        if (!child->Name.empty() && ctx.Form->FindComponent(child->Name))
            FormFail(ctx, child->Line, "a second component named " + child->Name);
        TComponent* comp = cls->Create(ctx.Form);
        comp->SetName(child->Name);
        PlaceFormObject(ctx, *cls, *parent, *comp, child->Line);
        ApplyProperties(ctx, comp, *cls, *child);
        BuildChildren(ctx, comp, *child);
    }
}

// Holds the alignment of every control off while a description loads.
class AlignmentLock {
public:
    AlignmentLock() { TWinControl::LockAlignment(true); }
    // Running in the destructor, the release also happens when a bad property throws halfway
    // through the build.
    ~AlignmentLock() { TWinControl::LockAlignment(false); }
    AlignmentLock(const AlignmentLock&) = delete;
    AlignmentLock& operator=(const AlignmentLock&) = delete;
};

} // namespace

void BuildForm(TForm* form, const TFormObject& root, const std::string& fileName, const THandlerTable& handlers)
{
    TFormReadContext ctx{form, fileName, handlers, {}, {}};
    // Compared before anything is changed, so a description of the wrong class leaves the form as
    // it was.
    if (root.ClassName != form->ClassName())
        FormFail(ctx, root.Line, "the description is of class " + root.ClassName + ", not " + form->ClassName());
    {
        AlignmentLock lock;
        form->SetName(root.Name);
        // The root's properties are those of a form, whatever the form's own class.
        ApplyProperties(ctx, form, *FindFormClass("TForm"), root);
        BuildChildren(ctx, form, root);
        // By now every component exists, so names further down the text can be found. A callback
        // must not add to the list being walked, as growth of the vector would invalidate the
        // loop.
        for (const auto& resolve : ctx.OnceRead)
            resolve();
    }
    // This must stay outside the block above: the lock has to be gone before the tree can be
    // aligned.
    form->RealignTree();
    for (const auto& finish : ctx.OnceLaidOut)
        finish();
}

void ReadFormResource(TForm* form, const char* resourceName, const THandlerTable& handlers)
{
    const EmbeddedResource* r = FindEmbeddedResource(resourceName, "FORM");
    if (!r)
        throw Exception(std::string("No form description named ") + resourceName);
    std::string text(reinterpret_cast<const char*>(r->Data), r->Size);
    auto root = ParseFormText(text, r->FileName);
    // The tree dies when this function returns. Deferred work may still refer to it, since
    // BuildForm runs that work before returning, but a component must copy what it keeps.
    BuildForm(form, *root, r->FileName, handlers);
}
