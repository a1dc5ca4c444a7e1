// The profile calls over real files, in what only Linux has: FIFOs, permission
// bits and the umask, symbolic links, a folder that permissions close to the
// writer, a limit on file sizes, and processes that fork. The Windows twins are
// in tests/windows/IniFilesTest.cpp.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "tests/IniEngineSupport.h"
#include "tests/IniTestSupport.h"

using initest::ModeOf;
using initest::ReadFile;
using initest::WriteFile;

TEST_F(IniEngine, WriteKeepsPermissionBitsAndGivesNewFilesTheUmask)
{
    for (mode_t mode : {0640, 0604, 0600, 0666}) {
        WriteFile(m_File, "[A]\nk=1\n");
        ASSERT_EQ(chmod(m_File.c_str(), mode), 0);
        ASSERT_TRUE(Put(m_File, "A", "k", "2"));
        EXPECT_EQ(ModeOf(m_File), mode) << "expected mode " << std::oct << mode << ", got " << ModeOf(m_File);
    }
    mode_t mask = umask(022);
    std::string fresh = m_Dir.File("fresh.ini");
    EXPECT_TRUE(Put(fresh, "A", "k", "1"));
    umask(mask);
    EXPECT_EQ(ModeOf(fresh), 0644u);
}

TEST_F(IniEngine, WriteGoesThroughSymbolicLinks)
{
    initest::TempDir other;
    std::string target = other.File("real.ini");
    WriteFile(target, "[A]\nk=1\n");
    // A relative link, resolved against the link's own folder, to an absolute one.
    ASSERT_EQ(symlink((other.Path() + "/real.ini").c_str(), m_Dir.File("abs.ini").c_str()), 0);
    ASSERT_EQ(symlink("abs.ini", m_File.c_str()), 0);

    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    struct stat st;
    ASSERT_EQ(lstat(m_File.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link must stay a link";
    EXPECT_EQ(ReadFile(target), "[A]\nk=2\n");
    EXPECT_EQ(initest::Names(m_Dir.Path()), (std::vector<std::string>{"abs.ini", "test.ini"}));

    std::string dangling = m_Dir.File("dangling.ini");
    ASSERT_EQ(symlink("created.ini", dangling.c_str()), 0);
    ASSERT_TRUE(Put(dangling, "A", "k", "new"));
    EXPECT_EQ(ReadFile(m_Dir.File("created.ini")), "[A]\nk=new\n");

    std::string loop = m_Dir.File("loop.ini");
    ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
    EXPECT_FALSE(Put(loop, "A", "k", "v"));
    EXPECT_EQ(Get(loop, "A", "k", "read as missing"), "read as missing");
}

TEST_F(IniEngine, WriteThatTheFolderOrTheDiskRefusesLeavesTheOldFile)
{
    const std::string before = "[A]\nk=1\n" + std::string(8000, ';') + "\n";
    WriteFile(m_File, before);

    // A read-only folder (the file itself writable), for a writer that permissions stop.
    ASSERT_EQ(chmod(m_File.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0555), 0);
    int code = initest::RunUnprivileged([&] {
        if (Put(m_File, "A", "k", "2"))
            return 1;
        return ReadFile(m_File) == before ? 0 : 2;
    });
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(code, 0) << "expected a refused write and the old file (0), got " << code;

    // A full disk, as a limit on the size of files the writer may make.
    code = initest::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return Put(m_File, "A", "k", "2") ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "expected the write to fail (0), got " << code;
    EXPECT_EQ(ReadFile(m_File), before);
    EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"test.ini"}) << "no temporary file left";
}

TEST_F(IniEngine, WriteClearsTemporaryFilesOfDeadWritersOnly)
{
    pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(getppid());

    WriteFile(m_File, "[A]\nk=1\n");
    const std::vector<std::string> stale = {".test.ini." + gone + ".tmp", ".test.ini." + std::to_string(getpid()) + ".tmp"};
    const std::vector<std::string> kept = {
        ".test.ini." + alive + ".tmp",    // a writer still at work
        ".test.ini.tmp",                  // not a name this writer makes
        ".test.ini." + gone + ".tmp.bak",
        ".test.ini.0" + gone + ".tmp",
        ".test.ini.12x.tmp",
        ".other.ini." + gone + ".tmp",    // another file's
        "test.ini." + gone + ".tmp",
    };
    for (const std::string& name : stale)
        WriteFile(m_Dir.File(name), "[A]\nk=half a fi");
    for (const std::string& name : kept)
        WriteFile(m_Dir.File(name), "not ours");

    ASSERT_TRUE(Put(m_File, "A", "k", "2"));
    EXPECT_EQ(ReadFile(m_File), "[A]\nk=2\n");
    std::vector<std::string> expected = kept;
    expected.push_back("test.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(initest::Names(m_Dir.Path()), expected);
}

// A write that changes nothing leaves the very file there (the same inode), needs
// no temporary file (a read-only folder would refuse one) and no lock (one held
// elsewhere does not hold it up).
TEST_F(IniEngine, WriteThatChangesNothingLeavesTheFileAndTakesNoLock)
{
    const std::string text = "[Options]\nSlide Size=4\n\n[WindowPos\\TetrisWindow]\nTop=7\nLeft=9\n";
    WriteFile(m_File, text);
    struct stat before {};
    ASSERT_EQ(stat(m_File.c_str(), &before), 0);
    const int holder = open(m_File.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Put(m_File, "Options", "Slide Size", "4"));
    const ProfileValue values[] = {{"Top", "7"}, {"Left", "9"}};
    EXPECT_TRUE(WritePrivateProfileValues("WindowPos\\TetrisWindow", values, 2, m_File.c_str()));
    const auto waited = std::chrono::steady_clock::now() - start;
    close(holder);
    EXPECT_LT(waited, std::chrono::milliseconds(100)) << "the writes waited for the lock";
    struct stat after {};
    ASSERT_EQ(stat(m_File.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    EXPECT_EQ(ReadFile(m_File), text);

    // In a folder that the writer may not write, the file writable: unchanged
    // writes succeed, a change fails as before.
    ASSERT_EQ(chmod(m_File.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0555), 0);
    const int code = initest::RunUnprivileged([&] {
        if (!Put(m_File, "Options", "Slide Size", "4") ||
            !WritePrivateProfileValues("WindowPos\\TetrisWindow", values, 2, m_File.c_str()))
            return 1;
        if (Put(m_File, "Options", "Slide Size", "5"))
            return 2;
        return ReadFile(m_File) == text ? 0 : 3;
    });
    ASSERT_EQ(chmod(m_Dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(code, 0) << "1: an unchanged write failed, 2: a change went in, 3: the file changed";
    EXPECT_EQ(initest::Names(m_Dir.Path()), std::vector<std::string>{"test.ini"});
}

// A write goes through a symbolic link only when it belongs to the writer or to
// root: a link someone else planted in a folder they may write is refused, each
// link of a chain checked. A link of another user is made by root's lchown; a
// writer that is not root is "nobody" in a child when the tests run as root.
TEST_F(IniEngine, WriteGoesThroughTheWritersOwnLinksAndRootsOnly)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link another owner (lchown)";
    constexpr uid_t kStranger = 4242;
    constexpr uid_t kNobody = 65534;
    // The folder where "nobody" writes: its own.
    const std::string folder = m_Dir.File("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    const std::string target = folder + "/target.ini";
    auto link = [&](const std::string& name, const std::string& to, uid_t owner) {
        const std::string path = folder + "/" + name;
        EXPECT_EQ(symlink(to.c_str(), path.c_str()), 0);
        EXPECT_EQ(lchown(path.c_str(), owner, owner), 0);
        return path;
    };
    const std::string strangers = link("strangers.ini", "target.ini", kStranger);
    const std::string roots = link("roots.ini", "target.ini", 0);
    const std::string nobodys = link("nobodys.ini", "target.ini", kNobody);
    const std::string toStrangers = link("to-strangers.ini", "strangers.ini", kNobody); // a chain
    const std::string rootToStrangers = link("root-to-strangers.ini", "strangers.ini", 0);

    struct Case {
        const std::string& Path;
        bool AsRoot;
        bool Followed;
    } cases[] = {
        {strangers, true, false},       {roots, true, true},         {nobodys, true, false},
        {rootToStrangers, true, false}, {strangers, false, false},   {roots, false, true},
        {nobodys, false, true},         {toStrangers, false, false}, {rootToStrangers, false, false},
    };
    int value = 0;
    for (const Case& c : cases) {
        WriteFile(target, "[A]\nk=0\n");
        ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
        const std::string v = std::to_string(++value);
        const int code = c.AsRoot ? (Put(c.Path, "A", "k", v.c_str()) ? 0 : 1)
                                  : initest::RunUnprivileged([&] { return Put(c.Path, "A", "k", v.c_str()) ? 0 : 1; });
        EXPECT_EQ(code, c.Followed ? 0 : 1) << c.Path << (c.AsRoot ? " as root" : " as nobody");
        EXPECT_EQ(ReadFile(target), c.Followed ? "[A]\nk=" + v + "\n" : "[A]\nk=0\n") << c.Path;
        struct stat st {};
        ASSERT_EQ(lstat(c.Path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.Path << " must stay a link";
    }
    EXPECT_EQ(Get(strangers, "A", "k"), "0") << "reads still follow any link";
}
