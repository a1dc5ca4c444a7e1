#pragma once
// A font as a value: what a control asks for, not the face that draws it.
#include <string>

#include "platform/vcl/Colors.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as forms describe it. A negative Height is the character height in
// pixels (the em size); a positive one the cell height; Size is in points at
// 96 dots per inch (Height = -Size * 96 / 72, rounded).
class TFont {
public:
    const std::string& Name() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    int Height() const { return m_Height; }
    void SetHeight(int height) { m_Height = height; }
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return m_Color; }
    void SetColor(TColor color) { m_Color = color; }
    TFontStyles Style() const { return m_Style; }
    void SetStyle(TFontStyles style) { m_Style = style; }
    friend bool operator==(const TFont&, const TFont&) = default;

private:
    std::string m_Name = "MS Sans Serif";
    int m_Height = -11;  // 8 points
    TColor m_Color = clWindowText;
    TFontStyles m_Style = 0;
};
