// The end of a session without a close on Linux: the display named as the
// environment asks for it, SIGHUP on SIGTERM's road, and the end after a lost
// display (the save once, one line, status 1).
#include <gtest/gtest.h>

#include <signal.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/SessionEnd.h"
#include "tests/IniFileSupport.h"
#include "tests/ScopeExit.h"

namespace {

TEST(SessionEnd, TheDisplayIsNamedAsTheEnvironmentAsksForIt)
{
    struct TCase {
        const char* X11;
        const char* Wayland;
        const char* Named;
    };
    const TCase cases[] = {
        {":5", nullptr, ":5 (DISPLAY)"},
        {":5", "wayland-0", ":5 (DISPLAY)"}, // X11 first, as the backend chooses
        {"", "wayland-0", "wayland-0 (WAYLAND_DISPLAY)"},
        {nullptr, "wayland-1", "wayland-1 (WAYLAND_DISPLAY)"},
        {"", "", ""},
        {nullptr, nullptr, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DisplayNamed(c.X11, c.Wayland), c.Named)
            << (c.X11 ? c.X11 : "(unset)") << " / " << (c.Wayland ? c.Wayland : "(unset)");
}

volatile sig_atomic_t g_Terminations = 0;
void CountTermination(int) { g_Terminations = g_Terminations + 1; }

// Each case sets SIGTERM's and SIGHUP's dispositions, forwards, raises SIGHUP
// where that is safe, and puts both back.
TEST(SessionEnd, AHangUpTakesTheRoadOfSIGTERM)
{
    struct TCase {
        const char* Name;
        void (*Term)(int);
        void (*Hup)(int);
        bool Forwarded;
    };
    const TCase cases[] = {
        {"SIGTERM handled: a hang-up raises it", CountTermination, SIG_DFL, true},
        {"a hang-up ignored (nohup) stays ignored", CountTermination, SIG_IGN, false},
        {"SIGTERM not handled: SIGHUP keeps its default", SIG_DFL, SIG_DFL, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        struct sigaction oldTerm {};
        struct sigaction oldHup {};
        sigaction(SIGTERM, nullptr, &oldTerm);
        sigaction(SIGHUP, nullptr, &oldHup);
        ScopeExit restore([&] {
            StopForwardingHangup();
            sigaction(SIGTERM, &oldTerm, nullptr);
            sigaction(SIGHUP, &oldHup, nullptr);
        });
        signal(SIGTERM, c.Term);
        signal(SIGHUP, c.Hup);
        g_Terminations = 0;

        EXPECT_EQ(ForwardHangupToTerminate(), c.Forwarded);
        struct sigaction hup {};
        sigaction(SIGHUP, nullptr, &hup);
        if (!c.Forwarded) {
            EXPECT_EQ(hup.sa_handler, c.Hup) << "SIGHUP was changed";
            continue;
        }
        raise(SIGHUP);
        EXPECT_EQ(g_Terminations, 1) << "SIGTERM's handler did not run";
        raise(SIGHUP);
        EXPECT_EQ(g_Terminations, 2) << "a second hang-up is forwarded too";
        StopForwardingHangup();
        sigaction(SIGHUP, nullptr, &hup);
        EXPECT_EQ(hup.sa_handler, SIG_DFL) << "the default comes back";
    }
}

TEST(SessionEnd, ALostDisplaySavesOnceThenEndsWithOneLineNamingIt)
{
    // The child is forked where it stands, so it writes to this test's folder.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    ScopeExit restore([&] { GTEST_FLAG_SET(death_test_style, style); });
    GTEST_FLAG_SET(death_test_style, "fast");
    initest::TempDir dir;
    const std::string file = dir.File("saved");
    EXPECT_EXIT(
        {
            SetDisplayLostSave([&] { initest::WriteFile(file, initest::ReadFile(file) + "saved\n"); });
            EndOnDisplayLost(":7 (DISPLAY)");
        },
        testing::ExitedWithCode(1), "^quillmere: lost the connection to the display :7 \\(DISPLAY\\)\n$");
    EXPECT_EQ(initest::ReadFile(file), "saved\n");

    // A save that fails still ends the same way.
    EXPECT_EXIT(
        {
            SetDisplayLostSave([] { throw std::runtime_error("disk full"); });
            EndOnDisplayLost("wayland-0 (WAYLAND_DISPLAY)");
        },
        testing::ExitedWithCode(1), "^quillmere: lost the connection to the display wayland-0 \\(WAYLAND_DISPLAY\\)\n$");
}

} // namespace
