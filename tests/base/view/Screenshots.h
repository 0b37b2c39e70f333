#pragma once
// Screenshots of the views, kept under build/screenshots as CI artifacts so a
// reviewer can look at the artwork and the display.
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace zemlix {

// The widget drawn at `scale` device pixels per pixel, on white.
inline QImage Render(QWidget* widget, qreal scale) {
    QImage image(widget->size() * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

inline bool SaveScreenshot(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(ZEMLIX_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return image.save(dir + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace zemlix
