/*
 * Draws widgets into images in both appearances, saves them as files and measures how much was
 * drawn. saveShots calls renderWidget for each combination of palette and ratio; inkShare works on
 * a finished image alone.
 */
#include "support/ui/WidgetShots.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "ui/kit/ApplicationPalette.h"

namespace vantora::test {

QPalette lightPalette() {
    return applicationPalette(false);
}

QPalette darkPalette() {
    return applicationPalette(true);
}

// The widget keeps the palette, background filling and size it is given here.
QImage renderWidget(QWidget& widget, bool dark, double dpr) {
    widget.setPalette(dark ? darkPalette() : lightPalette());
    widget.setAutoFillBackground(true);
    widget.ensurePolished();
    // Layouts deep in the tree settle through posted requests, each of which may post the next:
    // a picture taken before they have run shows a page half laid out.
    for (int pass = 0; pass < 8; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (widget.layout()) {
        widget.layout()->activate();
    }
    // A size with either side zero counts as empty. Without a usable hint the widget becomes 40 by
    // 20.
    if (widget.size().isEmpty()) {
        widget.resize(widget.sizeHint().expandedTo(QSize(40, 20)));
    }
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    // At ratio 2 a 100 by 50 widget fills 200 by 100 pixels, still painted in its own coordinates.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

void saveShots(QWidget& widget, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
    QDir().mkpath(folder);
    for (bool dark : {false, true}) {
        for (int dpr : {1, 2}) {
            const QString file = QStringLiteral("%1/%2-%3@%4x.png")
                                     .arg(folder, name, dark ? QStringLiteral("dark")
                                                             : QStringLiteral("light"))
                                     .arg(dpr);
            renderWidget(widget, dark, dpr).save(file);
        }
    }
    // The last picture was dark, so the widget would otherwise stay dark.
    widget.setPalette(lightPalette());
}

// 25 differing pixels in a 10 by 10 image give 0.25; a null image gives 0, with no division by its
// zero area.
double inkShare(const QImage& image) {
    if (image.isNull()) {
        return 0;
    }
    const QRgb background = image.pixel(0, 0);
    qint64 differing = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            differing += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return double(differing) / (double(image.width()) * image.height());
}

} // namespace vantora::test
