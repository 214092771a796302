/*
 * Draws a button for the current storefront code and, on a click, creates or closes the search
 * list that hangs below it. A choice in the list travels out through the chosen signal and leaves
 * m_selection as it was, so the button shows a new country only after setSelection() is called.
 * Painting and measuring both go through labelText(), which keeps the size hint in step with what
 * is drawn.
 */
#include "ui/domain/StorefrontPicker.h"

#include <cmath>

#include <QKeyEvent>
#include <QPainter>

#include "model/Storefront.h"
#include "ui/domain/StorefrontSearchList.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ReturnPress.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int storefrontPickerGap = 6;
constexpr int storefrontPickerPadding = 10;
constexpr int storefrontPickerChevron = 10;

} // namespace

StorefrontPicker::StorefrontPicker(const QString& selection, bool compact, QWidget* parent)
    : QAbstractButton(parent)
    , m_selection(selection)
    , m_compact(compact) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleNameFor(selection));
    setToolTip(QString());
    // Activation by mouse or keyboard ends in this one signal. The toggle() named here is the
    // class's own, which hides the non-virtual QAbstractButton::toggle(), so a call through a base
    // pointer would not open the list.
    connect(this, &QAbstractButton::clicked, this, &StorefrontPicker::toggle);
}

QString StorefrontPicker::accessibleNameFor(const QString& code) {
    return QStringLiteral("Storefront, ") + storefrontForCode(code).name();
}

void StorefrontPicker::setSelection(const QString& code) {
    if (m_selection == code) {
        return;
    }
    m_selection = code;
    setAccessibleName(accessibleNameFor(code));
    // The label's width changes with the country name, so the layout has to ask for the size hint
    // again; update() alone would repaint at the old width.
    updateGeometry();
    update();
}

void StorefrontPicker::setCompact(bool compact) {
    if (m_compact == compact) {
        return;
    }
    m_compact = compact;
    updateGeometry();
    update();
}

void StorefrontPicker::keyPressEvent(QKeyEvent* event) {
    // A true result means the key press has been dealt with. Other keys go on to the base class,
    // which handles the space bar.
    if (!pressOnReturn(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void StorefrontPicker::toggle() {
    // The list deletes itself once closed, and the QPointer then turns null by itself, so nothing
    // here resets m_list or deletes the list.
    if (!m_list.isNull()) {
        m_list->close();
        return;
    }
    const QList<SuggestedStorefront> suggested =
        m_suggestions ? m_suggestions() : QList<SuggestedStorefront>();
    auto* list = new StorefrontSearchList(m_selection, suggested, this);
    m_list = list;
    // The signal is only passed on. With this picker as the context object, the connection ends
    // when either side is destroyed.
    connect(list, &StorefrontSearchList::chosen, this, [this](const QString& code) {
        emit chosen(code);
    });
    list->popUpBelow(this);
}

QString StorefrontPicker::labelText() const {
    const QString flag = flagEmoji(m_selection);
    if (m_compact) {
        return flag;
    }
    const QString name = storefrontForCode(m_selection).name();
    // The separating space is added only when there is a flag, so a name without one starts flush
    // at the padding.
    return flag.isEmpty() ? name : flag + QStringLiteral(" ") + name;
}

QSize StorefrontPicker::sizeHint() const {
    const QFont f = pixelFont(font(), 13, QFont::Medium);
    const QFontMetricsF metrics(f);
    const double text = metrics.horizontalAdvance(labelText());
    // A few pixels of slack: a flag drawn by a fallback font can run wider than measured.
    const double width = storefrontPickerPadding * 2 + text + storefrontPickerGap +
                         storefrontPickerChevron + 6;
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(metrics.height())) + 10};
}

void StorefrontPicker::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void StorefrontPicker::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void StorefrontPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    KitPaint::choiceCapsule(painter, *this, m_hovering);
    const QFont f = pixelFont(font(), 13, QFont::Medium);
    painter.setFont(f);
    painter.setPen(Palette::textPrimary().resolve(pal));
    // Takes away the same paddings, gap and chevron as sizeHint() adds, but not its 6 pixels of
    // slack, which therefore fall to the text: a 123-pixel button leaves 87 for a label of 80.4.
    const QRectF textRect(storefrontPickerPadding, 0,
                          width() - storefrontPickerPadding * 2 - storefrontPickerGap -
                              storefrontPickerChevron,
                          height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, labelText());
    const QRectF chevron(width() - storefrontPickerPadding - storefrontPickerChevron,
                         (height() - storefrontPickerChevron) / 2.0, storefrontPickerChevron,
                         storefrontPickerChevron);
    KitPaint::choiceChevrons(painter, chevron, hueSolid(Hue::neutral).resolve(pal));
}

} // namespace vantora
