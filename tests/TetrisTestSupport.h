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
