// Finding and loading the sound module.
#include "app/qt/audio_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace rw::qt {

QStringList ModuleFolders() {
    const QString here = QCoreApplication::applicationDirPath();
    return {here, QDir::cleanPath(here + QStringLiteral("/" RILLOWEN_MODULE_DIR))};
}

std::unique_ptr<AudioBackend> LoadAudioModule() {
    for (const QString& folder : ModuleFolders()) {
        const QString path = folder + QStringLiteral("/rillowen-audio.so");
        if (!QFileInfo(path).isFile()) continue;
        // Kept loaded for the rest of the run: the backend's code lives in it.
        static QLibrary module;
        module.setFileName(path);
        const auto make = reinterpret_cast<AudioModuleMaker>(module.resolve(kAudioModuleMaker));
        if (!make) return nullptr;
        return std::unique_ptr<AudioBackend>(make());
    }
    return nullptr;
}

}  // namespace rw::qt
