// Which face stands for a TFont on Windows: the family the forms name, as GDI
// has it. MS Sans Serif is a raster font there too (sserife.fon), and its
// strikes are taken by the rule of the Linux matching (FittingStrikes), not by
// GDI's mapper, which also takes a larger strike when none fits: so both
// platforms draw the same strike for the same height, and an outline face
// where no strike fits. A family the system lacks gives way to Arial, and one
// line on standard error names it, once.
//
// Above 96 dots per inch the system registers MS Sans Serif from another file
// (sseriff.fon, drawn for 120 dpi), or from none at all: the program opens
// the 96-dpi file, sserife.fon, for itself, and takes only strikes drawn for
// 96 dpi, which the display then scales in whole blocks.
#include "platform/vcl/FontMatch.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/windows/SystemBridge.h"

namespace {

constexpr const char* kStandIn = "Arial";
constexpr int kAnsiCharSet = 0;
constexpr int kStrikeDpi = 96;
constexpr const char* kSansSerif = "MS Sans Serif";
constexpr char16_t kSansSerif96File[] = u"sserife.fon";

struct Family {
    bool Installed = false;
    std::vector<TFontStrike> Strikes;  // its Western raster strikes, smallest em first
    bool Told = false;                 // that it is missing
};

// The families asked for, each listed once for the program's life.
Family& Find(const std::string& name)
{
    static auto* families = new std::map<std::string, Family>;
    const std::string key = LowerCaseAscii(name);
    auto it = families->find(key);
    if (it != families->end())
        return it->second;
    Family& f = (*families)[key];
    if (SameText(name, kSansSerif))
        Bridge::AddPrivateSystemFont(kSansSerif96File);
    for (const Bridge::FontFacts& face : Bridge::FontFamilyFaces(Utf8ToUtf16(name))) {
        f.Installed = true;
        if (face.Raster && face.CharSet == kAnsiCharSet && face.DigitizedDpi == kStrikeDpi &&
            face.Height > face.InternalLeading)
            f.Strikes.push_back({name, 0, face.Height - face.InternalLeading, face.Height, face.Weight >= 600,
                                 face.Italic});
    }
    std::stable_sort(f.Strikes.begin(), f.Strikes.end(),
                     [](const TFontStrike& a, const TFontStrike& b) { return a.Em < b.Em; });
    return f;
}

void SayMissing(const std::string& name, Family& family)
{
    if (family.Told)
        return;
    family.Told = true;
    const std::string program = std::filesystem::path(Utf16ToUtf8(Bridge::ProgramFileName())).stem().string();
    std::fprintf(stderr, "%s: the font \"%s\" is not installed, %s stands in for it\n", program.c_str(), name.c_str(),
                 SameText(name, kStandIn) ? "the system's default" : kStandIn);
}

} // namespace

void MatchFont(const TFont& font, const std::function<bool(const TFaceChoice&)>& open)
{
    const TFaceChoice asked = AskedFace(font);
    const std::string name = Trim(font.Name());

    std::string family = kStandIn;
    if (!name.empty()) {
        Family& f = Find(name);
        if (!f.Strikes.empty()) {
            // No strike that opens gives way to the outline stand-in.
            if (OfferStrikes(f.Strikes, asked, font.Style(), open))
                return;
        } else if (f.Installed) {
            family = name;
        } else {
            SayMissing(name, f);
        }
    }
    if (Family& standIn = Find(kStandIn); family == kStandIn && !standIn.Installed)
        SayMissing(kStandIn, standIn);
    TFaceChoice choice = asked;
    choice.File = family;
    if (open(choice))
        return;
    open(asked);
}
