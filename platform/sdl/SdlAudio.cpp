#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Samples per device period: short, so a click starts within a few
// hundredths of a second (SDL's default of 4096 would be a third of a second
// at 11025 Hz).
constexpr Uint16 kPeriodSamples = 256;
// How long an open device waits after its sound for the next one.
constexpr std::int64_t kLingerMs = 1000;

// While SDL looks for a device, the sound libraries beneath it (ALSA with no
// card, say) write their own complaints to standard error; a missing device
// is silence and says nothing, so standard error goes to /dev/null meanwhile.
class TQuietStderr {
public:
    TQuietStderr()
    {
        std::fflush(stderr);
        m_Saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_Saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~TQuietStderr()
    {
        if (m_Saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_Saved, STDERR_FILENO);
        close(m_Saved);
    }
    TQuietStderr(const TQuietStderr&) = delete;
    TQuietStderr& operator=(const TQuietStderr&) = delete;

private:
    int m_Saved = -1;
};

} // namespace

TSdlAudio::~TSdlAudio() { Close(); }

void TSdlAudio::Close()
{
    if (m_Device)
        SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
    m_DoneDue = -1;
    if (m_Available)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_Available = false;
    m_Tried = false;
}

void TSdlAudio::Play(const std::uint8_t* data, std::size_t size)
{
    if (!m_Tried) {
        m_Tried = true;
        TQuietStderr quiet;
        m_Available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!m_Available || !data || size > 0x7FFFFFFF)
        return;
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length))
        return;
    if (!m_Device || spec.freq != m_Freq || spec.format != m_Format || spec.channels != m_Channels) {
        if (m_Device)
            SDL_CloseAudioDevice(m_Device);
        m_Freq = spec.freq;
        m_Format = spec.format;
        m_Channels = spec.channels;
        spec.samples = kPeriodSamples;
        spec.callback = nullptr;
        // SDL converts to what the hardware takes.
        {
            TQuietStderr quiet;
            m_Device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
        }
        if (!m_Device) {
            // No device to play on: silence from now on, and none of SDL's
            // audio threads (device hot-plug polling) left running.
            SDL_FreeWAV(samples);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m_Available = false;
            return;
        }
    }
    SDL_ClearQueuedAudio(m_Device);
    SDL_QueueAudio(m_Device, samples, length);
    SDL_PauseAudioDevice(m_Device, 0);
    SDL_FreeWAV(samples);
    const std::int64_t bytesPerSecond = std::int64_t{m_Freq} * m_Channels * SDL_AUDIO_BITSIZE(m_Format) / 8;
    m_DoneDue = static_cast<std::int64_t>(SDL_GetTicks64()) + std::int64_t{length} * 1000 / bytesPerSecond + kLingerMs;
}

void TSdlAudio::Stop()
{
    if (m_Device)
        SDL_ClearQueuedAudio(m_Device);
}

void TSdlAudio::CloseWhenDone(std::int64_t nowMs)
{
    if (!m_Device || m_DoneDue < 0 || nowMs < m_DoneDue)
        return;
    if (SDL_GetQueuedAudioSize(m_Device) > 0) {
        m_DoneDue = nowMs + kLingerMs;
        return;
    }
    Close();
}

std::uint32_t TSdlAudio::QueuedBytes() const { return m_Device ? SDL_GetQueuedAudioSize(m_Device) : 0; }
