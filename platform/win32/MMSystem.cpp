/*
 * Checks RIFF WAVE images held in memory and hands those that pass to one registered sink.
 * PlayOnSoundSink asks ReadWaveImage, which finds how far the memory may be read, and ReadWaveInfo
 * then walks the chunks within that bound. The sink pointer is the state they share; it is not
 * owned and has no lock, and while it is null every sound is refused.
 */
#include "platform/win32/MMSystem.h"

#include <cstring>

#include "platform/win32/EmbeddedResources.h"

namespace {

TSoundSink* g_Sink = nullptr;

// The top byte is widened before the shift, since shifting an int by 24 could reach its sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// How many bytes may be read from p: up to the end of the embedded resource it
// lies in; for memory of unknown extent, the size the RIFF header claims.
std::size_t Readable(const std::uint8_t* p)
{
    for (const EmbeddedResource* r = g_EmbeddedResources; r->Name; ++r)
        if (p >= r->Data && p < r->Data + r->Size)
            return static_cast<std::size_t>(r->Data + r->Size - p);
    // The largest size_t, so that the smaller of the two sizes in ReadWaveInfo is the header's
    // claim.
    return static_cast<std::size_t>(-1);
}

} // namespace

void SetSoundSink(TSoundSink* sink) { g_Sink = sink; }
TSoundSink* CurrentSoundSink() { return g_Sink; }

bool ReadWaveInfo(const std::uint8_t* image, std::size_t available, TWaveInfo& info)
{
    // Cleared first, so no earlier result shows through; after a false return it may be partly
    // filled.
    info = {};
    if (!image || available < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF length leaves out its own id and length word: a claim of 36 means an image of 44
    // bytes.
    const std::size_t claimed = std::size_t{U32(image + 4)} + 8;
    const std::size_t size = claimed < available ? claimed : available;
    bool haveFormat = false, haveData = false;
    // Chunks: a four-character id, a 32-bit length, the bytes, padded to even.
    for (std::size_t pos = 12; pos + 8 <= size;) {
        const std::uint8_t* chunk = image + pos;
        const std::size_t length = U32(chunk + 4);
        // The loop condition keeps pos + 8 within size, so this subtraction cannot wrap.
        if (length > size - pos - 8)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (length < 16 || U16(chunk + 8) != 1)
                return false;
            info.Channels = U16(chunk + 10);
            info.SamplesPerSec = U32(chunk + 12);
            const unsigned blockAlign = U16(chunk + 20);
            info.BitsPerSample = U16(chunk + 22);
            if (info.Channels < 1 || info.Channels > 2 || (info.BitsPerSample != 8 && info.BitsPerSample != 16) ||
                info.SamplesPerSec < 1000 || info.SamplesPerSec > 192000 ||
                blockAlign != info.Channels * info.BitsPerSample / 8)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            info.DataOffset = pos + 8;
            info.DataSize = length;
            haveData = true;
        }
        // A 5-byte chunk advances pos by 14, the pad byte included.
        pos += 8 + length + (length & 1);
    }
    if (!haveFormat || !haveData)
        return false;
    info.ImageSize = size;
    return true;
}

bool ReadWaveImage(const void* image, TWaveInfo& info)
{
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    return ReadWaveInfo(bytes, bytes ? Readable(bytes) : 0, info);
}

BOOL PlayOnSoundSink(LPCSTR sound, UINT flags)
{
    if (!g_Sink)
        return FALSE;
    if (!sound) {
        g_Sink->StopSound();
        return TRUE;
    }
    if (!(flags & SND_MEMORY))
        return FALSE;
    TWaveInfo info;
    if (!ReadWaveImage(sound, info))
        return FALSE;
    g_Sink->PlayWave(reinterpret_cast<const std::uint8_t*>(sound), info.ImageSize);
    return TRUE;
}
