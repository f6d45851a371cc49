// The sound backend is a module of its own, loaded at the first sound call: the multimedia
// stack, the sound server's client library and all they bring stay out of the program's start.
#pragma once

#include <memory>

#include "audio/audio_backend.h"

namespace rw::qt {

// What the game hears when the module cannot be loaded: no output device, so it plays nothing.
class NoAudio : public AudioBackend {
  public:
    int waveOutDeviceCount() override { return 0; }
    void playWave(const std::string&, int) override {}
    void sequencerCommand(const std::string&, const std::string&, std::int32_t) override {}
    std::int32_t sequencerPosition() override { return 0; }
};

// The name the module's maker is exported under; it returns a backend the caller owns.
inline constexpr char kAudioModuleMaker[] = "rillowen_make_audio";
using AudioModuleMaker = AudioBackend* (*)();

// Loads the sound module (see module_entry.h) and makes its backend; nullptr when there is no
// usable module.
std::unique_ptr<AudioBackend> LoadAudioModule();

}  // namespace rw::qt
