/*
 * Draws one screenshot as a clickable tile and loads its picture through the saver's fetchImage.
 * The constructor starts the load, which later fills in either the image or the failed mark, and
 * sizeHint follows from whichever state the tile is in. Selection changes run a short animation
 * whose progress, read through pickedShare, drives the border, badge and checkmark in paintEvent.
 * Everything happens on the widget itself, so the load has to allow for a tile deleted while it
 * waits.
 */
#include "ui/competitors/ScreenshotTile.h"

#include <cmath>
#include <utility>

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

#include "ui/competitors/ScreenshotSaver.h"
#include "ui/competitors/ScreenshotTileAccessible.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/DynamicColor.h"
#include "ui/kit/Hue.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

namespace {

// Blends two colours channel by channel, alpha included: a share of 0 gives from, 1 gives to. A
// channel going from 0.2 to 0.6 at a share of 0.25 comes out at 0.3.
QColor screenshotTileMix(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * float(share); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

} // namespace

ScreenshotTile::ScreenshotTile(ScreenshotSaver& images, QString address,
                               std::optional<QUrl> display, int height, double aspect,
                               double radius, QWidget* parent)
    : QAbstractButton(parent)
    , m_address(std::move(address))
    , m_display(std::move(display))
    , m_height(height)
    , m_aspect(aspect)
    , m_radius(radius)
    , m_spinner(new MiniSpinner(16, this)) {
    // Before anything the tile does is told to assistive technology, which keeps the first
    // description it gets of a widget.
    ScreenshotTileAccessible::install();
    setAccessibleName(QStringLiteral("Screenshot"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pick.setDuration(120);
    m_pick.setEasingCurve(QEasingCurve::OutQuad);
    // Both ends start at 0 so that pickedShare, which reads the end value of an animation at rest,
    // answers unpicked before the first selection.
    m_pick.setStartValue(0.0);
    m_pick.setEndValue(0.0);
    connect(&m_pick, &QVariantAnimation::valueChanged, this, [this] { update(); });
    if (m_display) {
        load(this, &images, *m_display);
    } else {
        // With no address to load the tile is finished at once: it shows the failed mark and emits
        // no settled signal, since nothing could be connected to it yet.
        m_failed = true;
        setAccessibleDescription(QStringLiteral("Not loaded"));
        m_spinner->hide();
    }
    placeSpinner();
}

// Static, with a guarded pointer, because the tile can be deleted while the download is awaited; a
// member coroutine would then resume on a dead object. The saver is used before the wait and not
// after it.
QCoro::Task<void> ScreenshotTile::load(QPointer<ScreenshotTile> tile, ScreenshotSaver* images,
                                       QUrl url) {
    auto fetching = images->fetchImage(url);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!tile) {
        co_return;
    }
    // Missing bytes and bytes that do not decode both end as a null image, so one check covers the
    // two failures.
    const QImage image = bytes ? ArtworkView::decode(*bytes) : QImage();
    if (image.isNull()) {
        tile->m_failed = true;
        tile->setAccessibleDescription(QStringLiteral("Not loaded"));
    } else {
        tile->m_image = image;
    }
    tile->m_spinner->hide();
    // The width may change here, as sizeHint switches from the placeholder's aspect to the image's
    // own.
    tile->updateGeometry();
    tile->update();
    emit tile->settled();
}

void ScreenshotTile::setSelection(bool selecting, bool selected) {
    if (m_selecting == selecting && m_selected == selected) {
        return;
    }
    // The picked look needs both flags, so leaving selection mode eases it out even if the tile is
    // still marked selected.
    const bool wasPicked = m_selecting && m_selected;
    m_selecting = selecting;
    m_selected = selected;
    const bool picked = m_selecting && m_selected;
    if (picked != wasPicked) {
        // From wherever the last change had come to, so a quick change back never jumps.
        const double from = pickedShare();
        // The share has to be read before this stop: once stopped, pickedShare answers with the
        // end value and not the point reached.
        m_pick.stop();
        m_pick.setStartValue(from);
        m_pick.setEndValue(picked ? 1.0 : 0.0);
        m_pick.start();
    }
    QAccessible::State state;
    // In a state change event the set bits name the states that changed, not their new values;
    // those are asked of the accessible object.
    state.checked = true;
    state.checkable = true;
    QAccessibleStateChangeEvent checked(this, state);
    QAccessible::updateAccessibility(&checked);
    update();
}

double ScreenshotTile::pickedShare() const {
    return m_pick.state() == QAbstractAnimation::Running ? m_pick.currentValue().toDouble()
                                                          : m_pick.endValue().toDouble();
}

void ScreenshotTile::setTileHeight(int height) {
    if (m_height != height) {
        m_height = height;
        updateGeometry();
        update();
    }
}

QSize ScreenshotTile::sizeHint() const {
    // At a height of 600 an aspect of 0.46 asks for 276 pixels of width; a loaded image of 1290 by
    // 2796 asks for 277.
    const double aspect = m_image.isNull() || m_image.height() == 0
                              ? m_aspect
                              : double(m_image.width()) / double(m_image.height());
    return {qMax(1, int(std::round(m_height * aspect))), m_height};
}

void ScreenshotTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

void ScreenshotTile::placeSpinner() {
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                                 size));
}

void ScreenshotTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = isDarkPalette(palette());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.save();
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        painter.fillPath(shape, Palette::placeholder().resolve(dark));
        if (m_failed) {
            // A bare placeholder reads as one still loading; the mark says nothing will come.
            const QRectF mark(QPointF(width() / 2.0 - 12, height() / 2.0 - 12), QSizeF(24, 24));
            SymbolProvider::paint(painter, mark, QStringLiteral("exclamationmark.triangle"),
                                  Palette::textTertiary().resolve(dark));
        }
    } else {
        painter.drawImage(QRectF(rect()), m_image);
    }
    // Lifts the rounded clip, which would otherwise cut into the antialiased border drawn next.
    painter.restore();
    const double picked = pickedShare();
    const QColor accent = hueSolid(Hue::accent).resolve(dark);
    // The border grows from 0.5 to 4 pixels, 2.25 at half way. Insetting it by half its width
    // keeps the whole stroke inside the widget.
    const double line = 0.5 + (4.0 - 0.5) * picked;
    painter.setPen(QPen(screenshotTileMix(Palette::separator().resolve(dark), accent, picked), line));
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2),
                            m_radius, m_radius);
    if (m_selecting) {
        const QRectF badge(width() - 14 - 28, 14, 28, 28);
        paintShadow(painter, badge, 14, ShadowLayer{0.25, 3, QPointF(0, 1)});
        painter.setPen(QPen(Palette::onSolid().resolve(dark), 2));
        painter.setBrush(screenshotTileMix(Palette::scrim().resolve(dark), accent, picked));
        painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
        if (picked > 0) {
            painter.save();
            painter.setOpacity(picked);
            SymbolProvider::paint(painter, badge.adjusted(7, 7, -7, -7), QStringLiteral("checkmark"),
                                  Qt::white);
            painter.restore();
        }
    }
}

} // namespace vantora
