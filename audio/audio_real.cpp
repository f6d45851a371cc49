// The sound backend of the desktop program.
#include "audio/audio_real.h"

namespace rw::qt {

RealAudio::RealAudio() = default;

RealAudio::~RealAudio() {
    shutdown();
}

int RealAudio::waveOutDeviceCount() {
    // Asked on the connection the effects then play on, so the first effect needs no handshake.
    const int count = DeviceCount(effects());
    if (count == 0) {
        // No output at all: the game runs silent, and no synthesiser or stream is ever made.
        down_ = true;
        effects_->shutdown();
    }
    return count;
}

EffectPlayer& RealAudio::effects() {
    if (!effects_) effects_ = std::make_unique<EffectPlayer>();
    return *effects_;
}

Sequencer& RealAudio::sequencer() {
    if (!sequencer_) sequencer_ = std::make_unique<Sequencer>();
    return *sequencer_;
}

void RealAudio::playWave(const std::string& path, int) {
    // Always asynchronous and never a default sound: the only way the game plays a wave.
    if (down_) return;
    effects().play(path);
}

void RealAudio::sequencerCommand(MusicCommand command, const std::string& fileName,
                                 std::int32_t from) {
    if (down_) return;
    sequencer().command(command, fileName, from);
}

std::int32_t RealAudio::sequencerPosition() {
    return sequencer_ ? sequencer_->position() : 0;
}

void RealAudio::shutdown() {
    // Music first (its stream thread is joined), then the effect stream; after this the
    // backend stays silent, whatever the game still asks of it on its way out.
    down_ = true;
    if (sequencer_) sequencer_->shutdown();
    sequencer_.reset();
    if (effects_) effects_->shutdown();
    effects_.reset();
}

}  // namespace rw::qt
