// The program as main runs it, on the platform's display backend, with the
// "Tetris" page shown and a game started at once, for measuring its processor
// time under a display (bench/tetris_cpu.sh, bench/windows.sh). The argument is
// the level (1 to 7) the game is held at: above 1 the level and its fall
// interval are set again after each Reset, and Reset is clicked every 1.5 s so
// that the glass never fills and the game never ends.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AboutUnit.h"
#include "platform/vcl/Application.h"
#include "sysinfo/CpuUsage_U.h"
#include "tetris/Tetris1.h"

int main(int argc, char** argv)
{
    const int level = argc > 1 ? std::atoi(argv[1]) : 1;
    if (level < 1 || level > 7) {
        std::fprintf(stderr, "usage: bench_tetris_run [LEVEL 1-7]\n");
        return 2;
    }
    CpuUsageUnitStart();
    std::string error;
    std::unique_ptr<TBackend> backend = CreateDisplayBackend(error);
    if (!backend) {
        std::fprintf(stderr, "bench_tetris_run: %s\n", error.c_str());
        return 1;
    }
    {
        TApplication app(std::move(backend));
        app.CreateForm(AboutWindow);
        AboutWindow->Notebook1->SetPageIndex(PageTetris);
        auto hold = [level] {
            if (level == 1)
                return;
            TetrisWindow->FLevel = static_cast<std::uint8_t>(level);
            TetrisWindow->Timer1->SetInterval(static_cast<unsigned>(std::lround((7.1L - level) * 100.0L)));
        };
        TetrisWindow->SpeedButton5Click(nullptr);
        hold();
        auto* keeper = new TTimer(&app);
        keeper->SetInterval(1500);
        keeper->SetEnabled(level > 1);
        keeper->OnTimer = [&](TObject*) {
            TetrisWindow->SpeedButton7Click(nullptr);
            hold();
        };
        app.Run();
    }
    AboutWindow = nullptr;
    CpuUsageUnitStop();
    return 0;
}
