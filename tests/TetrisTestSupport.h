#pragma once
// A headless game window, top level, with its settings file in a scratch
// folder; helpers that lay out the glass and read it back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/headless/HeadlessApplication.h"
#include "settings/Ini_U.h"
#include "tests/IniFileSupport.h"
#include "tests/TetrisGlassSupport.h"
#include "tetris/Tetris1.h"

class TetrisTest : public ::testing::Test, protected TetrisGlass {
protected:
    void SetUp() override
    {
        SetSettingsExecutablePath(Dir.File("quillmere"));
        std::memset(Glass, 0, sizeof Glass);
        std::memset(PaintedGlass, 0, sizeof PaintedGlass);
        std::memset(CurFigure, 0, sizeof CurFigure);
        auto backend = std::make_unique<THeadlessBackend>();
        Backend = backend.get();
        App = std::make_unique<THeadlessApplication>(std::move(backend));
        Game = CreateForm<TTetrisWindow>(App.get());
        TetrisWindow = Game;
        Game->Show();
        App->ProcessMessages();
    }
    void TearDown() override
    {
        App.reset();
        TetrisWindow = nullptr;
        SetSettingsExecutablePath("");
    }

    THeadlessWindow* Window() const { return static_cast<THeadlessWindow*>(Game->NativeWindow()); }
    std::uint32_t Pixel(int x, int y) const { return Window()->Screen.Pixel(x, y); }
    void Advance(int ms)
    {
        Backend->Advance(ms);
        App->ProcessMessages();
    }
    // Brings a figure of this kind into play with a spawn step, as a tick does.
    void Spawn(int kind, int color = 2)
    {
        Game->FNextKind = static_cast<std::uint8_t>(kind);
        Game->FNextColor = static_cast<std::uint8_t>(color);
        Game->FFalling = false;
        Game->GameTick();
    }
    // Presses and releases the left button in the middle of the control, through
    // the loop, as a click at the screen does.
    void ClickThroughTheLoop(const TControl& control)
    {
        const TRect r = control.RectInForm();
        for (auto kind : {TNativeEvent::Kind::MouseDown, TNativeEvent::Kind::MouseUp}) {
            TNativeEvent e;
            e.Type = kind;
            e.Window = Game->NativeWindow();
            e.X = r.Left + r.Width() / 2;
            e.Y = r.Top + r.Height() / 2;
            Backend->Push(e);
        }
        App->ProcessMessages();
    }
    // Paints the whole window again and checks that every cell of the glass
    // shows as the glass holds it: red where a (red) figure's block lies, navy
    // where it is empty.
    void ExpectTheWholeGlassShown()
    {
        Game->Invalidate();
        App->ProcessMessages();
        for (int r = 1; r <= GlassRows; ++r)
            for (int c = 1; c <= GlassCols; ++c) {
                const std::uint32_t inside = Pixel(80 + 14 * (c - 1) + 6, 6 + 14 * (r - 1) + 6) & 0xFFFFFF;
                ASSERT_EQ(inside, GlassCell(Glass, r, c) ? 0xFF0000u : 0x000080u) << "cell " << r << "," << c;
            }
    }
    initest::TempDir Dir;
    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
    TTetrisWindow* Game = nullptr;
};

inline std::string HexRgb(std::uint32_t rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}
