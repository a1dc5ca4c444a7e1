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
    // open, and a broken image give silence without a message.
    void Play(const std::uint8_t* data, std::size_t size);
    void Stop();
    // Closes the device; the next sound opens it again.
    void Close();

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
};
