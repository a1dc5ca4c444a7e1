/*
 * Checks that clicking each program icon on the welcome page starts its accessory, without running
 * a real one. The fixture points PATH at a temporary folder of shell scripts, and each script
 * leaves a marker file there when it runs. The test clicks an icon, then polls for that program's
 * marker.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/AboutTestSupport.h"

namespace {

// A PATH of one folder holding a recording script for each accessory name.
class WelcomePageTest : public AboutWindowTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillmere-welcome-XXXXXX";
        Dir = mkdtemp(pattern);
        for (const char* name : {"write.exe", "calc.exe", "notepad.exe", "mspaint.exe", "MSINFO32.EXE", "explorer.exe"}) {
            std::string path = Dir + "/" + name;
            // The script calls touch by its full path because the PATH it inherits holds only this
            // folder. The temporary stream closes the file when the statement ends.
            std::ofstream(path) << "#!/bin/sh\n/usr/bin/touch \"" << Dir << "/ran-" << name << "\"\n";
            chmod(path.c_str(), 0755);
        }
        const char* old = std::getenv("PATH");
        OldPath = old ? old : "";
        setenv("PATH", Dir.c_str(), 1);
        AboutWindowTest::SetUp();
    }
    void TearDown() override
    {
        AboutWindowTest::TearDown();
        // Must come before the rm below, which the shell looks up on PATH.
        setenv("PATH", OldPath.c_str(), 1);
        std::system(("rm -rf " + Dir).c_str());
    }
    // Whether the script recorded its run within the given time.
    bool Ran(const std::string& name, int waitMs = 10000)
    {
        // The script runs in another process, so its marker may appear late: 10000 ms gives 1000
        // looks, 10 ms apart.
        for (int i = 0; i < waitMs / 10; ++i) {
            if (access((Dir + "/ran-" + name).c_str(), F_OK) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string Dir, OldPath;
};

} // namespace

TEST_F(WelcomePageTest, EachProgramIconStartsItsAccessory)
{
    struct Case {
        const char* Icon;
        const char* Program;
    } cases[] = {{"Image8", "write.exe"},   {"Image1", "calc.exe"},     {"Image5", "notepad.exe"},
                 {"Image6", "mspaint.exe"}, {"Image7", "MSINFO32.EXE"}, {"Image4", "explorer.exe"}};
    for (const Case& c : cases) {
        ClickOn(dynamic_cast<TControl*>(AboutWindow->FindComponent(c.Icon)));
        EXPECT_TRUE(Ran(c.Program)) << c.Icon << " should start " << c.Program;
        EXPECT_EQ(AboutWindow->Notebook1->PageIndex(), 0) << c.Icon << " stays on the welcome page";
    }
    EXPECT_TRUE(App->ShownMessages().empty());
}
