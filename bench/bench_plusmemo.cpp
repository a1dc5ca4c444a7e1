// The help memo: a full repaint of a help-page-sized memo, a wheel step with
// its repaint, a rewrap after a width change, and appending one line to a long
// text (which wraps only the new line).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/vcl/PlusMemo.h"

namespace {

const char* const kSentence =
    "The help text of a page runs on for a while, so that the memo has something to wrap and to scroll.";

// Holds plain pointers to the form and the memo and never deletes them itself; only the
// application is released here.
struct Session {
    explicit Session(int lines)
    {
        app = std::make_unique<THeadlessApplication>(std::make_unique<THeadlessBackend>());
        form = CreateForm<TForm>(app.get());
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(0, 0, 390, 418);
        memo = new TPlusMemo(form);
        memo->SetParent(form);
        memo->SetBounds(10, 10, 370, 398);
        memo->SetColor(clWhite);
        TFont font;
        font.SetName("Arial");
        font.SetHeight(-13);
        font.SetColor(clBlack);
        memo->SetFont(font);
        // The number in front makes each source line different, from "0 The help text..." up to
        // lines - 1.
        for (int i = 0; i < lines; ++i)
            memo->Lines().Add(std::to_string(i) + " " + kSentence);
        form->Show();
        app->ProcessMessages();
    }
    std::unique_ptr<TApplication> app;
    TForm* form = nullptr;
    TPlusMemo* memo = nullptr;
};

void FullMemoPaint(benchmark::State& state)
{
    Session s(300);
    // Starts halfway down the text, so the painted lines come from its middle.
    s.memo->SetTopLine(s.memo->LineCount() / 2);
    for (auto _ : state) {
        s.memo->Invalidate();
        s.form->PaintPending();
    }
    state.counters["display_lines"] = s.memo->LineCount();
}
BENCHMARK(FullMemoPaint)->Unit(benchmark::kMicrosecond);

void WheelStep(benchmark::State& state)
{
    Session s(300);
    auto* window = s.form->NativeWindow();
    auto& backend = static_cast<THeadlessBackend&>(s.app->Backend());
    int notch = -1;
    for (auto _ : state) {
        TNativeEvent e;
        e.Type = TNativeEvent::Kind::MouseWheel;
        e.Window = window;
        // The point (100, 100) lies inside the memo, which covers 10 to 380 across and 10 to 408
        // down.
        e.X = 100;
        e.Y = 100;
        e.WheelDelta = notch;
        backend.Push(e);
        s.app->ProcessMessages();
        // Turns round at either end of the text, so that the next notch has lines to scroll;
        // without this the memo would stay at the end and later steps would measure no scrolling.
        if (s.memo->TopLine() == 0 || s.memo->TopLine() + s.memo->VisibleLines() == s.memo->LineCount())
            notch = -notch;
    }
}
BENCHMARK(WheelStep)->Unit(benchmark::kMicrosecond);

void RewrapAfterResize(benchmark::State& state)
{
    Session s(static_cast<int>(state.range(0)));
    int width = 370;
    for (auto _ : state) {
        // Alternates 371, 370, 371 and so on, so every pass sets a width that differs from the
        // last one.
        width = width == 370 ? 371 : 370;
        s.memo->SetWidth(width);
        benchmark::DoNotOptimize(s.memo->LineCount());
    }
}
BENCHMARK(RewrapAfterResize)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void AppendLineAndPaint(benchmark::State& state)
{
    Session s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The text is never cut back: after n passes it holds the starting count plus n lines, so
        // the argument is only the initial length.
        s.memo->Lines().Add(kSentence);
        s.app->ProcessMessages();
    }
}
// Twenty times the starting text shows whether the cost of one append grows with the length.
BENCHMARK(AppendLineAndPaint)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
