/*
 * Looks for visible faults in a widget in two ways. One path renders it in light and in dark,
 * checks that something is drawn and that the corner has the expected colour, and then walks the
 * children for clipping and cut text. The other looks only at the layout, for labels that lack
 * height and leaves that overlap. Both return readable lines, and an empty list means nothing was
 * found.
 */
#include "support/ui/PictureFaults.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QWidget>

#include "support/ui/WidgetShots.h"
#include "ui/kit/ElidedLabel.h"

namespace vantora::test {

namespace {

// Adds a label's text, or else the accessible name, to the class name, so that a fault can be
// traced to one widget among many of its class.
QString pictureFaultName(const QWidget& widget) {
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label && !label->text().isEmpty()) {
        name += QStringLiteral(" “") + label->text() + QStringLiteral("”");
    } else if (!widget.accessibleName().isEmpty()) {
        name += QStringLiteral(" “") + widget.accessibleName() + QStringLiteral("”");
    }
    return name;
}

// Whether the widget lies in what a scroll area shows: there, running past the edge is
// scrolling, not clipping.
bool insideScrolledContent(const QWidget& widget) {
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            // The nearest scroll area decides. Its viewport and scroll bars are not inside the
            // viewport, so they are still checked for clipping.
            return area->viewport()->isAncestorOf(&widget);
        }
    }
    return false;
}

void geometryFaults(QWidget& root, QStringList& faults) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        // isVisibleTo asks whether the child would show if the root did, so the root need not be
        // on screen. Windows are left out because their geometry is not relative to the parent.
        if (!child->isVisibleTo(&root) || child->isWindow() || insideScrolledContent(*child)) {
            continue;
        }
        const QWidget* parent = child->parentWidget();
        if (!parent->rect().contains(child->geometry())) {
            faults.append(pictureFaultName(*child) + QStringLiteral(" is clipped by its parent"));
        }
        const auto* label = qobject_cast<const QLabel*>(child);
        // Only plain one-line text is measured: wrapped labels, empty ones, pictures and
        // ElidedLabel go no further.
        if (label == nullptr || label->wordWrap() || label->text().isEmpty() ||
            qobject_cast<const ElidedLabel*>(label) != nullptr || !label->pixmap().isNull()) {
            continue;
        }
        // Rich text counts as 0 wide, as its markup would otherwise be measured as letters.
        const int needed = label->fontMetrics().horizontalAdvance(
            label->textFormat() == Qt::RichText ? QString() : label->text());
        const QMargins margins = label->contentsMargins();
        // Room is the width less both kinds of margin: 100 wide with side margins of 4 and a
        // margin of 2 leaves 88, so text 90 wide is reported unless it holds an ellipsis.
        if (label->width() - margins.left() - margins.right() - 2 * label->margin() < needed &&
            !label->text().contains(QChar(0x2026))) {
            faults.append(pictureFaultName(*label) + QStringLiteral(" is cut without an ellipsis"));
        }
    }
}

} // namespace

QStringList crampedFaults(QWidget& widget) {
    QStringList faults;
    QList<QWidget*> leaves;
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        if (child->isVisibleTo(&widget) && !child->isWindow() &&
            child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            leaves.append(child);
        }
    }
    for (qsizetype index = 0; index < leaves.size(); ++index) {
        QWidget* leaf = leaves[index];
        if (const auto* label = qobject_cast<const QLabel*>(leaf);
            label && !label->text().isEmpty()) {
            // A label whose height depends on its width, as with wrapped text, is asked for the
            // height at its present width; others use their size hint.
            const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                          : label->sizeHint().height();
            if (label->height() < needed) {
                faults.append(
                    pictureFaultName(*leaf) +
                    QStringLiteral(" is %1 high for %2").arg(label->height()).arg(needed));
            }
        }
        // Leaves may have different parents, so both rectangles are mapped to the widget before
        // they are compared.
        const QRect mine(leaf->mapTo(&widget, QPoint(0, 0)), leaf->size());
        // Starting after the current leaf reports each pair once. Leaves that only touch don't
        // count: one covering 0 to 99 doesn't meet one that starts at 100.
        for (qsizetype later = index + 1; later < leaves.size(); ++later) {
            QWidget* other = leaves[later];
            const QRect theirs(other->mapTo(&widget, QPoint(0, 0)), other->size());
            if (mine.intersects(theirs)) {
                faults.append(pictureFaultName(*leaf) + QStringLiteral(" and ") +
                              pictureFaultName(*other) + QStringLiteral(" overlap"));
            }
        }
    }
    return faults;
}

// Expects the corner to show the window colour of the light and dark palettes.
QStringList pictureFaults(QWidget& widget) {
    return pictureFaults(widget, DynamicColor(lightPalette().color(QPalette::Window),
                                              darkPalette().color(QPalette::Window)));
}

QStringList pictureFaults(QWidget& widget, const DynamicColor& corner) {
    QStringList faults;
    for (const bool dark : {false, true}) {
        const QImage image = renderWidget(widget, dark, 1);
        const QColor window = corner.resolve(dark);
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        // A missing or blank picture is one fault; going on would read a corner pixel that may not
        // exist.
        if (image.isNull() || inkShare(image) == 0) {
            faults.append(QStringLiteral("nothing is drawn in ") + scheme);
            continue;
        }
        // The corner shows the page behind the parts, in the scheme's colour for it.
        if (QColor(image.pixel(0, 0)).rgb() != window.rgb()) {
            faults.append(QStringLiteral("the background in %1 is %2, not %3")
                              .arg(scheme, QColor(image.pixel(0, 0)).name(), window.name()));
        }
    }
    // Geometry is checked once, not per scheme, and the widget is left with the light palette.
    widget.setPalette(lightPalette());
    geometryFaults(widget, faults);
    return faults;
}

} // namespace vantora::test
