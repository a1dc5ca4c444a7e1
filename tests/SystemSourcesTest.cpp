// The sources that stand between the program and a Windows system, over crafted
// answers of the system's calls: string values of the wide registry calls as
// UTF-8, and the performance data with its Processor object built from the
// processors' times where the system's block has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/PerfData.h"
#include "platform/win32/SystemRegistry.h"
#include "sysinfo/CpuUsage_U.h"
#include "tests/CpuTestSupport.h"

namespace {

using Bytes = std::vector<BYTE>;

// Writes each UTF-16 unit low byte first, so U+00E9 becomes E9 00. Nothing is appended: a bare
// literal such as u"abc" gives six bytes without a null, and a case that needs nulls passes a
// string built with an explicit count.
Bytes Utf16Bytes(std::u16string_view text)
{
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}

// The view carries its own length, so nulls inside or at the end of a counted std::string are
// kept; a bare literal would stop at its first null.
Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// What a crafted system answers, and what it was asked.
struct CraftedSystem {
    LONG OpenResult = ERROR_SUCCESS;
    LONG ReadResult = ERROR_SUCCESS;
    DWORD Type = REG_SZ;
    Bytes Value;
    // Both the open and the read store the path here, so it holds that of the latest call.
    std::u16string Path, Name;
    REGSAM Access = 0;

    // The callbacks hold this object's address and read its fields when called. A test can
    // therefore change an answer after the source is built, but the object must outlive the source
    // and stay where it is.
    SystemRegistrySource Source()
    {
        return SystemRegistrySource(
            [this](const std::u16string& path, REGSAM access) {
                Path = path;
                Access = access;
                return OpenResult;
            },
            [this](const std::u16string& path, const std::u16string& name, DWORD& type, Bytes& data) {
                Path = path;
                Name = name;
                // Type and data are filled in even when ReadResult is an error, so a source has to
                // go by the result and not by what arrived.
                type = Type;
                data = Value;
                return ReadResult;
            });
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The wide registry calls

TEST(SystemRegistry, StringValuesBecomeUtf8EndingInANulAndOthersPassAsTheyAre)
{
    // Counts in the cases include the stored nulls. The emoji is two UTF-16 units and a null,
    // hence 3, and becomes four UTF-8 bytes and a null, hence 5. With an odd byte count the last
    // byte is dropped: '%', 0, 'x' is one whole unit, and a null is then added.
    struct Case {
        const char* What;
        DWORD Type;
        Bytes Wide;
        // A null is added only where the ending lacks one: "abc" grows to four bytes, while a text
        // that already ends in a null gets no second. A list needs two at its end, so a, null, b,
        // null gains one more.
        Bytes Expected;
    } cases[] = {
        {"a text with its null", REG_SZ, Utf16Bytes(std::u16string(u"Caf\u00e9\0", 5)), Of(std::string("Caf\xc3\xa9\0", 6))},
        {"a text stored without its null", REG_SZ, Utf16Bytes(u"abc"), Of(std::string("abc\0", 4))},
        {"an empty value", REG_SZ, {}, Of(std::string("\0", 1))},
        {"an odd last byte is no character", REG_EXPAND_SZ, {'%', 0, 'x'}, Of(std::string("%\0", 2))},
        {"a pair of surrogates", REG_SZ, Utf16Bytes(std::u16string(u"\U0001F600\0", 3)),
         Of(std::string("\xf0\x9f\x98\x80\0", 5))},
        {"a list keeps its nulls", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0\u00fc\0\0", 5)),
         Of(std::string("a\0\xc3\xbc\0\0", 6))},
        {"a list stored without its last null", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 4)),
         Of(std::string("a\0b\0\0", 5))},
        {"a number", REG_DWORD, {7, 0, 0, 0}, {7, 0, 0, 0}},
        {"binary data", REG_BINARY, {0xFF, 0xFE, 0}, {0xFF, 0xFE, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowRegistryValue(c.Type, c.Wide), c.Expected) << c.What;
}

TEST(SystemRegistry, NamesGoAsUtf16AndValuesFollowTheQueryContract)
{
    CraftedSystem system;
    SystemRegistrySource source = system.Source();
    EXPECT_TRUE(source.OpenKey("SOFTWARE\\Caf\xc3\xa9", KEY_READ));
    EXPECT_EQ(system.Path, u"SOFTWARE\\Caf\u00e9");
    EXPECT_EQ(system.Access, KEY_READ);
    // The source built above sees this at once, because its callbacks read the field on each call.
    system.OpenResult = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(source.OpenKey("SOFTWARE", KEY_WRITE));

    // Ten units: eight for "Windows " with its space, one for the sign and one for the null. In
    // UTF-8 the sign takes two bytes, which makes the 11 expected below.
    system.Value = Utf16Bytes(std::u16string(u"Windows \u00ae\0", 10));
    DWORD type = REG_NONE, size = 0;
    // With no buffer the call is a size query: it succeeds although the size passed in is 0, and
    // reports type and size.
    ASSERT_EQ(source.QueryValue("Key", "Product\xc3\x9f", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(system.Name, u"Product\u00df");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 11u) << "the UTF-8 text and its null";
    char small[4] = {};
    size = sizeof small;
    // Four bytes cannot hold 11, so the call fails, yet still reports the full size for the caller
    // to allocate.
    EXPECT_EQ(source.QueryValue("Key", "ProductName", &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 11u);
    char text[16] = {};
    size = sizeof text;
    ASSERT_EQ(source.QueryValue("Key", "ProductName", &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "Windows \xc2\xae");
    EXPECT_EQ(size, 11u);

    // The system's own error code must come back to the caller, not a general failure.
    system.ReadResult = ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(source.QueryValue("Key", "Missing", &type, reinterpret_cast<BYTE*>(text), &size), ERROR_FILE_NOT_FOUND);
}

// ---------------------------------------------------------------------------
// The performance data

namespace {

// A data block holding objects of the given title indexes, each an empty object
// header (no counters, no instances).
Bytes BlockOfObjects(std::initializer_list<DWORD> titles)
{
    // The block is one header followed directly by the object headers, with all lengths
    // consistent. The tests below start from this sound block and spoil one field at a time.
    Bytes block(sizeof(PERF_DATA_BLOCK) + titles.size() * sizeof(PERF_OBJECT_TYPE), 0);
    PERF_DATA_BLOCK header{};
    header.Signature[0] = u'P', header.Signature[1] = u'E', header.Signature[2] = u'R', header.Signature[3] = u'F';
    header.LittleEndian = 1;
    header.TotalByteLength = static_cast<DWORD>(block.size());
    header.HeaderLength = sizeof header;
    header.NumObjectTypes = static_cast<DWORD>(titles.size());
    std::memcpy(block.data(), &header, sizeof header);
    std::size_t at = sizeof header;
    for (DWORD title : titles) {
        PERF_OBJECT_TYPE object{};
        // This length is the distance to the next object; with no counters or instances it equals
        // the header's own size.
        object.TotalByteLength = sizeof object;
        object.DefinitionLength = sizeof object;
        object.HeaderLength = sizeof object;
        object.ObjectNameTitleIndex = title;
        std::memcpy(block.data() + at, &object, sizeof object);
        at += sizeof object;
    }
    return block;
}

// Copies bytes, so the offset need not be aligned. There is no bounds check: at + 4 must not
// exceed the block's size.
void SetDword(Bytes& block, std::size_t at, DWORD value) { std::memcpy(block.data() + at, &value, sizeof value); }

constexpr std::size_t kFirstObject = sizeof(PERF_DATA_BLOCK);

#ifdef _WIN32
// A system whose performance data and processor times are crafted (the Windows
// source is built on Windows only).
struct CraftedPerformance {
    LONG Result = ERROR_SUCCESS;
    Bytes Block;
    // One entry for each call that reached the system, which lets a test tell a repeated question
    // from an answer the source gave by itself.
    std::vector<std::string> Asked;
    std::vector<SystemPerformanceDataSource::ProcessorTime> Times;
    int TimesRead = 0;
    SYSTEMTIME Now = At(0);
    // The callbacks capture this object, so it must not be copied or moved: a copy's source would
    // go on using the first object's fields.
    SystemPerformanceDataSource Source{[this](const std::string& name, DWORD& type, Bytes& block) {
                                           Asked.push_back(name);
                                           type = REG_BINARY;
                                           block = Block;
                                           return Result;
                                       },
                                       [this] {
                                           ++TimesRead;
                                           return Times;
                                       },
                                       [this] { return Now; }};

    // Reads as a registry caller does, first for the size and then for the data, so one Read makes
    // two queries of the source. If either fails, the returned bytes mean nothing and only the
    // result counts.
    Bytes Read(const char* name, LONG& result)
    {
        DWORD type = REG_NONE, size = 0;
        result = Source.QueryValue("", name, &type, nullptr, &size);
        Bytes data(size);
        if (result == ERROR_SUCCESS)
            result = Source.QueryValue("", name, &type, data.data(), &size);
        if (result == ERROR_SUCCESS) {
            EXPECT_EQ(type, REG_BINARY) << name;
        }
        return data;
    }
};

constexpr ULONGLONG kSecond = 10000000; // in 100 ns units
#endif

} // namespace

TEST(PerformanceBlock, AnObjectIsFoundOnlyWithEveryHeaderUpToItInsideTheBlock)
{
    struct Case {
        const char* What;
        Bytes Block;
        bool Expected;
    };
    // The wanted object comes second, so the search has to step over the first by its length.
    Bytes second = BlockOfObjects({230, 238});
    Bytes cut = second;
    // The bytes end 8 short while the header still states the full length, so the real size must
    // be checked too.
    cut.resize(cut.size() - 8);
    Bytes shortTotal = second;
    // The opposite case: all bytes are there, but TotalByteLength, at offset 20, ends 8 bytes
    // inside the second object.
    SetDword(shortTotal, 20, static_cast<DWORD>(second.size() - 8));
    Bytes stalled = BlockOfObjects({230, 238});
    // A zero length would keep a walk on the first object forever; the search has to give up
    // instead.
    SetDword(stalled, kFirstObject, 0);
    Bytes counted = BlockOfObjects({230, 238});
    // NumObjectTypes is at offset 28. With a count of 1 the second object is not part of the
    // block, though its bytes are present.
    SetDword(counted, 28, 1);
    Bytes farHeader = BlockOfObjects({238});
    // HeaderLength, at offset 24, says where the first object starts. Near the top of 32 bits a
    // sum can wrap: 0xFFFFFFF0 + 64 gives 0x30, which would look like a place inside the block.
    SetDword(farHeader, 24, 0xFFFFFFF0u);
    const Case cases[] = {
        {"the Linux source's block", BuildProcessorDataBlock({{0, true, 5}, {1, true, 6}}, At(1)), true},
        {"behind another object", second, true},
        {"no object at all, as Wine's block", BlockOfObjects({}), false},
        {"only other objects", BlockOfObjects({230, 2}), false},
        {"the block cut inside the object", cut, false},
        {"the total length ending inside it", shortTotal, false},
        {"an object of no length before it", stalled, false},
        {"fewer objects counted than it needs", counted, false},
        {"the first object far outside", farHeader, false},
        {"a header cut short", Bytes(40, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasPerformanceObject(c.Block.data(), c.Block.size(), PROCESSOR_OBJECT_TITLE_INDEX), c.Expected)
            << c.What;
    EXPECT_FALSE(HasPerformanceObject(nullptr, 0, PROCESSOR_OBJECT_TITLE_INDEX));
}

#ifdef _WIN32
TEST(SystemPerformanceData, TheSystemsProcessorObjectIsPassedOnUnchanged)
{
    CraftedPerformance system;
    system.Block = BuildProcessorDataBlock({{0, true, 11}, {1, true, 22}, {2, true, 33}}, At(4));
    system.Block.push_back(0xAB); // whatever the system sends goes on, byte for byte
    LONG result = 0;
    EXPECT_EQ(system.Read("238", result), system.Block);
    EXPECT_EQ(result, ERROR_SUCCESS);
    EXPECT_EQ(system.TimesRead, 0) << "the processors' times were read for a block that needs none";

    // Other values of the root go to the system as they are asked.
    system.Block = {1, 2, 3};
    // These three bytes are no performance block, which shows that values other than "238" are not
    // examined.
    EXPECT_EQ(system.Read("Global", result), (Bytes{1, 2, 3}));
    EXPECT_EQ(system.Asked.back(), "Global");
    system.Result = ERROR_FILE_NOT_FOUND;
    system.Read("Costly", result);
    EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(system.TimesRead, 0);

    EXPECT_TRUE(system.Source.OpenKey("", KEY_READ));
    // The source has just the root key, so opening or querying a subkey fails, even for a value
    // name the root does answer.
    EXPECT_FALSE(system.Source.OpenKey("Processor", KEY_READ));
    DWORD size = 4;
    EXPECT_EQ(system.Source.QueryValue("Processor", "238", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST(SystemPerformanceData, WithoutTheObjectTheProcessorsTimesBuildIt)
{
    CraftedPerformance system;
    // A sound header with no objects: the read itself succeeds, and the missing object alone makes
    // the source turn to the processors' times.
    system.Block = BlockOfObjects({});
    // Idle since boot: 3 s and 5 s; processor 1 has 2 s of kernel and 1 s of user time.
    system.Times = {{3 * kSecond, 3 * kSecond, 0}, {5 * kSecond, 7 * kSecond, kSecond}};
    system.Now = At(10);
    LONG result = 0;
    Bytes block = system.Read("238", result);
    ASSERT_EQ(result, ERROR_SUCCESS);
    // Reading the built block back with the program's own reader checks its layout as well as its
    // numbers.
    TProcessorReading reading = ReadProcessorData(block.data(), block.size(), -1);
    EXPECT_EQ(reading.InstanceCount, 2);
    EXPECT_EQ(reading.Values, (std::vector<ULONGLONG>{3 * kSecond, 5 * kSecond}));
    EXPECT_EQ(reading.Time, FileTimeOf(At(10)));

    // Two seconds on: processor 0 idle all along, processor 1 busy for three
    // quarters of its accounted time (kernel 1 s of which idle 0.5 s, user 1 s).
    system.Times = {{5 * kSecond, 5 * kSecond, 0}, {55 * kSecond / 10, 8 * kSecond, 2 * kSecond}};
    system.Now = At(12);
    block = system.Read("238", result);
    ASSERT_EQ(result, ERROR_SUCCESS);
    reading = ReadProcessorData(block.data(), block.size(), -1);
    EXPECT_EQ(reading.Values, (std::vector<ULONGLONG>{5 * kSecond, 5 * kSecond + kSecond / 2}));

    // A system whose block came without the object once is not asked for it
    // again; its other values still are.
    const auto asked238 = [&system] { return std::count(system.Asked.begin(), system.Asked.end(), "238"); };
    // Two Reads made four queries, but the first answer already showed that the object is missing.
    EXPECT_EQ(asked238(), 1);
    system.Block = {1, 2, 3};
    EXPECT_EQ(system.Read("Global", result), (Bytes{1, 2, 3}));

    // A failed read of the system's block is mended the same way, and the
    // system is asked again next time; without the processors' times there is
    // nothing to show, and the read fails.
    CraftedPerformance failing;
    // Here the system gives an error, not a block without the object, so the source must not
    // remember it as lacking the object.
    failing.Result = ERROR_MORE_DATA;
    failing.Times = system.Times;
    failing.Read("238", result);
    EXPECT_EQ(result, ERROR_SUCCESS);
    failing.Read("238", result);
    EXPECT_EQ(std::count(failing.Asked.begin(), failing.Asked.end(), "238"), 4) << "two reads of two calls each";
    failing.Times.clear();
    failing.Read("238", result);
    // The source reports its own error here, not the system's ERROR_MORE_DATA, which would make a
    // caller retry with a larger buffer.
    EXPECT_EQ(result, ERROR_READ_FAULT);
}

TEST(SystemPerformanceData, ABufferTooSmallIsToldTheSizeItNeeds)
{
    CraftedPerformance system;
    system.Block = BlockOfObjects({});
    system.Times = {{kSecond, kSecond, 0}};
    DWORD type = 0, size = 0;
    ASSERT_EQ(system.Source.QueryValue("", "238", &type, nullptr, &size), ERROR_SUCCESS);
    const DWORD needed = size;
    // In order: data block header, object header, one counter definition, the instance and its
    // counter block, 240 bytes in all. The instance is 24 bytes plus 4 for "0" and its null in
    // UTF-16, rounded up from 28 to 32.
    EXPECT_EQ(needed, 88u + 64 + 40 + 32 + 16) << "one instance named \"0\"";
    // One byte short tests the exact limit, and the 0xEE filling would reveal even a partial write
    // or a clearing to zero.
    Bytes buffer(needed - 1, 0xEE);
    size = needed - 1;
    EXPECT_EQ(system.Source.QueryValue("", "238", &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer, Bytes(needed - 1, 0xEE)) << "a refused read leaves the buffer alone";
}
#endif
