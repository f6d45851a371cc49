// Renders the program's icon theme files from the emblem code: PNGs at the usual sizes and a
// scalable SVG, laid out as share/icons/hicolor expects them.
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "art/emblem.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const rw::Surface emblem = rw::sprites::Emblem(size);
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        // The buffer holds straight (not premultiplied) alpha, which is what ARGB32 means.
        const QImage image(reinterpret_cast<const uchar*>(emblem.bits()), emblem.width(),
                           emblem.height(), emblem.width() * 4, QImage::Format_ARGB32);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/rillowen.png"), "PNG")) {
            std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    const QString scalable = out + QStringLiteral("/hicolor/scalable/apps");
    QFile svg(scalable + QStringLiteral("/rillowen.svg"));
    const std::string text = rw::sprites::EmblemSvg();
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        std::fprintf(stderr, "cannot write the scalable icon under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
