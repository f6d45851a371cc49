// Loading the sound module.
#include "desktop/audio_module.h"

#include "audio/module_entry.h"

namespace rw::qt {

std::unique_ptr<AudioBackend> LoadAudioModule() {
    const auto make = reinterpret_cast<AudioModuleMaker>(
        ModuleEntry(QStringLiteral("rillowen-audio.so"), kAudioModuleMaker));
    // When the module's maker cannot be found the program gets nullptr instead of a backend; any
    // backend made is owned by the caller.
    return make ? std::unique_ptr<AudioBackend>(make()) : nullptr;
}

}  // namespace rw::qt
