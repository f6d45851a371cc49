// The silent sound backend: only the device count is real.
#include "app/qt/audio_silent.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace rw::qt {

int SilentAudio::waveOutDeviceCount() {
    // Asked once at start-up, after the splash is on screen: the multimedia stack loads here.
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

}  // namespace rw::qt
