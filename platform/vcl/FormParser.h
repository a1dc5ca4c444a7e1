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
// sets [a, b] and lists ( ... ). The parser knows nothing of the classes:
// FormRegistry.h gives what each class accepts, FormReader.h builds forms.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

