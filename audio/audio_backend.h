// The sound seam of the desktop binding: wave effects, the MIDI sequencer and the device count.
#pragma once

#include <cstdint>
#include <string>

namespace rw::qt {

// QtServices forwards every sound call here, so a real player can replace the silent one
// without touching the rest of the binding.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int waveOutDeviceCount() = 0;
    virtual void playWave(const std::string& path, int flags) = 0;
    virtual void sequencerCommand(const std::string& command, const std::string& fileName,
                                  std::int32_t from) = 0;
    virtual std::int32_t sequencerPosition() = 0;
    // Ends every sound and lets the audio streams go; later calls stay silent.
    virtual void shutdown() {}
};

}  // namespace rw::qt
