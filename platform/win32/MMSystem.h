#pragma once
// winmm's sndPlaySoundA. The sound leaves through a sink that the class library
// registers at start (its display backend's audio, or the headless backend's
// recorder). Without one, on Linux, or without an audio device behind it, every
// sound is silence; on Windows the system's winmm plays it.
#include <cstddef>
#include <cstdint>

#include "platform/win32/WinTypes.h"

inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;

// Where checked WAVE images are played.
class TSoundSink {
public:
    virtual ~TSoundSink() = default;
    // Starts the image at once, stopping the sound that plays.
    virtual void PlayWave(const std::uint8_t* data, std::size_t size) = 0;
    virtual void StopSound() = 0;
};

// Registers the sink (null: none). The caller keeps it alive while registered.
void SetSoundSink(TSoundSink* sink);
TSoundSink* CurrentSoundSink();

// The PCM facts of a WAVE image.
struct TWaveInfo {
    std::size_t ImageSize = 0;  // bytes of the RIFF image, header included
    unsigned Channels = 0;
    unsigned SamplesPerSec = 0;
    unsigned BitsPerSample = 0;
    std::size_t DataOffset = 0; // first sample byte
    std::size_t DataSize = 0;
};

// Reads a RIFF WAVE image of at most `available` bytes: a "fmt " chunk of PCM
// (format 1, 1 or 2 channels, 8 or 16 bits) and a "data" chunk, both inside
// the image. False for anything else.
bool ReadWaveInfo(const std::uint8_t* image, std::size_t available, TWaveInfo& info);

// The WAVE image at `image`, read no further than the end of the embedded
// resource that holds it (or the size its header claims, for other memory).
bool ReadWaveImage(const void* image, TWaveInfo& info);

// sndPlaySoundA through the registered sink, as described below.
BOOL PlayOnSoundSink(LPCSTR sound, UINT flags);

// Plays a sound. Only SND_MEMORY images are played: `sound` points at a WAVE
// image in memory (inside an embedded resource it is never read past that
// resource's end). The call returns at once; SND_SYNC is played like
// SND_ASYNC, since the one GUI thread never waits for a sound. A new sound
// stops the one playing; a null `sound` only stops it. FALSE when nothing was
// handed to the sink: no sink, not SND_MEMORY, or not a PCM WAVE image. On
// Windows, without a sink, the checked image goes to the system's sndPlaySoundA
// (an image that is not PCM WAVE never does), as does every call that is not
// SND_MEMORY, and the result is the system's.
BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
