#include "ui/kit/SurfacePainting.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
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

// A shape as the small image it is drawn from holds it, in logical pixels, and how many device
// pixels that image's middle row and column are stretched by to make the whole shape. A side
// longer than `most` is cut by whole device pixels to just over it, so that the image's cost
// never grows with the shape; the image's middle row and column are then straight stretches,
// the same all along them.
struct KeptShape {
    QSizeF kept;
    QSizeF stretch;
};
KeptShape keptShape(QSizeF shape, double most, double dpr) {
    const auto cut = [most, dpr](double side) {
        const double stretch = side > most ? std::floor((side - most) * dpr) : 0;
        return std::pair{side - stretch / dpr, stretch};
    };
    const auto [width, across] = cut(shape.width());
    const auto [height, down] = cut(shape.height());
    return {QSizeF(width, height), QSizeF(across, down)};
}

// The shape whose blurred image a shadow is painted from: the shape itself when it is small,
// else one cut to just over its corners' reach.
KeptShape shadowSource(QSizeF shape, double radius, double blur, double dpr) {
    return keptShape(shape, 2 * shadowCornerReach(radius, blur) + 1, dpr);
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

// Draws an image with its top left at `origin` (on whole device pixels) in nine pieces: the
// corners and edges as they are, the middle row and column of device pixels stretched by
// `stretch` device pixels more. With no stretch it is the image drawn whole. The middle piece,
// when `middle` is given, is filled with that colour rather than stretched from one pixel.
void drawStretched(QPainter& painter, QPointF origin, const QPixmap& pixmap, double dpr,
                   QSizeF stretch, const std::optional<QColor>& middle = std::nullopt) {
    if (stretch.isNull()) {
        painter.drawPixmap(origin, pixmap);
        return;
    }
    // Each span: where it starts in the image, how many pixels it takes, and where it starts and
    // how far it reaches on the device, in device pixels.
    struct Span {
        double from, pixels, at, length;
    };
    const auto spans = [](int pixels, double added) {
        const int centre = pixels / 2;
        const double stretched = 1 + added;
        return std::array<Span, 3>{Span{0, double(centre), 0, double(centre)},
                                   Span{double(centre), 1, double(centre), stretched},
                                   Span{double(centre + 1), double(pixels - centre - 1),
                                        centre + stretched, double(pixels - centre - 1)}};
    };
    const auto across = spans(pixmap.width(), stretch.width());
    const auto down = spans(pixmap.height(), stretch.height());
    for (std::size_t row = 0; row < down.size(); ++row) {
        for (std::size_t column = 0; column < across.size(); ++column) {
            const Span& y = down[row];
            const Span& x = across[column];
            if (y.pixels <= 0 || x.pixels <= 0) {
                continue;
            }
            const QRectF target(origin + QPointF(x.at, y.at) / dpr, QSizeF(x.length, y.length) / dpr);
            if (middle && row == 1 && column == 1) {
                painter.fillRect(target, *middle);
            } else {
                painter.drawPixmap(target, pixmap, QRectF(x.from, y.from, x.pixels, y.pixels));
            }
        }
    }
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
    return shadowPixmap(shadowSource(shape, radius, layer.blur, dpr).kept, radius, layer.blur, dpr)
        .size();
}

void paintShadow(QPainter& painter, const QRectF& shape, double radius, const ShadowLayer& layer) {
    if (layer.opacity <= 0 || shape.isEmpty()) {
        return;
    }
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const KeptShape source = shadowSource(shape.size(), radius, layer.blur, dpr);
    const QPixmap pixmap = shadowPixmap(source.kept, radius, layer.blur, dpr);
    const double margin = layer.blur * 2;
    // The image is laid on whole device pixels, as a pixmap drawn whole would be, so that its
    // pieces meet without a seam.
    const QPointF corner = shape.topLeft() + layer.offset - QPointF(margin, margin);
    const QPointF origin(std::round(corner.x() * dpr) / dpr, std::round(corner.y() * dpr) / dpr);
    painter.save();
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawStretched(painter, origin, pixmap, dpr, source.stretch);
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

// How far a card's shadows reach beyond its shape on any side, in whole logical pixels.
int cardSurfaceMargin(bool dark, bool raised) {
    double reach = 0;
    for (const ShadowLayer& layer : cardShadow(dark, raised)) {
        reach = std::max(reach, 2 * layer.blur + std::max(std::abs(layer.offset.x()),
                                                          std::abs(layer.offset.y())));
    }
    return int(std::ceil(reach)) + 1;
}

// The card a card's surface image holds: cut to just over what its corners and shadows reach.
KeptShape cardSource(QSizeF shape, double radius, int margin, double dpr) {
    return keptShape(shape, 2 * (radius + margin + 2) + 1, dpr);
}

struct CardSurface {
    QPixmap pixmap;
    QColor middle;
};

QSize cardSurfacePixels(QSizeF kept, int margin, double dpr) {
    return {int(std::ceil((kept.width() + 2 * margin) * dpr)) + 1,
            int(std::ceil((kept.height() + 2 * margin) * dpr)) + 1};
}

} // namespace

QSize cardSurfaceSize(const QSizeF& shape, double radius, bool dark, bool raised, double dpr) {
    const int margin = cardSurfaceMargin(dark, raised);
    return cardSurfacePixels(cardSource(shape, radius, margin, dpr).kept, margin, dpr);
}

void paintCard(QPainter& painter, const QRectF& shape, double radius, bool dark, bool raised) {
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& transform = painter.transform();
    // Only a plain copy looks exactly as painting each part would: a scaled or rotated painter,
    // or one that is partly see-through, paints the parts themselves.
    if (shape.isEmpty() || transform.type() > QTransform::TxTranslate || painter.opacity() != 1) {
        paintCardNow(painter, shape, radius, dark, raised);
        return;
    }
    const int margin = cardSurfaceMargin(dark, raised);
    const KeptShape source = cardSource(shape.size(), radius, margin, dpr);
    const QSizeF& kept = source.kept;
    // Every card on one screen in one scheme looks the same, shadows, fill and border, but for
    // its size: a small card of its size is painted once, and every card is drawn from it in
    // nine pieces, its straight middle stretched. Where the card falls between device pixels is
    // part of its look, so it is part of the key.
    const QPointF device = transform.map(shape.topLeft()) * dpr;
    const QPointF wholePixels(std::floor(device.x()), std::floor(device.y()));
    const QPointF fraction = (device - wholePixels) / dpr;
    const QString key = QStringLiteral("%1x%2+%3+%4/%5/%6/%7%8")
                            .arg(kept.width())
                            .arg(kept.height())
                            .arg(fraction.x())
                            .arg(fraction.y())
                            .arg(radius)
                            .arg(dpr)
                            .arg(dark ? 'd' : 'l')
                            .arg(raised ? 'r' : 'f');
    // A few screens of small cards, by their bytes in KiB.
    static QCache<QString, CardSurface> cache(8 * 1024);
    CardSurface* surface = cache.object(key);
    if (!surface) {
        const QSize pixels = cardSurfacePixels(kept, margin, dpr);
        auto made = std::make_unique<CardSurface>();
        made->pixmap = QPixmap(pixels);
        made->pixmap.setDevicePixelRatio(dpr);
        made->pixmap.fill(Qt::transparent);
        {
            QPainter onto(&made->pixmap);
            paintCardNow(onto, QRectF(QPointF(margin, margin) + fraction, kept), radius, dark,
                         raised);
        }
        // The middle of a card is one colour; it is filled, not stretched from a pixel.
        made->middle = made->pixmap.toImage().pixelColor(pixels.width() / 2, pixels.height() / 2);
        surface = made.get();
        const int kibibytes = std::max(1, int(qint64(pixels.width()) * pixels.height() * 4 / 1024));
        if (!cache.insert(key, made.release(), kibibytes)) {
            // Larger than the whole cache: painted as it is, kept by nobody.
            paintCardNow(painter, shape, radius, dark, raised);
            return;
        }
    }
    const QPointF at = transform.inverted().map(wholePixels / dpr) - QPointF(margin, margin);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawStretched(painter, at, surface->pixmap, dpr, source.stretch, surface->middle);
    painter.restore();
}

} // namespace vantora
