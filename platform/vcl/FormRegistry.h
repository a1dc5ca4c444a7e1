#pragma once
// The classes a form description may name and the properties each accepts.
// Each unit registers the classes it defines in its own file, beside them: one
// table per class, whose properties come before those of its base class. A
// class made by a description has a factory; TComponent, TControl and TForm
// (the description's root) only lend their properties. The reader looks
// classes up here and knows no control; this header knows none either.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/FormParser.h"
#include "platform/vcl/Graphics.h"

// The handlers a form publishes (Handlers.h), declared as Forms.h declares them.
struct THandler;
using THandlerTable = std::map<std::string, THandler>;

// What building one description has collected so far.
struct TFormReadContext {
    TComponent* Form; // the form being built: it owns every component made
    const std::string& File;
    const THandlerTable& Handlers;
    // Work that waits for the whole description, run in the order it was
    // asked for: once every component exists, since a property may name a
    // component further down (a control's PopupMenu), and once the form is
    // laid out (a notebook's page).
    std::vector<std::function<void()>> OnceRead;
    std::vector<std::function<void()>> OnceLaidOut;
};

using TPropertySetter = std::function<void(TFormReadContext&, TComponent&, const TFormProperty&)>;
// Puts an object just made into the object it is nested in, or fails naming
// the line where the object starts.
using TFormPlacement = std::function<void(TFormReadContext&, TComponent& parent, TComponent& object, int line)>;

struct TFormClass {
    std::string Name;
    std::string Base;                                // empty for TComponent
    std::function<TComponent*(TComponent*)> Create;  // null: not made by descriptions
    TFormPlacement Place;                            // null: placed as its base is
    std::map<std::string, TPropertySetter> Properties;
};

// The class of that name; null when descriptions do not know it.
const TFormClass* FindFormClass(const std::string& name);
// The setter of a property for an object of the class, looked up through the
// base classes; null when none of them accepts it.
const TPropertySetter* FindFormProperty(const TFormClass& cls, const std::string& property);
// Places an object of the class as the nearest class up its bases with a
// placement does; an object none of them places (a timer, a menu) is only
// owned by the form.
void PlaceFormObject(TFormReadContext& ctx, const TFormClass& cls, TComponent& parent, TComponent& object, int line);

// --- Registering ----------------------------------------------------------------------
//
// The registry calls each unit's function once, on its first use. Explicit
// calls, not self-registering statics: qvcl is a static library, and the
// linker keeps only the object files something references, so a static
// beside a class that no code names (a bevel lives only in descriptions)
// would be dropped, and with it the class.
void RegisterControlsClasses();
void RegisterFormsClasses();
void RegisterStdCtrlsClasses();
void RegisterExtCtrlsClasses();
void RegisterTimerClasses();
void RegisterButtonsClasses();
void RegisterBevelClasses();
void RegisterPlusMemoClasses();
void RegisterMenusClasses();

template <class T>
using TFormSetter = std::function<void(TFormReadContext&, T&, const TFormProperty&)>;
template <class T>
using TFormProperties = std::initializer_list<std::pair<const char*, TFormSetter<T>>>;
// A placement, for an object of the class T.
template <class T>
using TFormPlacer = std::function<void(TFormReadContext&, TComponent& parent, T& object, int line)>;

// Used by the templates below. A second class of one name, a second set of
// names for one enumeration and extending a class not yet registered are
// logic_errors.
void AddFormClass(TFormClass cls);
TFormClass& FormClassToExtend(const std::string& name);
void AddFormEnum(std::type_index type, std::vector<std::pair<std::string, long long>> names);
long long FormEnumOrdinal(const TFormReadContext& ctx, const TFormProperty& p, std::type_index type);

template <class T>
void AddFormSetters(TFormClass& cls, TFormProperties<T> properties)
{
    for (const auto& [property, set] : properties)
        cls.Properties[property] = [set = set](TFormReadContext& ctx, TComponent& comp, const TFormProperty& p) {
            set(ctx, static_cast<T&>(comp), p);
        };
}

template <class T>
TFormClass MakeFormClass(const char* name, const char* base, TFormProperties<T> properties, TFormPlacer<T> place)
{
    TFormClass c;
    c.Name = name;
    c.Base = base;
    if (place)
        c.Place = [place = std::move(place)](TFormReadContext& ctx, TComponent& parent, TComponent& object, int line) {
            place(ctx, parent, static_cast<T&>(object), line);
        };
    AddFormSetters<T>(c, properties);
    return c;
}

// A class that descriptions make, as new T(form).
template <class T>
void RegisterFormClass(const char* name, const char* base, TFormProperties<T> properties, TFormPlacer<T> place = {})
{
    static_assert(std::is_constructible_v<T, TComponent*>);
    TFormClass c = MakeFormClass<T>(name, base, properties, std::move(place));
    c.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    AddFormClass(std::move(c));
}

// A class that only lends its properties (and placement) to its subclasses.
template <class T>
void RegisterFormBaseClass(const char* name, const char* base, TFormProperties<T> properties,
                           TFormPlacer<T> place = {})
{
    AddFormClass(MakeFormClass<T>(name, base, properties, std::move(place)));
}

// More properties for a class registered before: a unit teaches a base class
// a property about its own classes (menus give controls their PopupMenu).
template <class T>
void AddFormProperties(const char* name, TFormProperties<T> properties)
{
    AddFormSetters<T>(FormClassToExtend(name), properties);
}

// The names descriptions give the values of an enumeration, registered once
// by the unit that defines it and read by every class that uses it.
template <class E>
void RegisterFormEnum(std::initializer_list<std::pair<const char*, E>> names)
{
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, long long>> ordinals;
    for (const auto& [name, value] : names)
        ordinals.emplace_back(name, static_cast<long long>(value));
    AddFormEnum(typeid(E), std::move(ordinals));
}

// --- Values, for the tables: each fails with the file and line when the
// property's value is not of its kind.
[[noreturn]] void FormFail(const TFormReadContext& ctx, int line, const std::string& what);
int IntValue(const TFormReadContext& ctx, const TFormProperty& p);
bool BoolValue(const TFormReadContext& ctx, const TFormProperty& p);
const std::string& StringValue(const TFormReadContext& ctx, const TFormProperty& p);
TColor ColorValue(const TFormReadContext& ctx, const TFormProperty& p);
void SetLines(const TFormReadContext& ctx, TStrings& lines, const TFormProperty& p);
// The embedded picture (BITMAP or JPEG resource) the property names.
TBitmap PictureValue(const TFormReadContext& ctx, const TFormProperty& p);
// The embedded icon the property names, and which of its pixels are opaque.
void IconValue(const TFormReadContext& ctx, const TFormProperty& p, TBitmap& icon, std::vector<bool>& opaque);

// One of the names registered for the enumeration E.
template <class E>
E EnumValue(const TFormReadContext& ctx, const TFormProperty& p)
{
    return static_cast<E>(FormEnumOrdinal(ctx, p, typeid(E)));
}

// The handler the property names, which must be of the shape of the event E
// (TNotifyEvent, TMouseEvent, ...). The reader defines it, for each shape of
// THandler, since it holds the form's handlers.
template <class E>
const E& HandlerFor(const TFormReadContext& ctx, const TFormProperty& p);

// --- Setters, by the member function that takes the value or the member that
// holds the event.
template <class T>
TFormSetter<T> BoolProperty(void (T::*set)(bool))
{
    return [set](TFormReadContext& ctx, T& x, const TFormProperty& p) { (x.*set)(BoolValue(ctx, p)); };
}
template <class T>
TFormSetter<T> IntProperty(void (T::*set)(int))
{
    return [set](TFormReadContext& ctx, T& x, const TFormProperty& p) { (x.*set)(IntValue(ctx, p)); };
}
template <class T, class E>
    requires std::is_enum_v<E>
TFormSetter<T> EnumProperty(void (T::*set)(E))
{
    return [set](TFormReadContext& ctx, T& x, const TFormProperty& p) { (x.*set)(EnumValue<E>(ctx, p)); };
}
template <class T, class E>
TFormSetter<T> EventProperty(E T::*event)
{
    return [event](TFormReadContext& ctx, T& x, const TFormProperty& p) { x.*event = HandlerFor<E>(ctx, p); };
}
