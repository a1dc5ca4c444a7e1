// The locks of a write: a lock someone else keeps holds a write up for a bounded
// time only, and a folder that can be written but not read is written.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/win32/Profile.h"
#include "tests/IniTestSupport.h"

using initest::ReadFile;
using initest::WriteFile;

namespace {

std::string Get(const std::string& file, const char* section, const char* key)
{
    char buffer[256];
    DWORD n = GetPrivateProfileStringA(section, key, "(missing)", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

} // namespace

TEST(IniLock, ALockHeldElsewhereDelaysAWriteByLessThanASecond)
{
    struct Case {
        const char* what;
        bool folder;
        bool file;
    };
    for (const Case& c : {Case{"the folder", true, false}, Case{"the file", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        initest::TempDir dir;
        const std::string file = dir.File("held.ini");
        WriteFile(file, "; kept\n[A]\nk=1\n");
        // Locks on descriptors of their own, as another process's would be.
        int folderFd = c.folder ? open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY) : -1;
        int fileFd = c.file ? open(file.c_str(), O_RDONLY) : -1;
        ASSERT_TRUE(!c.folder || flock(folderFd, LOCK_EX) == 0);
        ASSERT_TRUE(!c.file || flock(fileFd, LOCK_EX) == 0);

        int code = initest::RunInChild([&] {
            alarm(10); // a write that waits for the lock ends the child here
            auto start = std::chrono::steady_clock::now();
            if (!WritePrivateProfileStringA("A", "k", "2", file.c_str()))
                return 1;
            return std::chrono::steady_clock::now() - start < std::chrono::seconds(1) ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << "expected a write within a second (0); 1 failed, 2 too slow, -14 still waiting";
        EXPECT_EQ(ReadFile(file), "; kept\n[A]\nk=2\n");
        if (folderFd >= 0)
            close(folderFd);
        if (fileFd >= 0)
            close(fileFd);
    }
}

// A close writes several settings in a row: under locks held elsewhere they
// wait once between them, not each in turn, and every value is written.
TEST(IniLock, WritesInARowUnderAHeldLockWaitOnceBetweenThem)
{
    initest::TempDir dir;
    const std::string file = dir.File("held.ini");
    WriteFile(file, "[A]\n");
    int folderFd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    int fileFd = open(file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(folderFd, LOCK_EX), 0);
    ASSERT_EQ(flock(fileFd, LOCK_EX), 0);

    int code = initest::RunInChild([&] {
        alarm(10);
        auto start = std::chrono::steady_clock::now();
        for (const char* key : {"k1", "k2", "k3", "k4", "k5", "k6"})
            if (!WritePrivateProfileStringA("A", key, "1", file.c_str()))
                return 1;
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500) ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "expected 0; 1 a write failed, 2 the six writes took 500 ms or more";
    EXPECT_EQ(ReadFile(file), "[A]\nk1=1\nk2=1\nk3=1\nk4=1\nk5=1\nk6=1\n");
    close(folderFd);
    close(fileFd);
}

TEST(IniLock, AFolderThatCanBeWrittenButNotReadIsWritten)
{
    // Mode 0333: write and search, no read, for the owner and for everyone else
    // (the child drops root's rights, which permission bits would not stop).
    initest::TempDir dir;
    const std::string existing = dir.File("existing.ini");
    const std::string created = dir.File("created.ini");
    WriteFile(existing, "; kept\n[A]\nk=1\n");
    ASSERT_EQ(chmod(existing.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0333), 0);
    int code = initest::RunUnprivileged([&] {
        if (open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY) >= 0)
            return 3; // the folder is readable after all: nothing would be tested
        if (!WritePrivateProfileStringA("A", "k", "2", existing.c_str()))
            return 1;
        if (!WritePrivateProfileStringA("A", "k", "new", created.c_str()))
            return 2;
        return 0;
    });
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(code, 0) << "expected both writes to succeed (0); 1 existing file refused, 2 new file refused";
    EXPECT_EQ(ReadFile(existing), "; kept\n[A]\nk=2\n");
    EXPECT_EQ(Get(created, "A", "k"), "new");
    EXPECT_EQ(initest::Names(dir.Path()), (std::vector<std::string>{"created.ini", "existing.ini"}));
}
