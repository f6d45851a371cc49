// The sound module's seam, the one header of audio/ the desktop program includes: the backend it
// talks to (wave effects, the MIDI sequencer, the device count), the name the module exports its
// maker under, and how the program's modules are found.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#ifndef RILLOWEN_MODULE_DIR
#define RILLOWEN_MODULE_DIR "../lib/rillowen"
#endif

namespace rw::qt {

// The music device's commands: the game's own set (MMCommand), of which the sound module, seeing
// nothing of the game's folders, keeps this copy; the desktop binding maps one onto the other.
// They cross into the module as one byte of fixed value.
enum class MusicCommand : std::uint8_t { Open = 0, Play = 1, Stop = 2, Close = 3 };

// QtServices forwards every sound call here, so a real player can replace the silent one
// without touching the rest of the binding.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int waveOutDeviceCount() = 0;
    virtual void playWave(const std::string& path, int flags) = 0;
    virtual void sequencerCommand(MusicCommand command, const std::string& fileName,
                                  std::int32_t from) = 0;
    virtual std::int32_t sequencerPosition() = 0;
    // Ends every sound and lets the audio streams go; later calls stay silent.
    virtual void shutdown() {}
};

// The name the module's maker is exported under; it returns a backend the caller owns.
inline constexpr char kAudioModuleMaker[] = "rillowen_make_audio";
using AudioModuleMaker = AudioBackend* (*)();

// The program's modules are found beside the program in a build tree, else in the installed
// library folder relative to the program, so a moved tree still finds its own. Only these two
// full paths are tried, never the library search path or anything from the environment.
// The entry point `entry` of the module named `file`; null when there is no usable module. A
// module found stays loaded for the rest of the run: the code of what it makes lives in it.
inline QFunctionPointer ModuleEntry(const QString& file, const char* entry) {
    static std::vector<std::unique_ptr<QLibrary>> loaded;  // kept where a leak checker sees them
    const QString program =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path();
    const QString folders[] = {program,
                               QDir::cleanPath(program + QStringLiteral("/" RILLOWEN_MODULE_DIR))};
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile()) continue;
        auto module = std::make_unique<QLibrary>(path);
        if (const QFunctionPointer found = module->resolve(entry)) {
            loaded.push_back(std::move(module));
            return found;
        }
        // A broken module: the next place is tried.
    }
    return nullptr;
}

}  // namespace rw::qt
