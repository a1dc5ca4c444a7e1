#pragma once
// Form descriptions: text files of nested objects, one property a line.
//
//   object AboutWindow: TAboutWindow
//     Caption = 'About'
//     Font.Style = [fsBold]
//     Lines.Strings = (
//       'first line'
//       'second line')
//     OnCreate = FormCreate
//     object Panel1: TPanel
//       Align = alClient
//     end
//   end
//
// Values are integers, identifiers, strings ('it''s', #13, joined with +),
// sets [a, b] and lists ( ... ).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/Handlers.h"

// A broken description: the message names the file and the line.
class EFormError : public std::runtime_error {
public:
    EFormError(const std::string& file, int line, const std::string& what);
};

struct TFormValue {
    enum class Kind { Integer, Identifier, String, Set, List };
    Kind Type = Kind::Integer;
    long long Int = 0;
    std::string Text;                 // identifier or string
    std::vector<std::string> Items;   // set members or list strings
};

struct TFormProperty {
    std::string Name;
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<std::unique_ptr<TFormObject>> Children;
};

// Parses a description; throws EFormError on a syntax error.
std::unique_ptr<TFormObject> ParseFormText(const std::string& text, const std::string& fileName);

// Builds the controls of a parsed description into form (the root object's
// properties apply to the form itself) and binds events to the handlers.
// Throws EFormError for an unknown class, property, value or handler.
void BuildForm(TForm* form, const TFormObject& root, const std::string& fileName, const THandlerTable& handlers);

// Reads the embedded description named resourceName (type FORM) into form.
void ReadFormResource(TForm* form, const char* resourceName, const THandlerTable& handlers);

// Loads an embedded picture (BITMAP or JPEG resource) by name; throws when missing.
void LoadPictureResource(TBitmap& bitmap, const std::string& name);
