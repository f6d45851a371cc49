// The program's modules, and how one is found: beside the program in a build tree, else in the
// installed library folder relative to the program, so a moved tree still finds its own. Only
// these two full paths are tried, never the library search path or anything from the environment.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <memory>
#include <vector>

#ifndef RILLOWEN_MODULE_DIR
#define RILLOWEN_MODULE_DIR "../lib/rillowen"
#endif

namespace rw::qt {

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
