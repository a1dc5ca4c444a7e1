// The version block's reader over crafted blocks: what VerQueryValueA finds in
// them, as UTF-8, and which blocks are no version information at all.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/win32/Version.h"
#include "tests/VersionBlockSupport.h"

using namespace versiontest;

// ---------------------------------------------------------------------------
// The block reader

TEST(VersionBlock, AnswersTheFixedInfoTheTranslationAndEveryStringWithoutRegardToCase)
{
    const Block block = Build(StandardRoot());
    // The standard tree serialises to 720 bytes, and the root's length field covers them all.
    ASSERT_EQ(VersionBlockLength(block.Data.data(), block.Data.size()), block.Data.size());
    const Bytes info = MakeVersionInfo(block.Data.data(), block.Data.size());
    ASSERT_FALSE(info.empty());

    UINT length = 0;
    const auto fixed = Query(info, "\\", &length);
    ASSERT_TRUE(fixed);
    // An ASSERT, because the copy below reads sizeof f bytes out of the returned string.
    ASSERT_EQ(length, 52u);
    VS_FIXEDFILEINFO f{};
    std::memcpy(&f, fixed->data(), sizeof f);
    EXPECT_EQ(f.dwSignature, VS_FFI_SIGNATURE);
    EXPECT_EQ(f.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(f.dwProductVersionLS, 0x00070008u);

    const auto translation = Query(info, "\\VarFileInfo\\Translation", &length);
    ASSERT_TRUE(translation);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(Bytes(translation->begin(), translation->end()), Dwords({0x04E40409}));

    for (const auto& [key, value] : kStandard) {
        const std::string k(key.begin(), key.end());
        const std::string expected(value.begin(), value.end());
        EXPECT_EQ(Query(info, ("\\StringFileInfo\\040904E4\\" + k).c_str()), expected) << k;
        // Without the leading backslash, and with the case changed in table and key, the lookup
        // must still find the same value.
        EXPECT_EQ(Query(info, ("StringFileInfo\\040904e4\\" + UpperCase(k)).c_str()), expected) << k;
    }
    EXPECT_EQ(Query(info, "stringfileinfo\\040904E4\\LegalTradeMarks"), "Acme(TM)");

    // "ProductNam" and "Translations" are one character off a real key, so matching by prefix
    // would fail here.
    for (const char* missing : {"\\StringFileInfo\\040904E4\\Author", "\\StringFileInfo\\040704B0\\ProductName",
                                "\\VarFileInfo\\Translations", "\\Nothing", "\\StringFileInfo\\040904E4\\ProductNam"})
        EXPECT_FALSE(Query(info, missing)) << missing;
}

TEST(VersionBlock, StringsAreUtf8WhateverTheirPlaneAndALoneSurrogateIsReplaced)
{
    // B is stored as the surrogate pair D83D DE00 and must come out as one four-byte sequence. In
    // C the unpaired D800 becomes U+FFFD, and the x after it survives. E declares six units,
    // counting the final null, yet reads back as two characters.
    const Block block = Build(Root({Container(u"StringFileInfo", {Container(u"040904E4", {
        Text(u"A", u"Caf\u00e9 \u00a9"), Text(u"B", u"\U0001F600!"), Text(u"C", std::u16string(1, u'\xD800') + u"x"),
        Text(u"D", u""), Text(u"E", std::u16string(u"ab\0cd", 5))})})}));
    const Bytes info = MakeVersionInfo(block.Data.data(), block.Data.size());
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\A"), "Caf\xc3\xa9 \xc2\xa9");
    EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\B"), "\xf0\x9f\x98\x80!");
    EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\C"), "\xef\xbf\xbdx");
    // An empty string is still found; a missing key would give nullopt and fail the comparison.
    EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\D"), "");
    EXPECT_EQ(Query(info, "StringFileInfo\\040904E4\\E"), "ab") << "a value ends at its first null";
}

TEST(VersionBlock, AnyLengthOrFieldThatBreaksTheLayoutMeansNoVersionInformation)
{
    const Block good = Build(StandardRoot());
    const std::string company = "StringFileInfo\\040904E4\\CompanyName";
    const std::string table = "StringFileInfo\\040904E4";
    // Within a node the length is at 0, the value length at 2, the type at 4 and the key at 6. The
    // root's key and null end at 38, padded to 40, where the signature starts. CompanyName takes
    // 50 bytes: a length of 10 leaves room for two key characters and no null, and a value length
    // of 200 overruns the node. The table takes 524 bytes, less than 0x300.
    struct Case {
        const char* What;
        std::function<void(Bytes&)> Spoil;
    } cases[] = {
        {"root longer than the block", [&](Bytes& b) { Put16(b, 0, static_cast<std::uint32_t>(b.size() + 4)); }},
        {"block cut short", [&](Bytes& b) { b.resize(b.size() - 8); }},
        {"string longer than its table",
         [&](Bytes& b) { Put16(b, good.At.at(company), 0x300); }},
        {"table longer than its parent", [&](Bytes& b) { Put16(b, good.At.at(table), 0x400); }},
        {"string value past its node", [&](Bytes& b) { Put16(b, good.At.at(company) + 2, 200); }},
        {"node shorter than its header", [&](Bytes& b) { Put16(b, good.At.at(company), 4); }},
        {"key without its null inside the node", [&](Bytes& b) { Put16(b, good.At.at(company), 10); }},
        {"wType neither text nor binary", [&](Bytes& b) { Put16(b, good.At.at(company) + 4, 2); }},
        {"fixed info of the wrong size", [&](Bytes& b) { Put16(b, 2, 48); }},
        {"fixed info without its signature", [&](Bytes& b) { b[40] ^= 0xFF; }},
        {"root with another key", [&](Bytes& b) { b[6] = 'W'; }},
        {"root of text type", [&](Bytes& b) { Put16(b, 4, 1); }},
        {"empty block", [&](Bytes& b) { b.clear(); }},
        {"five bytes", [&](Bytes& b) { b.resize(5); }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so a rejection comes from that one change.
        Bytes b = good.Data;
        c.Spoil(b);
        EXPECT_EQ(VersionBlockLength(b.data(), b.size()), 0u) << c.What;
        EXPECT_TRUE(MakeVersionInfo(b.data(), b.size()).empty()) << c.What;
    }

    // Nine levels of nodes are more than any version block has.
    VNode deep = Container(u"L", {});
    // Eight nested L nodes plus the root make nine levels; deep.Children[0] below drops one, and
    // those eight must be accepted.
    for (int i = 0; i < 7; ++i)
        deep = Container(u"L", {deep});
    const Block tooDeep = Build(Root({deep}));
    EXPECT_EQ(VersionBlockLength(tooDeep.Data.data(), tooDeep.Data.size()), 0u);
    const Block deepEnough = Build(Root({deep.Children[0]}));
    EXPECT_EQ(VersionBlockLength(deepEnough.Data.data(), deepEnough.Data.size()), deepEnough.Data.size());
}

TEST(VersionBlock, TrailingBytesAfterTheRootAreNotPartOfIt)
{
    Block b = Build(StandardRoot());
    const std::size_t length = b.Data.size();
    b.Data.resize(length + 12, 0xEE);
    // The root states 720 bytes, so the 12 extra do not count, whereas a root stating more than
    // the buffer holds is rejected.
    EXPECT_EQ(VersionBlockLength(b.Data.data(), b.Data.size()), length);
}
