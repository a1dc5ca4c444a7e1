/*
 * Turns the text of a form description into a tree of TFormObject nodes by recursive descent,
 * without checking that classes or properties exist. One position and one line counter move
 * through the text, and each reading method skips blanks and comments first, so callers need not.
 * Objects hold properties and nested objects up to their 'end'. The first error throws EFormError,
 * and the part of the tree already built is freed by its unique_ptr owners.
 */
#include "platform/vcl/FormParser.h"

#include "platform/win32/CodePage.h"

EFormError::EFormError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + what)
{
}

namespace {

class Parser {
public:
    Parser(const std::string& text, const std::string& file) : m_Text(text), m_File(file) {}

    std::unique_ptr<TFormObject> ParseRoot()
    {
        SkipSpace();
        auto root = ParseObject();
        // Blanks and comments may follow the root's 'end'; a second object there is an error.
        SkipSpace();
        if (m_Pos < m_Text.size())
            Fail("text after the last 'end'");
        return root;
    }

private:
    // The line reported is the one reading has reached: when blank lines were skipped in search of
    // a token, it is the line of what was found instead.
    [[noreturn]] void Fail(const std::string& what) { throw EFormError(m_File, m_Line, what); }

    // The only place that counts lines, so no other loop may step over a newline.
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
                // Stops at the newline, not after it, so that the branch above counts it.
                while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n')
                    ++m_Pos;
            } else {
                break;
            }
        }
    }

    // ASCII classes, whatever the C locale says.
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    // A dot continues a name but cannot start one: a dotted name such as Font.Color is read as one
    // word.
    static bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c) || c == '.'; }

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

    // Skips blanks but leaves the character itself unread; the caller steps over it.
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
        // Both callers have skipped blanks already, so this is the line of the word 'object'.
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
            // Saved after the blanks, so going back to it crosses no newline and m_Line stays
            // right.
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
                    // A string ends on the line it began; parts on several lines need a '+'
                    // between them.
                    if (m_Pos >= m_Text.size() || m_Text[m_Pos] == '\n')
                        Fail("unterminated string");
                    char c = m_Text[m_Pos++];
                    if (c == '\'') {
                        // A doubled quote stands for one: 'it''s' gives it's.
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
                while (m_Pos < m_Text.size() && IsDigit(m_Text[m_Pos]))
                    ++m_Pos;
                // At most three digits, which also keeps std::stoi in range: #13 passes, #0013
                // fails here and #256 fails below.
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
        } else if (c == '-' || IsDigit(c)) {
            size_t start = m_Pos++;
            while (m_Pos < m_Text.size() && IsDigit(m_Text[m_Pos]))
                ++m_Pos;
            std::string digits = m_Text.substr(start, m_Pos - start);
            // Eleven characters, sign included, always fit std::stoll; 99999999999 passes here
            // although it exceeds 32 bits.
            if (digits == "-" || digits.size() > 11)
                Fail("a number was expected");
            v.Type = TFormValue::Kind::Integer;
            v.Int = std::stoll(digits);
        } else if (c == '[') {
            ++m_Pos;
            v.Type = TFormValue::Kind::Set;
            // An empty set is valid, and so is a comma before the ']'. At the end of the text
            // Identifier fails, which ends the loop.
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
            // Items follow each other without commas; a '+' would join two into one.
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

    // A reference, so the text must outlive the parser.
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
