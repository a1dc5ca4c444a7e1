// The main block on a headless display: a failure that ends the program is
// one line on standard error and is shown in the display's own message box
// (on Windows the only place its user sees it); a normal run shows none.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainBlock.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/win32/SysInfo.h"
#include "settings/Ini_U.h"
#include "tests/IniFileSupport.h"
#include "tests/ScopeExit.h"

namespace {

struct TShownBox {
    std::string Text, Caption;
    bool Owned = false;
};

// A display with the system's own box, as Windows has, whose boxes are
// recorded; its windows can be refused, as CreateWindowExW can refuse them.
class TBoxDisplay final : public THeadlessBackend {
public:
    TBoxDisplay(std::vector<TShownBox>& shown, bool refuseWindows) : m_Shown(shown), m_Refuse(refuseWindows) {}
    std::unique_ptr<TNativeWindow> CreateNativeWindow(const TWindowParams& params) override
    {
        if (m_Refuse)
            throw std::runtime_error("Cannot create a window (error 1158)");
        return THeadlessBackend::CreateNativeWindow(params);
    }
    bool ShowNativeMessageBox(TNativeWindow* owner, const std::string& text, const std::string& caption,
                              const std::function<std::int64_t()>&) override
    {
        m_Shown.push_back({text, caption, owner != nullptr});
        return true;
    }

private:
    std::vector<TShownBox>& m_Shown;
    bool m_Refuse;
};

// No one at the screen: boxes raised in the loop go into the record only,
// and a popup menu stays open to the loop that called.
class TNoOneAnswers final : public TModalPolicy {
public:
    bool RunsMessageBox() override { return false; }
    bool MenuWaits() override { return false; }
};

class NoVersion : public VersionSource {
public:
    bool GetVersion(OSVERSIONINFOA&) override { return false; }
};

enum class TFault { None, NoDisplay, NoVersion, NoWindows };

struct TCase {
    const char* Name;
    TFault Fault;
    int Status;
    const char* Stderr;  // the whole of standard error
    const char* Box;     // the text of the one box shown; null: none
    const char* Display = ":5 (DISPLAY)"; // the display asked for
};

const TCase kCases[] = {
    {"a run that the user ends", TFault::None, 0, "", nullptr},
    {"no display", TFault::NoDisplay, 1, "quillmere: cannot open the display :5 (DISPLAY): no screen here\n", nullptr},
    {"no display named", TFault::NoDisplay, 1, "quillmere: cannot open the display: no screen here\n", nullptr, ""},
    {"the sampler's version query fails", TFault::NoVersion, 1, "quillmere: Can't get the Windows version\n",
     "Can't get the Windows version"},
    {"the main form's window is refused", TFault::NoWindows, 1, "quillmere: Cannot create a window (error 1158)\n",
     "Cannot create a window (error 1158)"},
};

TEST(MainBlock, AFailureThatEndsTheProgramIsShownInTheSystemsBoxAndOnStandardError)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        initest::TempDir settings;
        SetSettingsExecutablePath(settings.File("quillmere"));
        std::unique_ptr<VersionSource> oldVersion;
        if (c.Fault == TFault::NoVersion)
            oldVersion = SetVersionSource(std::make_unique<NoVersion>());
        ScopeExit restore([&] {
            if (c.Fault == TFault::NoVersion)
                SetVersionSource(std::move(oldVersion));
            SetSettingsExecutablePath("");
        });

        std::vector<TShownBox> shown;
        const auto open = [&](std::string& error) -> std::unique_ptr<TBackend> {
            if (c.Fault == TFault::NoDisplay) {
                error = "no screen here";
                return nullptr;
            }
            auto display = std::make_unique<TBoxDisplay>(shown, c.Fault == TFault::NoWindows);
            // The user closes the window as soon as the loop runs.
            TNativeEvent quit;
            quit.Type = TNativeEvent::Kind::Quit;
            display->Push(quit);
            return display;
        };
        testing::internal::CaptureStderr();
        TNoOneAnswers noOne;
        const int status = RunMainBlock(open, c.Display, &noOne);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(status, c.Status);
        EXPECT_EQ(err, c.Stderr);
        if (!c.Box) {
            EXPECT_TRUE(shown.empty()) << "a box showed: " << shown.front().Text;
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << "expected one box";
        EXPECT_EQ(shown[0].Text, c.Box);
        EXPECT_EQ(shown[0].Caption, "Quillmere");
        EXPECT_FALSE(shown[0].Owned) << "the box belongs to a window of a program that is ending";
    }
}

} // namespace
