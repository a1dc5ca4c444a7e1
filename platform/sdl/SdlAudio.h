#pragma once
// The sound output on SDL audio: one WAVE image at a time, decoded from memory.
#include <cstddef>
#include <cstdint>

class TSdlAudio {
public:
    TSdlAudio() = default;
    ~TSdlAudio();
    TSdlAudio(const TSdlAudio&) = delete;
    TSdlAudio& operator=(const TSdlAudio&) = delete;

    // Decodes the image and queues its samples, dropping what is still queued
    // of the sound before. The audio device is opened at the first sound and
    // again when a sound's format differs. No device, or one that fails to
    // open, gives silence for the rest of the run, and a broken image gives
    // silence; neither shows a message.
    void Play(const std::uint8_t* data, std::size_t size);
    void Stop();
    // Closes the device; the next sound opens it again.
    void Close();

    // An open device keeps threads of SDL's busy (feeding it silence, polling
    // for devices), so the device and SDL's audio close a second after the
    // sound has ended; the next sound opens them again. The message loop's
    // wait ends no later than DoneDueMs (SDL ticks; -1 when nothing is due)
    // and then calls CloseWhenDone.
    std::int64_t DoneDueMs() const { return m_Device ? m_DoneDue : -1; }
    void CloseWhenDone(std::int64_t nowMs);

    // Bytes of samples not yet taken by the device (for measurement).
    std::uint32_t QueuedBytes() const;
    bool DeviceOpen() const { return m_Device != 0; }

private:
    bool m_Tried = false;     // the audio subsystem was asked for
    bool m_Available = false;
    std::uint32_t m_Device = 0;
    int m_Freq = 0;
    std::uint16_t m_Format = 0;
    std::uint8_t m_Channels = 0;
    std::int64_t m_DoneDue = -1;
};
