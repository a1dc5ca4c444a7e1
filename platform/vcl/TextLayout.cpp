/*
 * Parses accelerator marks, and breaks text into lines and places them in a rectangle. Wrap cuts
 * the text at its line breaks and passes each paragraph to WrapParagraph; DrawBlock draws the
 * resulting lines one below the other. Widths come from the canvas, so its font must be selected
 * before wrapping and stay the same for drawing. Wrapping and drawing do not interpret '&', so a
 * caller that wants the marks gone strips them first.
 */
#include "platform/vcl/TextLayout.h"

#include "platform/vcl/Graphics.h"
#include "platform/win32/CodePage.h"

namespace TextLayout {

// A '&' at the very end is dropped too: "A&&B &C&" gives "A&B C".
std::string StripAccel(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// The outputs are set only on true. In before, "&&" is already one '&', so it can be measured as
// shown: "A&&B&C" gives "A&B" and "C".
bool FindAccel(const std::string& caption, std::string& before, std::string& letter)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            shown += caption[i];
            continue;
        }
        if (i + 1 >= caption.size())
            return false;
        if (caption[i + 1] == '&') {
            shown += '&';
            ++i;
            continue;
        }
        before = shown;
        // Takes the whole UTF-8 sequence, so a letter outside ASCII is not cut apart.
        letter = caption.substr(i + 1, Utf8SequenceLength(caption, i + 1));
        return true;
    }
    return false;
}

bool IsAccel(char32_t typed, const std::string& caption)
{
    std::string before, letter;
    if (!FindAccel(caption, before, letter))
        return false;
    size_t i = 0;
    char32_t cp = 0;
    DecodeUtf8(letter, i, cp);
    return FoldCase(cp) == FoldCase(typed);
}

namespace {

// Fills each line with as many words as fit. With room for five equal characters, "ab cd ef" gives
// "ab cd", then "ef".
void WrapParagraph(TCanvas& canvas, const std::string& para, int width, WrapMode mode, std::vector<std::string>& out)
{
    // An empty paragraph still yields a line, which keeps blank lines in the text.
    if (para.empty() || canvas.TextWidth(para) <= width) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // The next word with the blanks that follow it.
        size_t j = i;
        while (j < para.size() && para[j] != ' ')
            ++j;
        while (j < para.size() && para[j] == ' ')
            ++j;
        std::string word = para.substr(i, j - i);
        std::string candidate = line + word;
        size_t trimmed = candidate.find_last_not_of(' ');
        // Blanks after the last word are not measured, so they never force a break by themselves.
        std::string visible = trimmed == std::string::npos ? std::string() : candidate.substr(0, trimmed + 1);
        // An empty line takes its word even when it is too wide; otherwise i would never advance
        // and the loop would not end.
        if (canvas.TextWidth(visible) <= width || line.empty()) {
            if (line.empty() && mode == BreakLongWords && canvas.TextWidth(visible) > width) {
                // Break the word itself where it no longer fits.
                std::string part;
                size_t k = 0;
                while (k < word.size()) {
                    size_t n = Utf8SequenceLength(word, k);
                    std::string next = part + word.substr(k, n);
                    // A part holds at least one character, even one wider than the line, so k
                    // always moves on. On a break k stays, and the same character opens the next
                    // part.
                    if (!part.empty() && canvas.TextWidth(next) > width) {
                        out.push_back(part);
                        part.clear();
                        continue;
                    }
                    part = next;
                    k += n;
                }
                // The rest of the broken word stays open, so the following words can join it.
                line = part;
            } else {
                line = candidate;
            }
            i = j;
            continue;
        }
        size_t end = line.find_last_not_of(' ');
        // The word that did not fit is not consumed: i stays, and the next pass puts it on the
        // fresh line.
        out.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
        line.clear();
    }
    if (!line.empty()) {
        size_t end = line.find_last_not_of(' ');
        out.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
    }
}

} // namespace

std::vector<std::string> Wrap(TCanvas& canvas, const std::string& text, int width, WrapMode mode)
{
    std::vector<std::string> out;
    std::string para;
    // The extra pass at the end of the text flushes the last paragraph, so empty text gives one
    // empty line and "a\n" gives "a" and an empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            WrapParagraph(canvas, para, width, mode, out);
            para.clear();
            // CR LF counts as one break; a lone CR or LF is a break too.
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            continue;
        }
        para += text[i];
    }
    return out;
}

void DrawBlock(TCanvas& canvas, const TRect& r, const std::string& text, TAlignment align, VAlign valign,
               bool wordWrap)
{
    std::vector<std::string> lines;
    if (wordWrap)
        lines = Wrap(canvas, text, r.Width());
    else
        lines.push_back(text);
    const int lineHeight = canvas.Metrics().Height;
    const int total = lineHeight * static_cast<int>(lines.size());
    int y = r.Top;
    // A block taller than r gets a negative offset: 30 pixels of lines in a height of 20 start 5
    // above the top.
    if (valign == VCenter)
        y = r.Top + (r.Height() - total) / 2;
    else if (valign == VBottom)
        y = r.Bottom - total;
    for (const std::string& line : lines) {
        int w = canvas.TextWidth(line);
        int x = align == TAlignment::taCenter ? r.Left + (r.Width() - w) / 2
                : align == TAlignment::taRightJustify ? r.Right - w
                                                      : r.Left;
        canvas.TextRect(r, x, y, line);
        y += lineHeight;
    }
}

} // namespace TextLayout
