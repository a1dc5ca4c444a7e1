/*
 * Puts the real about window on an in-memory screen so that tests can click, type and read pixels
 * without a desktop. The fixture starts the CPU sampler, then the application and its window, and
 * takes them down with the application first. Each input helper queues one native event through
 * Send and then runs ProcessMessages, so its effect is complete on return.
 */
#pragma once
// A headless application with the real about window, for UI tests.
#include <gtest/gtest.h>

#include <memory>

#include "app/AboutUnit.h"
#include "platform/vcl/Application.h"
#include "settings/Ini_U.h"
#include "tests/IniFileSupport.h"
#include "platform/headless/HeadlessApplication.h"
#include "sysinfo/CpuUsage_U.h"
#include "tests/NativeEvents.h"

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1920, 1080); }
    void TearDown() override { Stop(); }

    void Start(int screenWidth, int screenHeight)
    {
        // The settings file of the program under test lives in a scratch folder.
        if (!Settings)
            Settings = std::make_unique<initest::TempDir>();
        SetSettingsExecutablePath(Settings->File("quillmere"));
        auto backend = std::make_unique<THeadlessBackend>();
        // Kept as a raw pointer because the application takes ownership on construction; it is
        // good only until Stop destroys App.
        Backend = backend.get();
        Backend->SetScreenSize(screenWidth, screenHeight);
        // Must precede CreateForm: the form's creation already samples the CPU and needs the
        // buffer set up here.
        CpuUsageUnitStart();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        App->CreateForm(AboutWindow);
        AboutWindow->Show();
        App->ProcessMessages();
    }

    void Stop()
    {
        App.reset();
        // The global outlives the application, so it is cleared by hand.
        AboutWindow = nullptr;
        CpuUsageUnitStop();
        SetSettingsExecutablePath("");
    }

    THeadlessWindow* Window() const { return static_cast<THeadlessWindow*>(AboutWindow->NativeWindow()); }

    void Send(TNativeEvent e)
    {
        // Callers give only kind and position; the target window is filled in here.
        e.Window = AboutWindow->NativeWindow();
        Backend->Push(e);
    }
    void Press(int x, int y, TMouseButton b = TMouseButton::mbLeft, int clicks = 1)
    {
        Send(NativeEvents::Mouse(TNativeEvent::Kind::MouseDown, x, y, b, clicks));
        App->ProcessMessages();
    }
    void Release(int x, int y, TMouseButton b = TMouseButton::mbLeft)
    {
        Send(NativeEvents::Mouse(TNativeEvent::Kind::MouseUp, x, y, b));
        App->ProcessMessages();
    }
    void Move(int x, int y)
    {
        Send(NativeEvents::Mouse(TNativeEvent::Kind::MouseMove, x, y));
        App->ProcessMessages();
    }
    void Click(int x, int y, TMouseButton b = TMouseButton::mbLeft)
    {
        Press(x, y, b);
        Release(x, y, b);
    }
    // Clicks the middle of a control.
    void ClickOn(TControl* c)
    {
        TRect r = c->RectInForm();
        // For ImgUp, 38 by 36 at 382,10, this clicks 401,28.
        Click(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
    void Key(TNativeEvent::Kind kind, std::uint16_t vk, char32_t cp = 0)
    {
        TNativeEvent e = NativeEvents::Key(kind, vk);
        e.CodePoint = cp;
        Send(e);
        App->ProcessMessages();
    }
    std::uint32_t ScreenPixel(int x, int y) const { return Window()->Screen.Pixel(x, y); }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    std::unique_ptr<initest::TempDir> Settings;
};

// Pixels as "RRGGBB" for readable failure messages.
inline std::string Hex(std::uint32_t rgb)
{
    char buf[8];
    // The mask keeps the text to six digits, which with the terminator fits the buffer.
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}
