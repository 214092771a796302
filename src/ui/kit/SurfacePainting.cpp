#include "ui/kit/SurfacePainting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QCache>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include "ui/kit/Palette.h"

namespace vantora {
namespace {

// How far into a shape from each side its shadow differs from one row or column to the next:
// the corner's arc and as far as the blur reaches (three boxes of about blur / 2 each, rounded
// up to whole device pixels), with a pixel to spare.
double shadowCornerReach(double radius, double blur) {
    return radius + 2 * blur + 2;
}

// The shape whose blurred image a shadow is painted from: the shape itself when it is small, else
// one whose sides are cut by whole pixels to just over its corners' reach, so that the image's
// cost never grows with the shape. The middle row and column of its image are the straight
// stretches of the shadow, the same all along them.
QSizeF shadowSourceSize(QSizeF shape, double radius, double blur) {
    const double most = 2 * shadowCornerReach(radius, blur) + 1;
    const auto cut = [most](double side) { return side > most ? side - std::floor(side - most) : side; };
    return {cut(shape.width()), cut(shape.height())};
}

QPixmap shadowPixmap(QSizeF size, double radius, double blur, double dpr) {
    const QString key = QStringLiteral("%1x%2/%3/%4/%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(dpr);
    static QCache<QString, QPixmap> cache(64);
    if (QPixmap* hit = cache.object(key)) {
        return *hit;
    }
    const double margin = blur * 2;
    const QSize pixels((size + QSizeF(2 * margin, 2 * margin)).toSize() * dpr);
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dpr, dpr);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), size), radius, radius);
    }
    // A box of radius r three times has a standard deviation near r; blur is about 2 sigma.
    boxBlurAlpha(image, int(std::lround(blur / 2 * dpr)));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

} // namespace

void boxBlurAlpha(QImage& image, int radius) {
    if (radius < 1 || image.isNull()) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    // The pixels are reached through one pointer: asking the image for each line would check
    // its sharing on every step, and the blur of a window-sized shadow takes millions of steps.
    uchar* const bits = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    std::vector<int> line(std::size_t(std::max(width, height)));
    const int span = 2 * radius + 1;
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? height : width;
        const int inner = horizontal ? width : height;
        const qsizetype step = horizontal ? 4 : rowBytes;
        for (int o = 0; o < outer; ++o) {
            uchar* const first = bits + (horizontal ? o * rowBytes : qsizetype(o) * 4) + 3;
            for (int i = 0; i < inner; ++i) {
                line[std::size_t(i)] = first[i * step];
            }
            int sum = 0;
            for (int i = 0; i <= std::min(radius, inner - 1); ++i) {
                sum += line[std::size_t(i)];
            }
            for (int i = 0; i < inner; ++i) {
                first[i * step] = uchar(sum / span);
                const int leaving = i - radius;
                const int entering = i + radius + 1;
                sum -= (leaving >= 0) ? line[std::size_t(leaving)] : 0;
                sum += (entering < inner) ? line[std::size_t(entering)] : 0;
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
}

std::array<ShadowLayer, 2> cardShadow(bool dark, bool raised) {
    const double contact = dark ? 0 : 0.04;
    const double soft = dark ? 0 : 0.05;
    return {ShadowLayer{contact, 1, QPointF(0, 1)},
            ShadowLayer{soft, raised ? 12.0 : 10.0, QPointF(0, raised ? 8 : 6)}};
}

double cardLiftOffset(bool lifts, bool hovering) {
    return lifts && hovering ? -1.0 : 0.0;
}

GlassLook glassLook(bool dark, bool shadow) {
    const double shadowOpacity = shadow ? (dark ? 0.35 : 0.12) : 0.0;
    return {dark ? 0.18 : 0.7, dark ? 0.35 : 0.08, ShadowLayer{shadowOpacity, 15, QPointF(0, 10)}};
}

double hairlineThickness(double devicePixelRatio) {
    return 1.0 / std::max(1.0, std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0);
}

QRectF strokeInside(const QRectF& shape, double width) {
    const double half = width / 2;
    return shape.adjusted(half, half, -half, -half);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius,
                         const QColor& colour, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    const double inner = std::max(0.0, radius - width / 2);
    painter.drawRoundedRect(strokeInside(rect, width), inner, inner);
    painter.restore();
}

QSize shadowImageSize(const QSizeF& shape, double radius, const ShadowLayer& layer, double dpr) {
    return shadowPixmap(shadowSourceSize(shape, radius, layer.blur), radius, layer.blur, dpr).size();
}

void paintShadow(QPainter& painter, const QRectF& shape, double radius, const ShadowLayer& layer) {
    if (layer.opacity <= 0 || shape.isEmpty()) {
        return;
    }
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSizeF source = shadowSourceSize(shape.size(), radius, layer.blur);
    const QPixmap pixmap = shadowPixmap(source, radius, layer.blur, dpr);
    const double margin = layer.blur * 2;
    // The image is laid on whole device pixels, as a pixmap drawn whole would be, so that its
    // pieces meet without a seam.
    const QPointF corner = shape.topLeft() + layer.offset - QPointF(margin, margin);
    const QPointF origin(std::round(corner.x() * dpr) / dpr, std::round(corner.y() * dpr) / dpr);
    painter.save();
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (source == shape.size()) {
        painter.drawPixmap(origin, pixmap);
        painter.restore();
        return;
    }
    // Nine pieces: the corners and edges as they are, the middle row and column of device
    // pixels stretched over what the cut took out.
    const auto spans = [dpr](int pixels, double cut) {
        const int middle = pixels / 2;
        const double stretched = 1 + cut * dpr;
        // Each span: where it starts in the image, how many pixels it takes, and where it
        // starts and how far it reaches on the device, in device pixels.
        struct Span {
            double from, pixels, at, length;
        };
        return std::array<Span, 3>{Span{0, double(middle), 0, double(middle)},
                                   Span{double(middle), 1, double(middle), stretched},
                                   Span{double(middle + 1), double(pixels - middle - 1),
                                        middle + stretched, double(pixels - middle - 1)}};
    };
    const auto across = spans(pixmap.width(), shape.width() - source.width());
    const auto down = spans(pixmap.height(), shape.height() - source.height());
    for (const auto& row : down) {
        for (const auto& column : across) {
            if (row.pixels <= 0 || column.pixels <= 0) {
                continue;
            }
            const QRectF target(origin + QPointF(column.at, row.at) / dpr,
                                QSizeF(column.length, row.length) / dpr);
            painter.drawPixmap(target, pixmap, QRectF(column.from, row.from, column.pixels, row.pixels));
        }
    }
    painter.restore();
}

void paintGlass(QPainter& painter, const QRectF& shape, double radius, bool dark, bool shadow) {
    const GlassLook look = glassLook(dark, shadow);
    paintShadow(painter, shape, radius, look.shadow);
    fillRounded(painter, shape, radius, Palette::glassFill().resolve(dark));
    QLinearGradient rim(shape.topLeft(), QPointF(shape.left(), shape.center().y()));
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(look.rimTopOpacity)));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(strokeInside(shape, 1), radius - 0.5, radius - 0.5);
    painter.restore();
    strokeRoundedInside(painter, shape, radius, QColor::fromRgbF(0, 0, 0, float(look.edgeOpacity)),
                        0.5);
}

void paintFocusRing(QPainter& painter, const QRectF& box, double radius, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

namespace {

void paintCardNow(QPainter& painter, const QRectF& shape, double radius, bool dark, bool raised) {
    for (const ShadowLayer& layer : cardShadow(dark, raised)) {
        paintShadow(painter, shape, radius, layer);
    }
    fillRounded(painter, shape, radius, Palette::surface().resolve(dark));
    strokeRoundedInside(painter, shape, radius, Palette::stroke().resolve(dark), 0.5);
}

// The largest card surface, in device pixels, kept as one image; a larger card is painted
// piece by piece each time, so that no image grows with what a card holds.
constexpr double cardSurfaceMostPixels = 1200.0 * 1200.0;

// How far a card's shadows reach beyond its shape on any side, in whole logical pixels.
int cardSurfaceMargin(bool dark, bool raised) {
    double reach = 0;
    for (const ShadowLayer& layer : cardShadow(dark, raised)) {
        reach = std::max(reach, 2 * layer.blur + std::max(std::abs(layer.offset.x()),
                                                          std::abs(layer.offset.y())));
    }
    return int(std::ceil(reach)) + 1;
}

} // namespace

void paintCard(QPainter& painter, const QRectF& shape, double radius, bool dark, bool raised) {
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& transform = painter.transform();
    const int margin = cardSurfaceMargin(dark, raised);
    const QSizeF whole = shape.size() + QSizeF(2 * margin, 2 * margin);
    // Only a plain copy looks exactly as painting each part would: a scaled or rotated painter,
    // or one that is partly see-through, paints the parts themselves.
    if (shape.isEmpty() || transform.type() > QTransform::TxTranslate || painter.opacity() != 1 ||
        whole.width() * whole.height() * dpr * dpr > cardSurfaceMostPixels) {
        paintCardNow(painter, shape, radius, dark, raised);
        return;
    }
    // Every card of one size on one screen in one scheme looks the same, shadows, fill and
    // border: it is painted once, and each paint after it is a copy. Where the card falls
    // between device pixels is part of its look, so it is part of the key.
    const QPointF device = transform.map(shape.topLeft()) * dpr;
    const QPointF wholePixels(std::floor(device.x()), std::floor(device.y()));
    const QPointF fraction = (device - wholePixels) / dpr;
    const QString key = QStringLiteral("%1x%2+%3+%4/%5/%6/%7%8")
                            .arg(shape.width())
                            .arg(shape.height())
                            .arg(fraction.x())
                            .arg(fraction.y())
                            .arg(radius)
                            .arg(dpr)
                            .arg(dark ? 'd' : 'l')
                            .arg(raised ? 'r' : 'f');
    // A few screens of cards, by their bytes in KiB.
    static QCache<QString, QPixmap> cache(24 * 1024);
    QPixmap* surface = cache.object(key);
    if (!surface) {
        const QSize pixels(int(std::ceil(whole.width() * dpr)) + 1,
                           int(std::ceil(whole.height() * dpr)) + 1);
        auto made = std::make_unique<QPixmap>(pixels);
        made->setDevicePixelRatio(dpr);
        made->fill(Qt::transparent);
        {
            QPainter onto(made.get());
            paintCardNow(onto, QRectF(QPointF(margin, margin) + fraction, shape.size()), radius,
                         dark, raised);
        }
        surface = made.get();
        const int kibibytes = std::max(1, int(qint64(pixels.width()) * pixels.height() * 4 / 1024));
        if (!cache.insert(key, made.release(), kibibytes)) {
            // Larger than the whole cache: painted as it is, kept by nobody.
            paintCardNow(painter, shape, radius, dark, raised);
            return;
        }
    }
    const QPointF at = transform.inverted().map(wholePixels / dpr) - QPointF(margin, margin);
    painter.drawPixmap(at, *surface);
}

} // namespace vantora
