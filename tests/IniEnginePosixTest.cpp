// The profile calls over real files, in what only Linux has: FIFOs, permission
// bits and the umask, symbolic links, a folder that permissions close to the
// writer, a limit on file sizes, and processes that fork. The Windows twins are
// in tests/windows/IniFilesTest.cpp.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "tests/IniEngineSupport.h"
#include "tests/IniTestSupport.h"

using initest::ModeOf;
using initest::ReadFile;
using initest::WriteFile;

TEST_F(IniEngine, ReadGivesTheDefaultForAFifoWithoutWaiting)
{
    ASSERT_EQ(mkfifo(m_Dir.File("fifo.ini").c_str(), 0644), 0);
    EXPECT_EQ(Get(m_Dir.File("fifo.ini"), "A", "k", "not waited on"), "not waited on");
}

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
