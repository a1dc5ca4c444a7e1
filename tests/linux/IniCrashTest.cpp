// Writers in other processes: one killed at random moments of its writes, and two
// writing different keys of one file at once. Neither may cost a key or a line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/Profile.h"
#include "tests/IniTestSupport.h"

using initest::ReadFile;
using initest::WriteFile;

namespace {

constexpr int kKeys = 5;

std::string Get(const std::string& file, const std::string& section, const std::string& key)
{
    char buffer[256];
    DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "(missing)", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

// Key k<i>, built without operator+ (GCC 12 warns wrongly about it when optimising).
std::string KeyName(long long i) { return std::string("k").append(std::to_string(i)); }

// The file the killed writer works on, with the given values of keys k0 to k4:
// the lines around them must survive every kill byte for byte.
std::string KillTestText(const std::vector<long long>& values)
{
    std::string text = "; Settings\r\n[Options]\r\n";
    for (int k = 0; k < kKeys; ++k)
        text.append("k").append(std::to_string(k)).append(" = ").append(std::to_string(values[k])).append("\r\n");
    return text + "\r\n[Other]\r\nkeep=this line\r\n";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(IniCrash, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    initest::TempDir dir;
    const std::string file = dir.File("killed.ini");
    std::vector<long long> values(kKeys, 0);
    WriteFile(file, KillTestText(values));

    std::mt19937 random(20240601u);
    int changes = 0;
    for (int round = 1; round <= 150; ++round) {
        pid_t child = fork();
        if (child == 0) {
            // Values only grow, across rounds too, so every one read back is an
            // old or a new value of its key.
            for (long long i = 0;; ++i) {
                std::string value = std::to_string(round * 1000000LL + i);
                WritePrivateProfileStringA("Options", KeyName(i % kKeys).c_str(), value.c_str(),
                                           file.c_str());
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        std::vector<long long> now(kKeys);
        for (int k = 0; k < kKeys; ++k) {
            std::string got = Get(file, "Options", KeyName(k));
            ASSERT_FALSE(got.empty() || got.find_first_not_of("0123456789") != std::string::npos)
                << "round " << round << ": key k" << k << " reads \"" << got << "\"";
            now[k] = std::stoll(got);
            ASSERT_GE(now[k], values[k]) << "round " << round << ": key k" << k << " went back";
            changes += now[k] != values[k];
        }
        values = now;
        ASSERT_EQ(ReadFile(file), KillTestText(values)) << "round " << round << ": the file's other bytes changed";
    }
    EXPECT_GT(changes, 0) << "the writer never got a write through, so nothing was tested";

    // The temporary files the killed writers left go with the next write.
    ASSERT_TRUE(WritePrivateProfileStringA("Options", "k0", "0", file.c_str()));
    EXPECT_EQ(initest::Names(dir.Path()), std::vector<std::string>{"killed.ini"});
}

TEST(IniCrash, TwoProcessesWritingDifferentKeysLoseNeither)
{
    initest::TempDir dir;
    const std::string file = dir.File("shared.ini");
    const std::string before = "; shared\n[Options]\nSlide Size=4\n\n[Other]\nx=1\n";
    WriteFile(file, before);
    constexpr int kEach = 60;

    // Each process adds keys of its own, each key once: an update lost to the
    // other process's read-modify-write would lose that key for good.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (char who : {'a', 'b'}) {
        pid_t child = fork();
        if (child == 0) {
            close(gate[1]);
            char c;
            if (read(gate[0], &c, 1) != 0) // returns 0 once the parent closes the gate
                _exit(3);
            for (int i = 0; i < kEach; ++i) {
                std::string key = std::string(1, who) + std::to_string(i);
                if (!WritePrivateProfileStringA(i % 2 ? "Options" : "Third", key.c_str(), key.c_str(), file.c_str()))
                    _exit(2);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]); // both start now
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed, status " << status;
    }

    std::set<std::string> missing;
    for (char who : {'a', 'b'})
        for (int i = 0; i < kEach; ++i) {
            std::string key = std::string(1, who) + std::to_string(i);
            if (Get(file, i % 2 ? "Options" : "Third", key) != key)
                missing.insert(key);
        }
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys lost, among them " << *missing.begin();

    // Nothing but the new key lines was added, and they sit in their sections.
    std::vector<std::string> lines = Lines(ReadFile(file));
    std::vector<std::string> kept;
    std::string section;
    int added = 0;
    for (const std::string& line : lines) {
        if (line.starts_with("["))
            section = line;
        if ((line[0] == 'a' || line[0] == 'b') && line.find('=') != std::string::npos) {
            int i = std::stoi(line.substr(1));
            EXPECT_EQ(section, i % 2 ? "[Options]" : "[Third]") << "line " << line;
            ++added;
        } else {
            kept.push_back(line);
        }
    }
    EXPECT_EQ(added, 2 * kEach);
    std::vector<std::string> expectedKept = Lines(before + "\n[Third]\n");
    EXPECT_EQ(kept, expectedKept);
}
