// The sound module's one entry: the real backend, made when the game first needs sound.
#include <QtGlobal>

#include "audio/audio_module.h"
#include "audio/audio_real.h"

extern "C" Q_DECL_EXPORT rw::qt::AudioBackend* rillowen_make_audio() {
    return new rw::qt::RealAudio();
}
