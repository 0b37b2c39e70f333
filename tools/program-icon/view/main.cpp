// Writes the program icon at one size as a PNG file, for the icon theme:
//     program-icon SIZE OUT.png
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "simulator/view/FaceArtwork.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "usage: program-icon SIZE OUT.png\n");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(out).path());
    if (!zemlix::DrawProgramIcon(size).save(out, "PNG")) {
        std::fprintf(stderr, "program-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
