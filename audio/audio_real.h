// The sound backend of the desktop program: wave effects and the music device, both through the
// sound server.
#pragma once

#include <memory>

#include "audio/audio_effects.h"
#include "audio/audio_module.h"
#include "audio/audio_sequencer.h"

namespace rw::qt {

class RealAudio : public AudioBackend {
  public:
    RealAudio();
    ~RealAudio() override;

    int waveOutDeviceCount() override;
    void playWave(const std::string& path, int flags) override;
    void sequencerCommand(MusicCommand command, const std::string& fileName,
                          std::int32_t from) override;
    std::int32_t sequencerPosition() override;
    void shutdown() override;

  private:
    // Made at first use, so nothing of the audio stack starts before the first frame.
    EffectPlayer& effects();
    Sequencer& sequencer();

    std::unique_ptr<EffectPlayer> effects_;
    std::unique_ptr<Sequencer> sequencer_;
    bool down_ = false;
};

}  // namespace rw::qt
