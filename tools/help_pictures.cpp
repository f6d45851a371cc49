// Writes the help pages' pictures as PNG files into the folder given on the command line.
#include <QImage>
#include <QString>
#include <cstdio>

#include "media/help_pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        // The program exits with 2 on wrong usage, 1 on a failed write and 0 on success.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const rw::HelpPicture& p : rw::HelpPictures()) {
        const rw::Surface& s = p.picture;
        // The QImage wraps the Surface's pixels at 4 bytes each with rows width*4 bytes apart, and
        // copy() gives it pixels of its own before saving.
        const QImage wrapped(reinterpret_cast<const uchar*>(s.bits()), s.width(), s.height(),
                             s.width() * 4, QImage::Format_ARGB32);
        const QString path = folder + QLatin1Char('/') + QString::fromStdString(p.file);
        if (!wrapped.copy().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
