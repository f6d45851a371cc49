// A sound backend that counts the real output devices but plays nothing yet.
#pragma once

#include "audio/audio_module.h"

namespace rw::qt {

class SilentAudio : public AudioBackend {
  public:
    int waveOutDeviceCount() override;
    void playWave(const std::string&, int) override {}
    void sequencerCommand(MusicCommand, const std::string&, std::int32_t) override {}
    std::int32_t sequencerPosition() override { return 0; }
};

}  // namespace rw::qt
