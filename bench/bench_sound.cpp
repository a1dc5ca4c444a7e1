// Sounds on SDL audio: how long sndPlaySoundA takes to return, beside the
// sound output's own play call; and the time from the call until the audio
// device has taken the first samples. Runs on SDL's "dummy" audio driver
// unless SDL_AUDIODRIVER names another (such as "disk").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdl/SdlAudio.h"
#include "platform/win32/EmbeddedResources.h"
#include "platform/win32/MMSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

class TAudioSink : public TSoundSink {
public:
    void PlayWave(const std::uint8_t* data, std::size_t size) override { Audio.Play(data, size); }
    void StopSound() override { Audio.Stop(); }
    TSdlAudio Audio;
};

const EmbeddedResource& Click() { return *FindEmbeddedResource("CLICK", "WAVE"); }

// Milliseconds of the very first call, which opens the audio device.
double g_FirstCallMs = 0;

TAudioSink& Sink()
{
    static TAudioSink* sink = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* s = new TAudioSink;
        SetSoundSink(s);
        Clock::time_point t0 = Clock::now();
        sndPlaySoundA(reinterpret_cast<LPCSTR>(Click().Data), SND_ASYNC | SND_MEMORY);
        g_FirstCallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        return s;
    }();
    return *sink;
}

// The call the slide window makes, and beside it, in the same iteration, the
// sound output's own play (decode and queue) without sndPlaySoundA's check of
// the image.
void SndPlaySoundCall(benchmark::State& state)
{
    TAudioSink& sink = Sink();
    const auto* image = reinterpret_cast<LPCSTR>(Click().Data);
    if (!sink.Audio.DeviceOpen()) {
        state.SkipWithError("no audio device opened");
        return;
    }
    const EmbeddedResource& click = Click();
    double callSeconds = 0, playSeconds = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(sndPlaySoundA(image, SND_ASYNC | SND_MEMORY));
        Clock::time_point t1 = Clock::now();
        sink.Audio.Play(click.Data, click.Size);
        Clock::time_point t2 = Clock::now();
        const double call = std::chrono::duration<double>(t1 - t0).count();
        callSeconds += call;
        playSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(call);
    }
    const double n = static_cast<double>(state.iterations());
    // After a pause the output has closed SDL's audio: the next call opens it.
    const int reopens = 20;
    double reopenMs = 0;
    for (int i = 0; i < reopens; ++i) {
        sink.Audio.Close();
        Clock::time_point r0 = Clock::now();
        sndPlaySoundA(image, SND_ASYNC | SND_MEMORY);
        reopenMs += std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
    }
    state.counters["call_us"] = callSeconds / n * 1e6;
    state.counters["output_play_us"] = playSeconds / n * 1e6;
    state.counters["call_per_output_play"] = callSeconds / playSeconds;
    state.counters["reopen_call_ms"] = reopenMs / reopens;
    state.counters["first_call_ms"] = g_FirstCallMs;
    state.SetLabel("timed: sndPlaySoundA(CLICK, SND_ASYNC | SND_MEMORY) with the device open; "
                   "peer: the output's play alone; also the call that opens the device");
}
BENCHMARK(SndPlaySoundCall)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From the call to the moment the device has taken samples from the queue.
// Each iteration waits until the last sound is gone, then times one call.
void FirstSampleLatency(benchmark::State& state)
{
    TAudioSink& sink = Sink();
    const auto* image = reinterpret_cast<LPCSTR>(Click().Data);
    if (!sink.Audio.DeviceOpen()) {
        state.SkipWithError("no audio device opened");
        return;
    }
    double callMicros = 0;
    for (auto _ : state) {
        sink.Audio.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Clock::time_point t0 = Clock::now();
        sndPlaySoundA(image, SND_ASYNC | SND_MEMORY);
        const Clock::time_point returned = Clock::now();
        const std::uint32_t queued = sink.Audio.QueuedBytes();
        while (sink.Audio.QueuedBytes() >= queued && Clock::now() - t0 < std::chrono::seconds(2))
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        callMicros += std::chrono::duration<double, std::micro>(returned - t0).count();
    }
    state.counters["call_us"] = callMicros / static_cast<double>(state.iterations());
    state.SetLabel("timed: sndPlaySoundA until the device took the first samples; call_us: until it returned");
}
BENCHMARK(FirstSampleLatency)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
