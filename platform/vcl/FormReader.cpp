#include "platform/vcl/FormReader.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormClasses.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/EmbeddedResources.h"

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

void BuildChildren(TFormReadContext& ctx, TComponent* parent, const TFormObject& obj)
{
    for (const auto& child : obj.Children) {
        const TFormClass* cls = FindFormClass(child->ClassName);
        if (!cls || !cls->Create)
            FormFail(ctx, child->Line, "unknown class " + child->ClassName);
        if (!child->Name.empty() && ctx.Form->FindComponent(child->Name))
            FormFail(ctx, child->Line, "a second component named " + child->Name);
        TComponent* comp = cls->Create(ctx.Form);
        comp->SetName(child->Name);
        if (auto* control = dynamic_cast<TControl*>(comp)) {
            auto* host = dynamic_cast<TWinControl*>(parent);
            if (!host)
                FormFail(ctx, child->Line, child->Name + " is a control inside a component that holds none");
            if (dynamic_cast<TPage*>(control) && !dynamic_cast<TNotebook*>(parent))
                FormFail(ctx, child->Line, "a page outside a notebook");
            control->SetParent(host);
        }
        if (auto* item = dynamic_cast<TMenuItem*>(comp)) {
            if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
                menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(parent))
                parentItem->Add(item);
            else
                FormFail(ctx, child->Line, child->Name + " is a menu item outside a menu");
        }
        ApplyProperties(ctx, comp, *cls, *child);
        BuildChildren(ctx, comp, *child);
    }
}

// Holds the alignment of every control off while a description loads.
class AlignmentLock {
public:
    AlignmentLock() { TWinControl::LockAlignment(true); }
    ~AlignmentLock() { TWinControl::LockAlignment(false); }
    AlignmentLock(const AlignmentLock&) = delete;
    AlignmentLock& operator=(const AlignmentLock&) = delete;
};

} // namespace

void BuildForm(TForm* form, const TFormObject& root, const std::string& fileName, const THandlerTable& handlers)
{
    TFormReadContext ctx{form, fileName, handlers, {}, {}};
    if (root.ClassName != form->ClassName())
        FormFail(ctx, root.Line, "the description is of class " + root.ClassName + ", not " + form->ClassName());
    {
        AlignmentLock lock;
        form->SetName(root.Name);
        // The root's properties are those of a form, whatever the form's own class.
        ApplyProperties(ctx, form, *FindFormClass("TForm"), root);
        BuildChildren(ctx, form, root);
        for (const auto& ref : ctx.PopupMenus) {
            auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent(ref.MenuName));
            if (!menu)
                FormFail(ctx, ref.Line, "PopupMenu: no popup menu named " + ref.MenuName);
            ref.Control->SetPopupMenu(menu);
        }
    }
    form->RealignTree();
    for (auto& [book, index] : ctx.PageIndexes)
        book->ShowPageQuietly(index);
}

void ReadFormResource(TForm* form, const char* resourceName, const THandlerTable& handlers)
{
    const EmbeddedResource* r = FindEmbeddedResource(resourceName, "FORM");
    if (!r)
        throw Exception(std::string("No form description named ") + resourceName);
    std::string text(reinterpret_cast<const char*>(r->Data), r->Size);
    auto root = ParseFormText(text, r->FileName);
    BuildForm(form, *root, r->FileName, handlers);
}

void LoadPictureResource(TBitmap& bitmap, const std::string& name)
{
    const EmbeddedResource* r = FindEmbeddedResource(name.c_str(), "BITMAP");
    if (!r)
        r = FindEmbeddedResource(name.c_str(), "JPEG");
    if (!r)
        throw Exception("No picture resource named " + name);
    if (!bitmap.LoadFromMemory(r->Data, r->Size))
        throw Exception("The picture " + name + " cannot be read");
}
