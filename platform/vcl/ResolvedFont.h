#pragma once
// What a TFont resolved to, as the font engine reports it and each platform's
// glyph source fills it in.
#include <string>

// The face and size a TFont resolved to.
struct TResolvedFont {
    std::string File;          // the font file (on Windows the family GDI took); empty when no font
                               // at all was found (text is drawn as boxes)
    int FaceIndex = 0;         // face within the file
    std::string Family;        // the face's own family name
    int PixelSize = 0;         // em height in pixels (the character height)
    int CellHeight = 0;        // ascent + descent
    bool Bitmap = false;       // a bitmap face, drawn 1-bit
    bool SyntheticBold = false;    // bold asked for, and the face has none
    bool SyntheticItalic = false;  // italic asked for, and the face has none
};
