#pragma once
// Screenshots of the views, kept under build/screenshots as CI artifacts so a
// reviewer can look at the artwork and the display.
#include <QDir>
#include <QImage>
#include <QString>

namespace zemlix {

inline bool SaveScreenshot(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(ZEMLIX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return image.save(dir + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace zemlix
