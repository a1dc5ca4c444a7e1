// The resource calls over the table linked into the program: every file of
// resources/ is found by name and type in any case and gives back its own bytes;
// what is not there, and handles that are not ours, give nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/win32/Resources.h"

namespace fs = std::filesystem;

namespace {

// The resource type of each embedded file extension, as the build names them.
const std::map<std::string, std::string> kTypes = {
    {".dfm", "form"}, {".bmp", "bitmap"}, {".jpg", "jpeg"}, {".wav", "wave"}, {".ico", "icon"},
};

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

LPCSTR IntResource(std::uintptr_t id)
{
    return reinterpret_cast<LPCSTR>(id);
}

} // namespace

TEST(Resources, EveryResourceFileIsFoundInAnyCaseWithItsOwnBytes)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLMERE_SOURCE_DIR "/resources")) {
        auto type = kTypes.find(entry.path().extension().string());
        if (!entry.is_regular_file() || type == kTypes.end())
            continue;
        ++files;
        std::string name = Lower(entry.path().stem().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        HRSRC found = FindResourceA(nullptr, name.c_str(), type->second.c_str());
        ASSERT_NE(found, nullptr) << "expected to find \"" << name << "\" of type \"" << type->second << "\"";
        std::string upperType = type->second;
        for (char& c : upperType)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), entry.path().stem().string().c_str(), upperType.c_str()), found)
            << entry.path() << " looked up by its own name and type " << upperType;
        EXPECT_EQ(SizeofResource(nullptr, found), bytes.size()) << entry.path();
        const void* data = LockResource(LoadResource(nullptr, found));
        ASSERT_NE(data, nullptr) << entry.path();
        EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0) << entry.path() << ": bytes differ from the file";
    }
    if (files == 0)
        GTEST_SKIP() << "resources/ holds no embedded files yet";
}

TEST(Resources, WhatIsNotThereGivesNothing)
{
    int foreign = 0;
    HMODULE otherModule = reinterpret_cast<HMODULE>(&foreign);
    HRSRC madeUp = reinterpret_cast<HRSRC>(&foreign);

    EXPECT_EQ(FindResourceA(nullptr, "no-such-resource", "wave"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "wave"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "click", nullptr), nullptr);
    // Numeric names and types are never read as text.
    EXPECT_EQ(FindResourceA(nullptr, IntResource(1), "wave"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "click", IntResource(2)), nullptr);
    EXPECT_EQ(GetModuleHandleA("no-such-module.dll"), nullptr);

    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(LoadResource(nullptr, madeUp), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(&foreign)), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(SizeofResource(nullptr, madeUp), 0u);

    // A resource that is there, asked for in another module or with another type.
    HRSRC form = FindResourceA(nullptr, "aboutwindow", "form");
    if (!form)
        GTEST_SKIP() << "the about window's form is not embedded yet";
    EXPECT_EQ(FindResourceA(otherModule, "aboutwindow", "form"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "aboutwindow", "bitmap"), nullptr);
    EXPECT_EQ(LoadResource(otherModule, form), nullptr);
    EXPECT_EQ(SizeofResource(otherModule, form), 0u);
}
