#include "platform/vcl/FormReader.h"

#include <cctype>
#include <functional>
#include <map>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PlusMemo.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win32/EmbeddedResources.h"

EFormError::EFormError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + what)
{
}

// --- Parsing -----------------------------------------------------------------------

namespace {

class Parser {
public:
    Parser(const std::string& text, const std::string& file) : m_Text(text), m_File(file) {}

    std::unique_ptr<TFormObject> ParseRoot()
    {
        SkipSpace();
        auto root = ParseObject();
        SkipSpace();
        if (m_Pos < m_Text.size())
            Fail("text after the last 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) { throw EFormError(m_File, m_Line, what); }

    void SkipSpace()
    {
        while (m_Pos < m_Text.size()) {
            char c = m_Text[m_Pos];
            if (c == '\n') {
                ++m_Line;
                ++m_Pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_Pos;
            } else if (c == '/' && m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '/') {
                while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
                    ++m_Pos;
            } else {
                break;
            }
        }
    }

    static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

    std::string Identifier()
    {
        SkipSpace();
        if (m_Pos >= m_Text.size() || !IsIdentStart(m_Text[m_Pos]))
            Fail("a name was expected");
        size_t start = m_Pos;
        while (m_Pos < m_Text.size() && IsIdentChar(m_Text[m_Pos]))
            ++m_Pos;
        return m_Text.substr(start, m_Pos - start);
    }

    bool Peek(char c)
    {
        SkipSpace();
        return m_Pos < m_Text.size() && m_Text[m_Pos] == c;
    }

    void Expect(char c)
    {
        if (!Peek(c))
            Fail(std::string("'") + c + "' was expected");
        ++m_Pos;
    }

    std::unique_ptr<TFormObject> ParseObject()
    {
        auto obj = std::make_unique<TFormObject>();
        obj->Line = m_Line;
        if (Identifier() != "object")
            Fail("'object' was expected");
        std::string first = Identifier();
        if (Peek(':')) {
            ++m_Pos;
            obj->Name = first;
            obj->ClassName = Identifier();
        } else {
            obj->ClassName = first;
        }
        for (;;) {
            SkipSpace();
            if (m_Pos >= m_Text.size())
                Fail("'end' was expected before the end of the file");
            int line = m_Line;
            size_t save = m_Pos;
            std::string word = Identifier();
            if (word == "end")
                return obj;
            if (word == "object") {
                m_Pos = save;
                obj->Children.push_back(ParseObject());
                continue;
            }
            Expect('=');
            TFormProperty prop;
            prop.Name = word;
            prop.Line = line;
            prop.Value = ParseValue();
            obj->Properties.push_back(std::move(prop));
        }
    }

    // One string: quoted parts and #nnn character codes, joined by '+'.
    std::string ParseString()
    {
        std::string out;
        for (;;) {
            SkipSpace();
            if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\'') {
                ++m_Pos;
                for (;;) {
                    if (m_Pos >= m_Text.size() || m_Text[m_Pos] == '\n')
                        Fail("unterminated string");
                    char c = m_Text[m_Pos++];
                    if (c == '\'') {
                        if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\'') {
                            out += '\'';
                            ++m_Pos;
                            continue;
                        }
                        break;
                    }
                    out += c;
                }
            } else if (m_Pos < m_Text.size() && m_Text[m_Pos] == '#') {
                ++m_Pos;
                size_t start = m_Pos;
                while (m_Pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])))
                    ++m_Pos;
                if (start == m_Pos || m_Pos - start > 3)
                    Fail("a character code was expected after '#'");
                int code = std::stoi(m_Text.substr(start, m_Pos - start));
                if (code > 255)
                    Fail("a character code above 255");
                out += AnsiCharToUtf8(static_cast<unsigned char>(code));
            } else {
                Fail("a string was expected");
            }
            // Parts follow each other directly ('a'#13'b') or after a '+'.
            if (m_Pos < m_Text.size() && (m_Text[m_Pos] == '\'' || m_Text[m_Pos] == '#'))
                continue;
            if (Peek('+')) {
                ++m_Pos;
                continue;
            }
            return out;
        }
    }

    TFormValue ParseValue()
    {
        TFormValue v;
        SkipSpace();
        if (m_Pos >= m_Text.size())
            Fail("a value was expected");
        char c = m_Text[m_Pos];
        if (c == '\'' || c == '#') {
            v.Type = TFormValue::Kind::String;
            v.Text = ParseString();
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = m_Pos++;
            while (m_Pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])))
                ++m_Pos;
            std::string digits = m_Text.substr(start, m_Pos - start);
            if (digits == "-" || digits.size() > 11)
                Fail("a number was expected");
            v.Type = TFormValue::Kind::Integer;
            v.Int = std::stoll(digits);
        } else if (c == '[') {
            ++m_Pos;
            v.Type = TFormValue::Kind::Set;
            while (!Peek(']')) {
                v.Items.push_back(Identifier());
                if (Peek(','))
                    ++m_Pos;
                else if (!Peek(']'))
                    Fail("',' or ']' was expected");
            }
            ++m_Pos;
        } else if (c == '(') {
            ++m_Pos;
            v.Type = TFormValue::Kind::List;
            while (!Peek(')'))
                v.Items.push_back(ParseString());
            ++m_Pos;
        } else if (IsIdentStart(c)) {
            v.Type = TFormValue::Kind::Identifier;
            v.Text = Identifier();
        } else {
            Fail(std::string("unexpected character '") + c + "'");
        }
        return v;
    }

    const std::string& m_Text;
    std::string m_File;
    size_t m_Pos = 0;
    int m_Line = 1;
};

} // namespace

std::unique_ptr<TFormObject> ParseFormText(const std::string& text, const std::string& fileName)
{
    return Parser(text, fileName).ParseRoot();
}

// --- Building -------------------------------------------------------------------

namespace {

using Factory = std::function<TComponent*(TComponent* owner)>;

const std::map<std::string, Factory>& Factories()
{
    static const std::map<std::string, Factory> factories = {
        {"TPanel", [](TComponent* o) { return new TPanel(o); }},
        {"TImage", [](TComponent* o) { return new TImage(o); }},
        {"TLabel", [](TComponent* o) { return new TLabel(o); }},
        {"TMemo", [](TComponent* o) { return new TMemo(o); }},
        {"TPlusMemo", [](TComponent* o) { return new TPlusMemo(o); }},
        {"TListBox", [](TComponent* o) { return new TListBox(o); }},
        {"TNotebook", [](TComponent* o) { return new TNotebook(o); }},
        {"TPage", [](TComponent* o) { return new TPage(o); }},
        {"TTimer", [](TComponent* o) { return new TTimer(o); }},
        {"TPopupMenu", [](TComponent* o) { return new TPopupMenu(o); }},
        {"TMenuItem", [](TComponent* o) { return new TMenuItem(o); }},
    };
    return factories;
}

struct Context {
    TForm* Form;
    const std::string& File;
    const THandlerTable& Handlers;
    // Notebook page indexes are applied once the pages exist.
    std::vector<std::pair<TNotebook*, int>> PageIndexes;
    // A control's PopupMenu names a menu that may come later in the description:
    // the names are resolved once the whole form is read.
    struct MenuReference {
        TControl* Control;
        std::string MenuName;
        int Line;
    };
    std::vector<MenuReference> PopupMenus;
};

[[noreturn]] void Fail(const Context& ctx, int line, const std::string& what) { throw EFormError(ctx.File, line, what); }

int IntValue(const Context& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::Integer)
        Fail(ctx, p.Line, p.Name + ": a number was expected");
    return static_cast<int>(p.Value.Int);
}

bool BoolValue(const Context& ctx, const TFormProperty& p)
{
    if (p.Value.Type == TFormValue::Kind::Identifier) {
        if (SameText(p.Value.Text, "True"))
            return true;
        if (SameText(p.Value.Text, "False"))
            return false;
    }
    Fail(ctx, p.Line, p.Name + ": True or False was expected");
}

const std::string& StringValue(const Context& ctx, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::String)
        Fail(ctx, p.Line, p.Name + ": a string was expected");
    return p.Value.Text;
}

template <class E>
E EnumValue(const Context& ctx, const TFormProperty& p, std::initializer_list<std::pair<const char*, E>> names)
{
    if (p.Value.Type == TFormValue::Kind::Identifier)
        for (const auto& [name, value] : names)
            if (SameText(p.Value.Text, name))
                return value;
    Fail(ctx, p.Line, p.Name + ": unknown value '" + p.Value.Text + "'");
}

TColor ColorValue(const Context& ctx, const TFormProperty& p)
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

const THandler& FindHandler(const Context& ctx, const TFormProperty& p, THandler::Kind kind)
{
    if (p.Value.Type != TFormValue::Kind::Identifier)
        Fail(ctx, p.Line, p.Name + ": a handler name was expected");
    auto it = ctx.Handlers.find(p.Value.Text);
    if (it == ctx.Handlers.end())
        Fail(ctx, p.Line, "unknown handler " + p.Value.Text);
    if (it->second.Type != kind)
        Fail(ctx, p.Line, "the handler " + p.Value.Text + " does not fit the event " + p.Name);
    return it->second;
}

bool ApplyFontProperty(const Context& ctx, TControl* c, const TFormProperty& p)
{
    if (p.Name.rfind("Font.", 0) != 0)
        return false;
    TFont f = c->Font();
    std::string field = p.Name.substr(5);
    if (field == "Name")
        f.SetName(StringValue(ctx, p));
    else if (field == "Height")
        f.SetHeight(IntValue(ctx, p));
    else if (field == "Size")
        f.SetSize(IntValue(ctx, p));
    else if (field == "Color")
        f.SetColor(ColorValue(ctx, p));
    else if (field == "Style") {
        if (p.Value.Type != TFormValue::Kind::Set)
            Fail(ctx, p.Line, "Font.Style: a set was expected");
        TFontStyles style = 0;
        for (const std::string& s : p.Value.Items) {
            if (s == "fsBold") style |= fsBold;
            else if (s == "fsItalic") style |= fsItalic;
            else if (s == "fsUnderline") style |= fsUnderline;
            else if (s == "fsStrikeOut") style |= fsStrikeOut;
            else Fail(ctx, p.Line, "Font.Style: unknown style " + s);
        }
        f.SetStyle(style);
    } else
        Fail(ctx, p.Line, "unknown property " + p.Name);
    c->SetFont(f);
    return true;
}

bool ApplyControlProperty(const Context& ctx, TControl* c, const TFormProperty& p)
{
    const std::string& n = p.Name;
    if (n == "Left") c->SetLeft(IntValue(ctx, p));
    else if (n == "Top") c->SetTop(IntValue(ctx, p));
    else if (n == "Width") c->SetWidth(IntValue(ctx, p));
    else if (n == "Height") c->SetHeight(IntValue(ctx, p));
    else if (n == "ClientWidth") c->SetClientSize(IntValue(ctx, p), c->ClientHeight());
    else if (n == "ClientHeight") c->SetClientSize(c->ClientWidth(), IntValue(ctx, p));
    else if (n == "Align")
        c->SetAlign(EnumValue<TAlign>(ctx, p, {{"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},
                                               {"alBottom", TAlign::alBottom}, {"alLeft", TAlign::alLeft},
                                               {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient}}));
    else if (n == "Color") c->SetColor(ColorValue(ctx, p));
    else if (n == "ParentColor") c->SetParentColor(BoolValue(ctx, p));
    else if (n == "ParentFont") c->SetParentFont(BoolValue(ctx, p));
    else if (n == "Caption") c->SetCaption(StringValue(ctx, p));
    else if (n == "Hint") c->SetHint(StringValue(ctx, p));
    else if (n == "ShowHint") c->SetShowHint(BoolValue(ctx, p));
    else if (n == "Visible") c->SetVisible(BoolValue(ctx, p));
    else if (n == "Enabled") c->SetEnabled(BoolValue(ctx, p));
    else if (n == "Cursor")
        c->SetCursor(EnumValue<TCursor>(ctx, p, {{"crDefault", TCursor::crDefault}, {"crArrow", TCursor::crArrow},
                                                 {"crHandPoint", TCursor::crHandPoint}, {"crIBeam", TCursor::crIBeam},
                                                 {"crSizeAll", TCursor::crSizeAll}}));
    else if (n == "OnClick") c->OnClick = FindHandler(ctx, p, THandler::Kind::Notify).Notify;
    else if (n == "OnDblClick") c->OnDblClick = FindHandler(ctx, p, THandler::Kind::Notify).Notify;
    else if (n == "OnMouseDown") c->OnMouseDown = FindHandler(ctx, p, THandler::Kind::Mouse).Mouse;
    else if (n == "OnMouseUp") c->OnMouseUp = FindHandler(ctx, p, THandler::Kind::Mouse).Mouse;
    else if (n == "OnMouseMove") c->OnMouseMove = FindHandler(ctx, p, THandler::Kind::MouseMove).MouseMove;
    else return ApplyFontProperty(ctx, c, p);
    return true;
}

TAlignment AlignmentValue(const Context& ctx, const TFormProperty& p)
{
    return EnumValue<TAlignment>(ctx, p, {{"taLeftJustify", TAlignment::taLeftJustify},
                                          {"taRightJustify", TAlignment::taRightJustify},
                                          {"taCenter", TAlignment::taCenter}});
}

TBorderStyle BorderValue(const Context& ctx, const TFormProperty& p)
{
    return EnumValue<TBorderStyle>(ctx, p, {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}});
}

void SetLines(const Context& ctx, TStrings& lines, const TFormProperty& p)
{
    if (p.Value.Type != TFormValue::Kind::List)
        Fail(ctx, p.Line, p.Name + ": a list of strings was expected");
    TStrings::UpdateScope update(lines);
    lines.Clear();
    for (const std::string& s : p.Value.Items)
        lines.Add(s);
}

bool ApplyClassProperty(Context& ctx, TComponent* comp, const TFormProperty& p)
{
    const std::string& n = p.Name;
    if (auto* panel = dynamic_cast<TPanel*>(comp)) {
        auto bevel = [&] {
            return EnumValue<TBevelCut>(ctx, p, {{"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered},
                                                 {"bvRaised", TBevelCut::bvRaised}, {"bvSpace", TBevelCut::bvSpace}});
        };
        if (n == "BevelOuter") { panel->SetBevelOuter(bevel()); return true; }
        if (n == "BevelInner") { panel->SetBevelInner(bevel()); return true; }
        if (n == "BevelWidth") { panel->SetBevelWidth(IntValue(ctx, p)); return true; }
        if (n == "Alignment") { panel->SetAlignment(AlignmentValue(ctx, p)); return true; }
    }
    if (auto* label = dynamic_cast<TLabel*>(comp)) {
        if (n == "Alignment") { label->SetAlignment(AlignmentValue(ctx, p)); return true; }
        if (n == "AutoSize") { label->SetAutoSize(BoolValue(ctx, p)); return true; }
        if (n == "WordWrap") { label->SetWordWrap(BoolValue(ctx, p)); return true; }
        if (n == "Transparent") { label->SetTransparent(BoolValue(ctx, p)); return true; }
        if (n == "ShowAccelChar") { label->SetShowAccelChar(BoolValue(ctx, p)); return true; }
        if (n == "Layout") {
            label->SetLayout(EnumValue<TTextLayout>(ctx, p, {{"tlTop", TTextLayout::tlTop},
                                                             {"tlCenter", TTextLayout::tlCenter},
                                                             {"tlBottom", TTextLayout::tlBottom}}));
            return true;
        }
    }
    if (auto* image = dynamic_cast<TImage*>(comp)) {
        if (n == "Picture") {
            TBitmap picture;
            try {
                LoadPictureResource(picture, StringValue(ctx, p));
            } catch (const Exception& e) {
                Fail(ctx, p.Line, e.Message());
            }
            image->AssignPicture(picture);
            return true;
        }
        if (n == "Stretch") { image->SetStretch(BoolValue(ctx, p)); return true; }
        if (n == "Center") { image->SetCenter(BoolValue(ctx, p)); return true; }
        if (n == "Transparent") { image->SetTransparent(BoolValue(ctx, p)); return true; }
        if (n == "AutoSize") { image->SetAutoSize(BoolValue(ctx, p)); return true; }
    }
    if (auto* memo = dynamic_cast<TMemo*>(comp)) {
        if (n == "Lines.Strings") { SetLines(ctx, memo->Lines(), p); return true; }
        if (n == "BorderStyle") { memo->SetBorderStyle(BorderValue(ctx, p)); return true; }
        if (n == "WordWrap") { memo->SetWordWrap(BoolValue(ctx, p)); return true; }
        if (n == "ReadOnly") { memo->SetReadOnly(BoolValue(ctx, p)); return true; }
        if (n == "Alignment") { memo->SetAlignment(AlignmentValue(ctx, p)); return true; }
        if (n == "ScrollBars") {
            memo->SetScrollBars(EnumValue<TScrollStyle>(ctx, p, {{"ssNone", TScrollStyle::ssNone},
                                                                 {"ssHorizontal", TScrollStyle::ssHorizontal},
                                                                 {"ssVertical", TScrollStyle::ssVertical},
                                                                 {"ssBoth", TScrollStyle::ssBoth}}));
            return true;
        }
    }
    if (auto* plusMemo = dynamic_cast<TPlusMemo*>(comp)) {
        if (n == "Lines.Strings") { SetLines(ctx, plusMemo->Lines(), p); return true; }
        if (n == "ScrollBars") {
            plusMemo->SetScrollBars(EnumValue<TScrollStyle>(ctx, p, {{"ssNone", TScrollStyle::ssNone},
                                                                     {"ssHorizontal", TScrollStyle::ssHorizontal},
                                                                     {"ssVertical", TScrollStyle::ssVertical},
                                                                     {"ssBoth", TScrollStyle::ssBoth}}));
            return true;
        }
    }
    if (auto* list = dynamic_cast<TListBox*>(comp)) {
        if (n == "Items.Strings") { SetLines(ctx, list->Items(), p); return true; }
        if (n == "ItemHeight") { list->SetItemHeight(IntValue(ctx, p)); return true; }
        if (n == "BorderStyle") { list->SetBorderStyle(BorderValue(ctx, p)); return true; }
    }
    if (auto* book = dynamic_cast<TNotebook*>(comp)) {
        if (n == "PageIndex") { ctx.PageIndexes.emplace_back(book, IntValue(ctx, p)); return true; }
        if (n == "OnPageChanged") { book->OnPageChanged = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
    }
    if (auto* timer = dynamic_cast<TTimer*>(comp)) {
        if (n == "Enabled") { timer->SetEnabled(BoolValue(ctx, p)); return true; }
        if (n == "Interval") { timer->SetInterval(static_cast<unsigned>(IntValue(ctx, p))); return true; }
        if (n == "OnTimer") { timer->OnTimer = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        return false;
    }
    if (auto* form = dynamic_cast<TForm*>(comp)) {
        if (n == "BorderStyle") {
            form->SetBorderStyle(EnumValue<TFormBorderStyle>(
                ctx, p, {{"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
                         {"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog},
                         {"bsToolWindow", TFormBorderStyle::bsToolWindow}}));
            return true;
        }
        if (n == "FormStyle") {
            form->SetFormStyle(EnumValue<TFormStyle>(ctx, p, {{"fsNormal", TFormStyle::fsNormal},
                                                               {"fsStayOnTop", TFormStyle::fsStayOnTop}}));
            return true;
        }
        if (n == "Position") {
            form->SetPosition(EnumValue<TPosition>(ctx, p, {{"poDesigned", TPosition::poDesigned},
                                                            {"poDefault", TPosition::poDefault},
                                                            {"poScreenCenter", TPosition::poScreenCenter},
                                                            {"poMainFormCenter", TPosition::poMainFormCenter}}));
            return true;
        }
        if (n == "KeyPreview") { form->SetKeyPreview(BoolValue(ctx, p)); return true; }
        if (n == "Icon") {
            const std::string& name = StringValue(ctx, p);
            const EmbeddedResource* r = FindEmbeddedResource(name.c_str(), "ICON");
            TBitmap icon;
            std::vector<bool> mask;
            if (!r || !icon.LoadFromIco(r->Data, r->Size, &mask))
                Fail(ctx, p.Line, "Icon: no icon resource named " + name);
            form->SetIcon(icon, mask);
            return true;
        }
        if (n == "OnCreate") { form->OnCreate = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnDestroy") { form->OnDestroy = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnShow") { form->OnShow = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnHide") { form->OnHide = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnResize") { form->OnResize = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnPaint") { form->OnPaint = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        if (n == "OnClose") { form->OnClose = FindHandler(ctx, p, THandler::Kind::Close).CloseEvent; return true; }
        if (n == "OnKeyDown") { form->OnKeyDown = FindHandler(ctx, p, THandler::Kind::Key).Key; return true; }
        if (n == "OnKeyUp") { form->OnKeyUp = FindHandler(ctx, p, THandler::Kind::Key).Key; return true; }
        if (n == "OnKeyPress") { form->OnKeyPress = FindHandler(ctx, p, THandler::Kind::KeyPress).KeyPress; return true; }
    }
    if (auto* item = dynamic_cast<TMenuItem*>(comp)) {
        if (n == "Caption") { item->SetCaption(StringValue(ctx, p)); return true; }
        if (n == "Checked") { item->SetChecked(BoolValue(ctx, p)); return true; }
        if (n == "Enabled") { item->SetEnabled(BoolValue(ctx, p)); return true; }
        if (n == "Visible") { item->SetVisible(BoolValue(ctx, p)); return true; }
        if (n == "OnClick") { item->OnClick = FindHandler(ctx, p, THandler::Kind::Notify).Notify; return true; }
        return false;
    }
    if (dynamic_cast<TPopupMenu*>(comp))
        return false;
    if (auto* control = dynamic_cast<TControl*>(comp); control && n == "PopupMenu") {
        if (p.Value.Type != TFormValue::Kind::Identifier)
            Fail(ctx, p.Line, "PopupMenu: a component name was expected");
        ctx.PopupMenus.push_back({control, p.Value.Text, p.Line});
        return true;
    }
    if (auto* control = dynamic_cast<TControl*>(comp))
        return ApplyControlProperty(ctx, control, p);
    return false;
}

void ApplyProperties(Context& ctx, TComponent* comp, const TFormObject& obj)
{
    for (const TFormProperty& p : obj.Properties) {
        if (p.Name == "Tag") {
            comp->SetTag(IntValue(ctx, p));
            continue;
        }
        if (!ApplyClassProperty(ctx, comp, p))
            Fail(ctx, p.Line, "unknown property " + p.Name + " of " + obj.ClassName);
    }
}

void BuildChildren(Context& ctx, TComponent* parent, const TFormObject& obj)
{
    for (const auto& child : obj.Children) {
        auto it = Factories().find(child->ClassName);
        if (it == Factories().end())
            Fail(ctx, child->Line, "unknown class " + child->ClassName);
        if (!child->Name.empty() && ctx.Form->FindComponent(child->Name))
            Fail(ctx, child->Line, "a second component named " + child->Name);
        TComponent* comp = it->second(ctx.Form);
        comp->SetName(child->Name);
        if (auto* control = dynamic_cast<TControl*>(comp)) {
            auto* host = dynamic_cast<TWinControl*>(parent);
            if (!host)
                Fail(ctx, child->Line, child->Name + " is a control inside a component that holds none");
            if (dynamic_cast<TPage*>(control) && !dynamic_cast<TNotebook*>(parent))
                Fail(ctx, child->Line, "a page outside a notebook");
            control->SetParent(host);
        }
        if (auto* item = dynamic_cast<TMenuItem*>(comp)) {
            if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
                menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(parent))
                parentItem->Add(item);
            else
                Fail(ctx, child->Line, child->Name + " is a menu item outside a menu");
        }
        ApplyProperties(ctx, comp, *child);
        BuildChildren(ctx, comp, *child);
    }
}

} // namespace

void BuildForm(TForm* form, const TFormObject& root, const std::string& fileName, const THandlerTable& handlers)
{
    Context ctx{form, fileName, handlers, {}, {}};
    if (root.ClassName != form->ClassName())
        Fail(ctx, root.Line, "the description is of class " + root.ClassName + ", not " + form->ClassName());
    TWinControl::LockAlignment(true);
    try {
        form->SetName(root.Name);
        ApplyProperties(ctx, form, root);
        BuildChildren(ctx, form, root);
        for (const auto& ref : ctx.PopupMenus) {
            auto* menu = dynamic_cast<TPopupMenu*>(form->FindComponent(ref.MenuName));
            if (!menu)
                Fail(ctx, ref.Line, "PopupMenu: no popup menu named " + ref.MenuName);
            ref.Control->SetPopupMenu(menu);
        }
    } catch (...) {
        TWinControl::LockAlignment(false);
        throw;
    }
    TWinControl::LockAlignment(false);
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
