/*
 * Adjusts Fusion through a proxy style and passes on to QProxyStyle what it does not handle
 * itself. Its measures and its drawing depend on each other: sizeFromContents() reserves the room
 * into which subElementRect() shifts a check box and drawControl() paints it, and subControlRect()
 * places the scroll bar thumb both for drawComplexControl() and for Qt's hit testing. A change to
 * one of them needs the matching change in the others. polish() also installs the style as an
 * event filter on push and tool buttons, so that eventFilter() can handle their Return key.
 */
#include "ui/kit/KitStyle.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCache>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/ReturnPress.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {

// QProxyStyle takes ownership of the style it is given, so nothing here has to delete the Fusion
// object.
KitStyle::KitStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                             const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        // Qt may ask for an icon without naming a widget; the application's palette then supplies
        // the colour.
        const QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
        return SymbolProvider::icon(QStringLiteral("chevron.right"),
                                    Palette::textSecondary().resolve(palette));
    }
    if (icon == SP_LineEditClearButton) {
        // The kit's own symbol, in the scheme's colour, never the theme's: a look through the
        // icon theme's index files, at the first search field a window builds, holds that
        // window back, and Fusion's fixed grey is faint on dark.
        const QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
        return SymbolProvider::drawnIcon(QStringLiteral("xmark.circle.fill"),
                                         Palette::textTertiary().resolve(palette));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarExtent;
    // subControlRect() reads this back as the shortest thumb, however long the page is.
    case PM_ScrollBarSliderMin:
        return 32;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return checkBoxSide;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    if (hint == SH_ScrollBar_Transient) {
        // Always drawn: a bar that appears only on hover hides how long a page is.
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                               SubControl sub, const QWidget* widget) const {
    // The cast gives null for a missing option as well as for one of another type, so the test
    // below covers both.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
    // No arrow buttons: the groove is the whole bar and the thumb moves along all of it.
    const QRect whole = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    const int range = bar->maximum - bar->minimum;
    int thumb = length;
    if (range > 0) {
        // The thumb takes the same share of the bar as the visible page takes of the whole: a bar
        // of 200 with range 300 and page step 100 gives 200 * 100 / 400 = 50. The product is made
        // in 64 bits because a long bar and a large page step could overflow an int.
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
        // A very long page would leave a thumb too small to grab, so it is raised to the minimum.
        // On a bar shorter than that minimum the lower bound drops to the bar's length, since
        // std::clamp needs its lower bound to be no greater than its upper one.
        thumb = std::clamp(thumb, std::min(length, pixelMetric(PM_ScrollBarSliderMin, option,
                                                               widget)),
                           length);
    }
    // The thumb can travel only the part of the bar it does not cover: with a bar of 200 and a
    // thumb of 50, position 150 in a range of 0 to 300 starts at 75. Using sliderPosition keeps
    // the thumb under the pointer during a drag even when tracking is off and the value lags
    // behind.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - thumb, bar->upsideDown);
    const QRect slider = horizontal ? QRect(whole.x() + start, whole.y(), thumb, whole.height())
                                    : QRect(whole.x(), whole.y() + start, whole.width(), thumb);
    switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
        // An empty rectangle contains no point, so hit testing cannot land on an arrow button.
        return {};
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(whole.x(), whole.y(), start, whole.height())
                          : QRect(whole.x(), whole.y(), whole.width(), start);
    // QRect::right() is the last pixel inside, so the page area starts one past it. A thumb of 50
    // starting at 75 in a bar of 200 ends at 124, which leaves 125 to 199, or 199 - 124 = 75
    // pixels.
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(),
                                  whole.height())
                          : QRect(whole.x(), slider.bottom() + 1, whole.width(),
                                  whole.bottom() - slider.bottom());
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QRect KitStyle::subElementRect(SubElement element, const QStyleOption* option,
                               const QWidget* widget) const {
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (option == nullptr) {
        return rect;
    }
    // Mirrored into left-to-right coordinates first, so that a shift to the right means away from
    // the leading edge in both layout directions. visualRect() undoes itself when applied twice,
    // and the last line uses that to turn the result back.
    QRect logical = visualRect(option->direction, option->rect, rect);
    if (element == SE_CheckBoxIndicator) {
        logical.translate(checkBoxRingRoom, 0);
    } else if (element == SE_CheckBoxContents) {
        // Only the leading edge moves, by as much as the box did: the gap between box and title
        // stays the same and the title's far edge stays inside the widget.
        logical.adjust(checkBoxRingRoom, 0, 0, 0);
    } else {
        return rect;
    }
    return visualRect(option->direction, option->rect, logical);
}

void KitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    if (element == CE_TabBarTab && option != nullptr && (option->state & State_HasFocus) != 0) {
        // The current tab of a focused tab bar carries the focus ring.
        QProxyStyle::drawControl(element, option, painter, widget);
        QStyleOptionFocusRect ring;
        // Copies the members that all style options share, among them the rectangle and palette
        // from which drawPrimitive() draws the focus frame.
        ring.QStyleOption::operator=(*option);
        drawPrimitive(PE_FrameFocusRect, &ring, painter, widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_CheckBox || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The box where this style puts it, with its ring round it as the sign of focus; the title
    // beside it takes no second frame.
    QStyleOptionButton part = *button;
    // Both rectangles are worked out from the untouched button option. Taking the second from
    // part, whose rectangle is by then the box alone, would place the title inside the box.
    part.rect = subElementRect(SE_CheckBoxIndicator, button, widget);
    drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
    part.rect = subElementRect(SE_CheckBoxContents, button, widget);
    QProxyStyle::drawControl(CE_CheckBoxLabel, &part, painter, widget);
}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    QSize whole = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_CheckBox) {
        // The width grows once, for the shift on the leading side in subElementRect(); the height
        // needs the ring's room both above and below the box.
        whole.rwidth() += checkBoxRingRoom;
        whole.setHeight(std::max(whole.height(), checkBoxSide + 2 * checkBoxRingRoom));
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item != nullptr &&
        item->menuItemType == QStyleOptionMenuItem::Separator && !item->text.isEmpty()) {
        // A menu's section title is a line of text with room round it, not squeezed to its
        // letters' height against the menu's edge or the item above.
        whole.rheight() += 2 * menuSectionRoom;
    }
    return whole;
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The page shows through the groove, whatever surface it is; only the thumb is drawn, in
    // the secondary text colour made faint, stronger while pressed or under the pointer.
    if (bar->maximum <= bar->minimum) {
        // With no range subControlRect() gives a thumb as long as the bar, which would show as a
        // solid strip beside a page that cannot scroll.
        return;
    }
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // Slimmer only to the eye: the pointer still catches the full slider rectangle, 2 pixels
    // further out on each side.
    const QRect thumb = slider.adjusted(2, 2, -2, -2);
    if (thumb.isEmpty()) {
        return;
    }
    QColor colour = Palette::textSecondary().resolve(bar->palette);
    // The state flags speak for the whole bar, so the active part must be the slider too;
    // otherwise the thumb would light up with the pointer over the empty groove.
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) != 0 &&
                        (bar->state & (State_MouseOver | State_Sunken)) != 0;
    colour.setAlphaF(active ? 0.7 : 0.45);
    // A thumb keeps its length while its page scrolls, and every scroll repaints it: its picture
    // is kept, and drawn a band at a time, since filling a tall shape or copying a tall picture
    // split the fill across Qt's thread pool and waited for the pool's threads each time.
    static QCache<QString, QImage> thumbs(16);
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The key holds everything the picture is drawn from: size, colour with its alpha, and pixel
    // ratio. A new input to the drawing has to join it, or a kept picture with the old look would
    // be shown.
    const QString key = QStringLiteral("%1 %2 %3 %4")
                            .arg(thumb.width())
                            .arg(thumb.height())
                            .arg(colour.rgba())
                            .arg(ratio);
    const QImage* picture = thumbs.object(key);
    if (picture == nullptr) {
        // Rounded up so that a fractional ratio does not cut off the last row or column: a thumb 7
        // wide at ratio 1.5 needs 10.5 pixels and gets 11.
        auto* made = new QImage(QSize(int(std::ceil(thumb.width() * ratio)),
                                      int(std::ceil(thumb.height() * ratio))),
                                QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        QPainter shape(made);
        shape.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(0, 0, thumb.width(), thumb.height());
        const qreal radius = std::min(whole.width(), whole.height()) / 2;
        shape.setPen(Qt::NoPen);
        shape.setBrush(colour);
        shape.drawRoundedRect(whole, radius, radius);
        // Painting has to finish before the image is handed to the cache and read by another
        // painter.
        shape.end();
        // The cache owns the image from here on. Each one costs 1 against a limit of 16, so the
        // new image is accepted and the pointer stays valid for the drawing below, while the least
        // recently used one makes way when the cache is full.
        thumbs.insert(key, made);
        picture = made;
    }
    KitPaint::drawImageInBands(*painter, QPointF(thumb.topLeft()), *picture);
}

void KitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                             QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        // The stock controls (tab bars, tool buttons) show focus as the kit's controls do.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Palette::focusIndicator().resolve(option->palette), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
        return;
    }
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QPalette& palette = option->palette;
    const bool on = (option->state & State_On) != 0;
    const bool partly = (option->state & State_NoChange) != 0;
    const bool enabled = (option->state & State_Enabled) != 0;
    // A smaller rectangle shrinks the box to its shorter side, so it stays square, and the next
    // lines centre it.
    const int side = std::min({checkBoxSide, option->rect.width(), option->rect.height()});
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The state flag alone is not enough: the widget must hold the focus itself, and a box drawn
    // without a widget gets no ring.
    if ((option->state & State_HasFocus) != 0 && widget != nullptr && widget->hasFocus()) {
        painter->setPen(QPen(Palette::focusIndicator().resolve(palette), 3));
        painter->setBrush(Qt::NoBrush);
        // A pen 3 wide, centred 1.5 outside the box, covers the strip from the box's edge to 3
        // pixels beyond it. That can lie outside the option's rectangle, which is why the check
        // box is laid out with checkBoxRingRoom around it.
        painter->drawRoundedRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), 5.5, 5.5);
    }
    QColor fill = on || partly ? Palette::accent().resolve(palette)
                               : Palette::surface().resolve(palette);
    if (!enabled) {
        // Scaled rather than set, so a colour that is already translucent fades further: 0.8
        // becomes 0.4.
        fill.setAlphaF(fill.alphaF() * 0.5);
    }
    painter->setPen(on || partly ? Qt::NoPen
                                 : QPen(Palette::textTertiary().resolve(palette), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (on || partly) {
        painter->setPen(QPen(Palette::onSolid().resolve(palette), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        const qreal x = box.x();
        const qreal y = box.y();
        // The partial state is tested first, so it shows a dash even if the on flag is set as
        // well.
        if (partly) {
            painter->drawLine(QPointF(x + 4, y + side / 2.0), QPointF(x + side - 4, y + side / 2.0));
        } else {
            // The points are fractions of the side, so the tick shrinks with the box. At a side of
            // 16 it runs from about (4, 8.3) through (6.9, 11.2) to (12.2, 5.1).
            QPainterPath tick;
            tick.moveTo(x + side * 0.25, y + side * 0.52);
            tick.lineTo(x + side * 0.43, y + side * 0.70);
            tick.lineTo(x + side * 0.76, y + side * 0.32);
            painter->drawPath(tick);
        }
    }
    painter->restore();
}

void KitStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Scroll areas accept focus by default, which would make Tab stop at a pane with no name to
    // read out. One that has an accessible name by the time it is polished keeps its stop, and so
    // does one given another focus policy.
    if (auto* area = qobject_cast<QScrollArea*>(widget);
        area != nullptr && area->accessibleName().isEmpty() &&
        area->focusPolicy() == Qt::StrongFocus) {
        area->setFocusPolicy(Qt::NoFocus);
    }
    if (qobject_cast<QPushButton*>(widget) != nullptr ||
        qobject_cast<QToolButton*>(widget) != nullptr) {
        // Qt moves a filter that is installed again instead of adding a second, so a button
        // polished twice still handles each key once.
        widget->installEventFilter(this);
    }
}

void KitStyle::unpolish(QWidget* widget) {
    // Done for each widget without checking its type, because Qt ignores the removal of a filter
    // that was not installed.
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool KitStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QProxyStyle::eventFilter(watched, event);
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // A push button in a dialog is left to Qt's own default-button handling of Return. Tool
    // buttons take no part in that, so they go on to pressOnReturn() inside dialogs too.
    if (button == nullptr ||
        (qobject_cast<QPushButton*>(button) != nullptr &&
         qobject_cast<QDialog*>(button->window()) != nullptr)) {
        return QProxyStyle::eventFilter(watched, event);
    }
    // The cast relies on the KeyPress test at the top. A true result stops the event before the
    // button sees it.
    return pressOnReturn(*button, *static_cast<QKeyEvent*>(event));
}

void applyKitStyle() {
    // QApplication takes ownership of the style and deletes it when another is set or the
    // application ends.
    QApplication::setStyle(new KitStyle);
}

} // namespace vantora
