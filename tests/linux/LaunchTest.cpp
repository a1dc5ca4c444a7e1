// WinExec against a PATH folder of small recording scripts: which program starts,
// with which arguments, in what surroundings, and that nothing is left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Launch.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand our environment
// to a child.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// What one run of a recording script saw.
struct Record {
    // Taken from the script's own $0 without its folder, so it tells which of several installed
    // candidates was started.
    std::string Name;
    Strings Args;
    bool OwnSession = false; // its session id is its own pid
    std::string Stdin;       // "null" when standard input is /dev/null
    std::string Leak;        // "yes" when it inherited our probe descriptor
    std::string Env;         // the value of QUILLMERE_LAUNCH_PROBE
};

// Shows a list in failure messages with its items quoted, so that empty strings and blanks inside
// an item can be seen: a and b give ["a", "b"].
std::string Join(const Strings& s)
{
    std::string out = "[";
    for (std::size_t i = 0; i < s.size(); ++i)
        out += (i ? ", \"" : "\"") + s[i] + "\"";
    return out + "]";
}

// Runs /proc/<pid>/stat of every child of ours whose command name is comm, as
// their one-letter states.
std::string ChildStates(const std::string& comm)
{
    std::string states;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // Entries of /proc that are no process, and processes that end during the scan, yield no
        // line here and are skipped.
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat))
            continue;
        // A command name may itself hold blanks and parentheses, so it runs from the first opening
        // one to the last closing one. In "12 (a) b) S 7" the name is "a) b".
        std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        // Skips the closing parenthesis and the blank after it, which leaves the state and the
        // parent's pid as the next two fields.
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid() && stat.substr(open + 1, close - open - 1) == comm)
            states += state;
    }
    return states;
}

// Gives a test a scratch tree with bin, runs and home, and makes bin the whole of PATH, so
// programs installed on the machine cannot be picked as candidates. It also means that the scripts
// must get by with shell builtins or full paths.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quillmere-launch-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so m_Root can be taken from it only
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fs::create_directories(Bin());
        fs::create_directories(Runs());
        fs::create_directories(Home());
        std::ofstream(m_Root + "/probe") << "probe";
        m_Probe = open((m_Root + "/probe").c_str(), O_RDONLY); // deliberately not close-on-exec

        // The old values must be saved before the setenv calls below, or TearDown would put the
        // test's own values back.
        Save("PATH");
        Save("HOME");
        Save("QUILLMERE_LAUNCH_PROBE");
        setenv("PATH", Bin().c_str(), 1);
        setenv("HOME", Home().c_str(), 1);
        setenv("QUILLMERE_LAUNCH_PROBE", "inherited", 1);
    }

    void TearDown() override
    {
        // A variable that was unset before is removed again rather than set to an empty string,
        // which other code could tell apart.
        for (const auto& [name, value] : m_SavedEnv)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        // gtest runs TearDown even after a fatal failure in SetUp; m_Probe is then possibly still
        // -1.
        if (m_Probe >= 0)
            close(m_Probe);
        // With an error_code, a failure to delete the folder is ignored instead of thrown.
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }

    std::string Bin() const { return m_Root + "/bin"; }
    std::string Runs() const { return m_Root + "/runs"; }
    std::string Home() const { return m_Root + "/home"; }

    // A script on PATH that writes what it saw to a file of its own in Runs().
    void Install(const std::string& name)
    {
        std::string path = Bin() + "/" + name;
        // The order of the script's steps matters. Input and descriptors are examined before exec
        // points standard output at the record file, and the arguments are printed before "set --"
        // replaces them with the fields of /proc/$$/stat. Fields 1 and 6 there are the pid and the
        // session id, equal for a session leader. Splitting on blanks needs a script name without
        // blanks. "end" comes last, as the sign that the record is complete.
        std::ofstream(path) << "#!/bin/sh\n"
                               "stdin=other; [ /proc/$$/fd/0 -ef /dev/null ] && stdin=null\n"
                               "leak=no; for f in /proc/$$/fd/*; do [ \"$f\" -ef '"
                            << m_Root << "/probe' ] && leak=yes; done\n"
                            << "exec > '" << Runs() << "'/run.$$\n"
                            << "printf 'name=%s\\n' \"${0##*/}\"\n"
                               "for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                               "read -r st < /proc/$$/stat; set -- $st\n"
                               "[ \"$1\" = \"$6\" ] && printf 'session=own\\n'\n"
                               "printf 'stdin=%s\\nleak=%s\\nenv=%s\\nend\\n' \"$stdin\" \"$leak\" "
                               "\"$QUILLMERE_LAUNCH_PROBE\"\n";
        // A file made by ofstream has no execute permission, and without it the launcher does not
        // take the file for a program.
        chmod(path.c_str(), 0755);
    }

    // Empties bin and runs between table rows, so that neither a candidate nor a record of the
    // previous row counts in the next. Home and the probe file stay.
    void Reset()
    {
        for (const std::string& folder : {Bin(), Runs()})
            for (const auto& entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path());
    }

    // Waits until count scripts have finished their records and returns them.
    std::vector<Record> WaitForRuns(std::size_t count)
    {
        // Returns as soon as count records are complete, possibly with more than count. After 20
        // seconds it returns what there is, so callers must check the size before they index the
        // result.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            std::vector<Record> runs = CompleteRuns();
            if (runs.size() >= count || std::chrono::steady_clock::now() > deadline)
                return runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Starts a marker program and waits for it: every run recorded before the
    // marker's is then in as well, so the runs show whether anything else started.
    std::vector<Record> RunsUpToMarker()
    {
        Install("marker");
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
        // returning a vector cannot do.
        EXPECT_GT(WinExec("marker", SW_SHOW), 31u) << "the marker did not start";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<Record> runs;
        do {
            // The marker's own record is part of the result, so a list of one means that nothing
            // else was recorded. After the deadline the list comes back without it.
            runs = CompleteRuns();
            for (const Record& r : runs)
                if (r.Name == "marker")
                    return runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return runs;
    }

private:
    // Reads the record files afresh on each poll. A file without its "end" line may still be in
    // the middle of being written and is left for a later poll.
    std::vector<Record> CompleteRuns()
    {
        std::vector<Record> runs;
        for (const auto& entry : fs::directory_iterator(Runs())) {
            std::ifstream in(entry.path());
            Record run;
            bool complete = false;
            for (std::string line; std::getline(in, line);) {
                // The split is at the first '=', so "arg=a=b" gives the value "a=b" and "arg=" an
                // empty argument. For "end" there is no '=': npos + 1 wraps to 0 and both parts
                // are the whole line, which does no harm. An argument that reads "end" arrives as
                // "arg=end" and does not finish the record.
                std::string key = line.substr(0, line.find('=')), value = line.substr(line.find('=') + 1);
                if (line == "end") complete = true;
                else if (key == "name") run.Name = value;
                else if (key == "arg") run.Args.push_back(value);
                else if (key == "session") run.OwnSession = value == "own";
                else if (key == "stdin") run.Stdin = value;
                else if (key == "leak") run.Leak = value;
                else if (key == "env") run.Env = value;
            }
            if (complete)
                runs.push_back(run);
        }
        return runs;
    }

    void Save(const char* name)
    {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv may invalidate the pointer from getenv;
        // nullopt records that the variable was not set.
        m_SavedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::string m_Root;
    int m_Probe = -1;
    // Names with their earlier values, filled by Save and put back by TearDown.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_SavedEnv;
};

} // namespace

TEST_F(Launcher, StartsTheNameOnPathElseTheFirstInstalledCounterpart)
{
    struct Case {
        const char* CommandLine;
        // The order of this list says nothing about preference: with xcalc, galculator and kcalc
        // installed, kcalc is the one expected.
        Strings Installed;
        const char* Expected;
        // What the program must receive. The counterpart's own arguments come first, as in
        // "--writer" before "letter.txt". The home folder for xdg-open is different: it is
        // expected when the caller gives no argument, while "/tmp" takes its place.
        Strings Args;
    } cases[] = {
        {"write.exe", {"abiword"}, "abiword", {}},
        {"write.exe", {"abiword", "libreoffice"}, "libreoffice", {"--writer"}},
        {"calc.exe", {"xcalc"}, "xcalc", {}},
        {"calc.exe", {"xcalc", "galculator", "kcalc"}, "kcalc", {}},
        {"calc.exe", {"xcalc", "gnome-calculator"}, "gnome-calculator", {}},
        {"CALC.EXE", {"galculator"}, "galculator", {}},
        {"notepad.exe", {"xedit"}, "xedit", {}},
        {"notepad.exe", {"kate", "mousepad"}, "mousepad", {}},
        {"notepad.exe", {"gedit", "gnome-text-editor"}, "gnome-text-editor", {}},
        {"mspaint.exe", {"gimp"}, "gimp", {}},
        {"mspaint.exe", {"mtpaint", "pinta"}, "pinta", {}},
        {"mspaint.exe", {"gimp", "kolourpaint"}, "kolourpaint", {}},
        {"MSINFO32.EXE", {"ksysguard"}, "ksysguard", {}},
        {"msinfo32.exe", {"ksysguard", "gnome-system-monitor"}, "gnome-system-monitor", {}},
        {"MSINFO32.EXE", {"gnome-system-monitor", "hardinfo"}, "hardinfo", {}},
        {"explorer.exe", {"pcmanfm", "xdg-open"}, "xdg-open", {"<home>"}},
        {"explorer.exe", {"pcmanfm", "thunar"}, "thunar", {}},
        {"explorer.exe", {"pcmanfm"}, "pcmanfm", {}},
        // The caller's own arguments follow the counterpart's.
        {"write.exe letter.txt", {"libreoffice"}, "libreoffice", {"--writer", "letter.txt"}},
        {"explorer.exe /tmp", {"xdg-open"}, "xdg-open", {"/tmp"}},
        // The name as given wins, and it is looked up with its exact case.
        {"calc.exe", {"xcalc", "calc.exe"}, "calc.exe", {}},
        {"notepad.exe", {"Notepad.exe", "xedit"}, "xedit", {}},
        {"CALC.EXE", {"CALC.EXE", "xcalc"}, "CALC.EXE", {}},
        {"frobnicate 1 2", {"frobnicate"}, "frobnicate", {"1", "2"}},
    };
    for (const Case& c : cases) {
        Reset();
        for (const std::string& name : c.Installed)
            Install(name);
        // The home folder is known only at run time, so the table writes "<home>" and the copy
        // gets the real path.
        Strings args = c.Args;
        for (std::string& a : args)
            if (a == "<home>")
                a = Home();
        std::string shown = std::string("\"") + c.CommandLine + "\" with " + Join(c.Installed);

        // WinExec reports success with a value above 31; lower values are error codes.
        EXPECT_GT(WinExec(c.CommandLine, SW_SHOW), 31u) << shown;
        std::vector<Record> runs = WaitForRuns(1);
        // Fatal, because the next lines read runs[0].
        ASSERT_EQ(runs.size(), 1u) << shown;
        EXPECT_EQ(runs[0].Name, c.Expected) << shown;
        EXPECT_EQ(runs[0].Args, args) << shown << ": expected " << Join(args) << ", got " << Join(runs[0].Args);
    }
}

TEST_F(Launcher, WhatCannotStartGivesItsResultAndStartsNothing)
{
    // A program that could run, so that a launcher starting something by mistake would have
    // something to start and leave a record.
    Install("unrelated");
    std::ofstream(Bin() + "/notepad.exe") << "#!/bin/sh\n"; // on PATH but not executable
    fs::create_directories(Bin() + "/calc.exe");            // a folder, not a program
    // The literal is split because E is a hex digit and would otherwise become part of the \x7f
    // escape.
    std::ofstream(Bin() + "/garbage") << "\x7f" "ELF not really";
    chmod((Bin() + "/garbage").c_str(), 0755);

    struct Case {
        const char* CommandLine;
        // 2 means that no program was found, 3 that the folder in the path does not exist, and 11
        // that the file is not in a format the system can run.
        UINT Expected;
    } cases[] = {
        {nullptr, 2},
        {"", 2},
        {"  \t ", 2},
        {"\"\"", 2},
        {"nosuch.exe", 2},
        {"calc.exe", 2},     // no counterpart installed
        {"notepad.exe", 2},  // likewise; the file without execute permission is no program
        {"mspaint.exe x", 2},
        {"garbage", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinExec(c.CommandLine, SW_SHOW), c.Expected)
            << "command line " << (c.CommandLine ? c.CommandLine : "(null)");

    // Names with a folder part: a missing folder and a missing file in an existing folder have
    // different results.
    std::string missingFolder = Home() + "/no-such-folder/prog";
    std::string missingFile = Bin() + "/no-such-prog";
    EXPECT_EQ(WinExec(missingFolder.c_str(), SW_SHOW), 3u) << missingFolder;
    EXPECT_EQ(WinExec(missingFile.c_str(), SW_SHOW), 2u) << missingFile;

    std::vector<Record> runs = RunsUpToMarker();
    ASSERT_EQ(runs.size(), 1u) << "expected only the marker to run, got " << runs.size() << " runs";
    EXPECT_EQ(runs[0].Name, "marker");
}

// A program found on PATH may still fail to start (a script whose
// interpreter is missing, a file the system cannot run): the next candidate
// is tried. When none starts, one line on standard error names every one.
TEST_F(Launcher, ACandidateThatCannotStartGivesWayToTheNext)
{
    struct Case {
        const char* CommandLine;
        // The script file exists, but executing it fails with "No such file or directory" because
        // its #! line names an interpreter that does not.
        Strings Broken;   // on PATH, with a missing interpreter
        // These fail with "Exec format error" instead, which gives the other failure text and the
        // result 11 in the fourth row.
        Strings Garbage;  // on PATH, executable but no program
        Strings Installed;
        const char* Expected; // null: nothing starts
        UINT Result;
        // Empty whenever some candidate starts, even if others failed before it: in the second row
        // calc.exe, kcalc and galculator fail, xcalc starts, and nothing is said.
        const char* Said;     // the line on standard error, PATH folder as <bin>
    } cases[] = {
        {"calc.exe", {"gnome-calculator"}, {}, {"xcalc"}, "xcalc", 33, ""},
        {"calc.exe", {"calc.exe", "kcalc"}, {"galculator"}, {"xcalc"}, "xcalc", 33, ""},
        {"notepad.exe", {}, {"gedit"}, {"kate"}, "kate", 33, ""},
        {"calc.exe", {"kcalc"}, {"xcalc"}, {}, nullptr, 11,
         "quillmere: cannot start \"calc.exe\": tried calc.exe (not on PATH), gnome-calculator (not on PATH), "
         "<bin>/kcalc (No such file or directory), galculator (not on PATH), <bin>/xcalc (Exec format error)\n"},
        {"mspaint.exe a.bmp", {}, {}, {}, nullptr, 2,
         "quillmere: cannot start \"mspaint.exe a.bmp\": tried mspaint.exe (not on PATH), kolourpaint (not on PATH), "
         "pinta (not on PATH), mtpaint (not on PATH), gimp (not on PATH)\n"},
        {"frobnicate", {"frobnicate"}, {}, {}, nullptr, 2,
         "quillmere: cannot start \"frobnicate\": tried <bin>/frobnicate (No such file or directory)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CommandLine);
        Reset();
        for (const std::string& name : c.Broken) {
            std::ofstream(Bin() + "/" + name) << "#!/no/such/interpreter\n";
            chmod((Bin() + "/" + name).c_str(), 0755);
        }
        for (const std::string& name : c.Garbage) {
            std::ofstream(Bin() + "/" + name) << "\x7f" "ELF not really";
            chmod((Bin() + "/" + name).c_str(), 0755);
        }
        for (const std::string& name : c.Installed)
            Install(name);

        // The capture covers just the call and ends before the first check, so messages from gtest
        // itself do not get into the compared text.
        testing::internal::CaptureStderr();
        const UINT result = WinExec(c.CommandLine, SW_SHOW);
        std::string said = testing::internal::GetCapturedStderr();
        // Each pass replaces one occurrence of the scratch folder, whose name changes from run to
        // run; the loop ends when none is left.
        for (std::size_t at; (at = said.find(Bin())) != std::string::npos;)
            said.replace(at, Bin().size(), "<bin>");

        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(said, c.Said);
        // Where nothing should start there is no record to wait for, so the marker is run and must
        // be the single one.
        std::vector<Record> runs = c.Expected ? WaitForRuns(1) : RunsUpToMarker();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Name, c.Expected ? c.Expected : "marker");
    }
}

TEST_F(Launcher, QuotedArgumentsReachTheProgramSplit)
{
    Install("calc.exe");
    // Double quotes group words, \" is a plain quote character, and "" is an empty argument.
    // Single quotes have no special meaning, so 'e f' arrives as two arguments.
    EXPECT_GT(WinExec(R"("calc.exe" "a b" c\"d "" 'e f')", SW_SHOW), 31u);
    std::vector<Record> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    Strings expected{"a b", "c\"d", "", "'e", "f'"};
    EXPECT_EQ(runs[0].Args, expected) << "expected " << Join(expected) << ", got " << Join(runs[0].Args);
}

TEST_F(Launcher, ProgramRunsInItsOwnSessionWithQuietInputAndOurEnvironment)
{
    // Our own standard input is a pipe for the call, so /dev/null cannot be inherited.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Our standard input is kept in a copy and put back right after the call, before any check can
    // leave the test.
    int savedStdin = dup(0);
    dup2(pipeFds[0], 0);
    Install("xcalc");
    UINT result = WinExec("calc.exe", SW_SHOW);
    dup2(savedStdin, 0);
    for (int fd : {savedStdin, pipeFds[0], pipeFds[1]})
        close(fd);

    EXPECT_GT(result, 31u);
    std::vector<Record> runs = WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].OwnSession) << "expected the program to lead a session of its own";
    EXPECT_EQ(runs[0].Stdin, "null") << "standard input";
    // m_Probe is open without close-on-exec, so it stays out of the program only if the launcher
    // closes it there.
    EXPECT_EQ(runs[0].Leak, "no") << "a descriptor of ours without close-on-exec reached the program";
    EXPECT_EQ(runs[0].Env, "inherited") << "environment";
}

TEST_F(Launcher, DoesNotWaitForTheProgram)
{
    // The program ends only once the release file exists (or after half a
    // minute), so a launcher that waited for it would find it finished.
    std::string release = Runs() + "/release", finished = Runs() + "/finished";
    std::string path = Bin() + "/calc.exe";
    // 3000 rounds of 0.01 seconds make the half minute. sleep is given with its full path because
    // PATH holds just the scratch bin folder.
    std::ofstream(path) << "#!/bin/sh\ni=0\nwhile [ ! -e '" << release << "' ] && [ $i -lt 3000 ]; do "
                        << "/bin/sleep 0.01; i=$((i+1)); done\n: > '" << finished << "'\n";
    chmod(path.c_str(), 0755);

    EXPECT_GT(WinExec("calc.exe", SW_SHOW), 31u);
    // The release file does not exist yet, so "finished" can be there only if the call lasted
    // until the script gave up.
    EXPECT_FALSE(fs::exists(finished)) << "expected WinExec to return while the program runs, but it had ended";
    // Creating the file is the signal; its content does not matter.
    std::ofstream(release).flush();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This wait also lets the script end before TearDown removes the folder it writes to.
    while (!fs::exists(finished) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(fs::exists(finished)) << "the program never ran to its end";
}

TEST_F(Launcher, FiftyStartsLeaveNoZombie)
{
    // The kernel keeps 15 characters of a command name and this one has 14, so ChildStates can
    // compare it whole.
    const std::string name = "qlaunch-zombie"; // short enough to be the full command name
    Install(name);
    for (int i = 0; i < 50; ++i)
        ASSERT_GT(WinExec(name.c_str(), SW_SHOW), 31u) << "start " << i;
    // A complete record does not mean that the process has ended, since "end" is written shortly
    // before the script exits. That is why the states are polled below.
    ASSERT_EQ(WaitForRuns(50).size(), 50u) << "not every start ran";

    // Once every program has ended, none may be left as a zombie child of ours.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string states = ChildStates(name);
    // Goes on while some child is in a state other than Z. An empty string, when no such child is
    // left or the programs are not our children at all, ends the loop too.
    while (states.find_first_not_of('Z') != std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        states = ChildStates(name);
    }
    EXPECT_EQ(states.find('Z'), std::string::npos)
        << "expected no zombie children, got " << std::count(states.begin(), states.end(), 'Z');
}

TEST_F(Launcher, OtherChildrenCanStillBeWaitedFor)
{
    // With a null new action, sigaction just reports the present one, for the comparison at the
    // end.
    struct sigaction before {};
    sigaction(SIGCHLD, nullptr, &before);

    // A child of our own that exits with 7 once we close its input.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // The child must not keep the pipe's write end itself, or its read would not see the end of
    // input when we close ours.
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    char sh[] = "/bin/sh", dashC[] = "-c", script[] = "read x; exit 7";
    char* argv[] = {sh, dashC, script, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);

    Install("xcalc");
    // The launches happen while our own child is still blocked in its read, so both kinds of
    // children exist together.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(WinExec("calc.exe", SW_SHOW), 31u);
    EXPECT_EQ(WaitForRuns(5).size(), 5u);
    // The last write end goes away, read returns, and the child exits with 7 after the launcher
    // has done its work. Code that collected any child it found could take this status from us.
    close(pipeFds[1]);

    int status = 0;
    pid_t waited;
    // A signal may interrupt the wait, which is then repeated. Another error, such as ECHILD when
    // someone else has reaped the child, ends the loop and fails the check below.
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    ASSERT_EQ(waited, child) << "expected to reap our own child, got errno " << errno;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);

    struct sigaction after {};
    sigaction(SIGCHLD, nullptr, &after);
    // Ignoring SIGCHLD would also avoid zombies, but it would discard the exit status of children
    // that the rest of the program waits for.
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the SIGCHLD disposition changed";
}
