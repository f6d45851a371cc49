// Loading the sound module, at the first sound call: the sound server's client library and all
// it brings stay out of the program's start.
#pragma once

#include <memory>

#include "audio/audio_module.h"

namespace rw::qt {

// What the game hears when the module cannot be loaded, and what the window tests run on: no
// output device, so it plays nothing.
class NoAudio : public AudioBackend {
  public:
    int waveOutDeviceCount() override { return 0; }
    void playWave(const std::string&, int) override {}
    void sequencerCommand(MusicCommand, const std::string&, std::int32_t) override {}
    std::int32_t sequencerPosition() override { return 0; }
};

// Loads the sound module (see audio/audio_module.h) and makes its backend; nullptr when there is no
// usable module.
std::unique_ptr<AudioBackend> LoadAudioModule();

}  // namespace rw::qt
