/*
 * Draws widgets into images without showing them, in the light or dark palette. saveSnapshots()
 * sets each look and then renders it at both ratios, since renderWidget() takes its background
 * from the palette the widget has at that moment.
 */
#include "KitSnapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include "ui/kit/Palette.h"

namespace vantora::test {

void applyAppearance(QWidget& widget, bool dark) {
    QPalette palette = widget.palette();
    const QColor window = Palette::canvas().resolve(dark);
    const QColor text = Palette::textPrimary().resolve(dark);
    const QColor base = Palette::surface().resolve(dark);
    // A widget that is never shown is not in the active window, so the colours are set for each
    // group.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, base);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    widget.setPalette(palette);
}

QImage renderWidget(QWidget& widget, qreal dpr) {
    widget.ensurePolished();
    // A size set by the caller is kept; otherwise the widget takes its preferred one.
    if (widget.size().isEmpty() || !widget.testAttribute(Qt::WA_Resized)) {
        widget.adjustSize();
    }
    QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // The render call below leaves out the window background, so it is filled in here.
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void saveSnapshots(QWidget& widget, const QString& name) {
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/kit-snapshots"));
    dir.mkpath(QStringLiteral("."));
    for (const bool dark : {false, true}) {
        applyAppearance(widget, dark);
        for (const int dpr : {1, 2}) {
            renderWidget(widget, dpr).save(dir.filePath(
                QStringLiteral("%1-%2@%3x.png").arg(name, dark ? "dark" : "light").arg(dpr)));
        }
    }
    // The widget is left in the light look, not in the palette it came with.
    applyAppearance(widget, false);
}

QColor pixelAt(const QImage& image, QPointF logical) {
    // At ratio 2 the logical point (10, 5) is device pixel (20, 10).
    const QPointF device = logical * image.devicePixelRatio();
    return image.pixelColor(static_cast<int>(device.x()), static_cast<int>(device.y()));
}

} // namespace vantora::test
