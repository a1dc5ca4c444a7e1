#pragma once
// The classes a form description may name and the properties each accepts:
// one table per class, whose properties come before those of its base class.
// A class made by a description has a factory; TComponent, TControl and TForm
// (the description's root) only lend their properties.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/FormParser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Handlers.h"
#include "platform/vcl/SysUtils.h"

// What building one description has collected so far.
struct TFormReadContext {
    TForm* Form;
    const std::string& File;
    const THandlerTable& Handlers;
    // Notebook page indexes are applied once the pages exist.
    std::vector<std::pair<class TNotebook*, int>> PageIndexes;
    // A control's PopupMenu names a menu that may come later in the
    // description: the names are resolved once the whole form is read.
    struct MenuReference {
        TControl* Control;
        std::string MenuName;
        int Line;
    };
    std::vector<MenuReference> PopupMenus;
};

using TPropertySetter = std::function<void(TFormReadContext&, TComponent&, const TFormProperty&)>;

struct TFormClass {
    std::string Name;
    std::string Base;                                // empty for TComponent
    std::function<TComponent*(TComponent*)> Create;  // null: not made by descriptions
    std::map<std::string, TPropertySetter> Properties;
};

// The class of that name; null when descriptions do not know it.
const TFormClass* FindFormClass(const std::string& name);
// The setter of a property for an object of the class, looked up through the
// base classes; null when none of them accepts it.
const TPropertySetter* FindFormProperty(const TFormClass& cls, const std::string& property);

// --- Values, for the tables: each fails with the file and line when the
// property's value is not of its kind.
[[noreturn]] void FormFail(const TFormReadContext& ctx, int line, const std::string& what);
int IntValue(const TFormReadContext& ctx, const TFormProperty& p);
bool BoolValue(const TFormReadContext& ctx, const TFormProperty& p);
const std::string& StringValue(const TFormReadContext& ctx, const TFormProperty& p);
TColor ColorValue(const TFormReadContext& ctx, const TFormProperty& p);
const THandler& FindHandler(const TFormReadContext& ctx, const TFormProperty& p, THandler::Kind kind);
void SetLines(const TFormReadContext& ctx, TStrings& lines, const TFormProperty& p);

template <class E>
E EnumValue(const TFormReadContext& ctx, const TFormProperty& p,
            std::initializer_list<std::pair<const char*, E>> names)
{
    if (p.Value.Type == TFormValue::Kind::Identifier)
        for (const auto& [name, value] : names)
            if (SameText(p.Value.Text, name))
                return value;
    FormFail(ctx, p.Line, p.Name + ": unknown value '" + p.Value.Text + "'");
}
