// The silent sound backend: only the device count is real.
#include "audio/audio_silent.h"

#include "audio/audio_effects.h"

namespace rw::qt {

int SilentAudio::waveOutDeviceCount() {
    // Asked once at start-up, after the splash is on screen; the connection is let go after.
    return SoundOutputCount();
}

}  // namespace rw::qt
