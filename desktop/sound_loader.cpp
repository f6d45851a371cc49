// Loading the sound module.
#include "desktop/sound_loader.h"

#include "audio/audio_module.h"

namespace rw::qt {

std::unique_ptr<AudioBackend> LoadAudioModule() {
    // The looked-up entry is cast to the maker's function type; a null lookup leaves `make` null.
    const auto make = reinterpret_cast<AudioModuleMaker>(
        ModuleEntry(QStringLiteral("rillowen-audio.so"), kAudioModuleMaker));
    // Without an entry this returns nullptr; otherwise the returned unique_ptr takes ownership of
    // the backend that `make()` builds.
    return make ? std::unique_ptr<AudioBackend>(make()) : nullptr;
}

}  // namespace rw::qt
