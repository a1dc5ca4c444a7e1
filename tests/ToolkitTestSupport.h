#pragma once
// A headless application with one top-level form built in code, for tests of
// the toolkit itself: input at window coordinates, a manual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/headless/HeadlessApplication.h"
#include "tests/NativeEvents.h"

// Pixels as "RRGGBB" for readable failure messages.
inline std::string HexPixel(std::uint32_t rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::unique_ptr<THeadlessBackend> backend = MakeBackend();
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        Form = new TForm(App.get());
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(100, 100, 300, 200);
        Form->AfterConstruction();
        Form->Show();
        App->ProcessMessages();
    }
    void TearDown() override { App.reset(); }

    // The display the fixture's application gets; a test's own may extend it.
    virtual std::unique_ptr<THeadlessBackend> MakeBackend() { return std::make_unique<THeadlessBackend>(); }

    // A panel of the form (or of `parent`) at the given bounds.
    TPanel* AddPanel(int left, int top, int width, int height, TWinControl* parent = nullptr)
    {
        auto* p = new TPanel(Form);
        p->SetParent(parent ? parent : Form);
        p->SetBounds(left, top, width, height);
        return p;
    }

    void Send(TNativeEvent::Kind kind, int x, int y, TMouseButton b = TMouseButton::mbLeft, int clicks = 1)
    {
        Backend->Push(NativeEvents::At(Form->NativeWindow(), NativeEvents::Mouse(kind, x, y, b, clicks)));
    }
    void Press(int x, int y, int clicks = 1)
    {
        Send(TNativeEvent::Kind::MouseDown, x, y, TMouseButton::mbLeft, clicks);
        App->ProcessMessages();
    }
    void Release(int x, int y)
    {
        Send(TNativeEvent::Kind::MouseUp, x, y);
        App->ProcessMessages();
    }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TForm* Form = nullptr;
};
