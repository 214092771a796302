#include "ui/kit/PopUpButton.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/PopUpButtonAccessible.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int popUpPadding = 10;
constexpr int popUpGap = 6;
constexpr int popUpChevron = 10;

// The item a type-ahead search lands on, or -1: the first whose title starts with the search,
// looking from the shown item on (from the one after it when the search is new, or when it is
// one letter pressed again and again, which steps through the items with that letter).
int popUpTypeAheadMatch(const QStringList& titles, int current, QString search, bool fresh) {
    const bool repeated =
        search.size() > 1 && search.count(search.front()) == search.size();
    if (repeated) {
        search.truncate(1);
    }
    const int count = int(titles.size());
    const int start = fresh || repeated ? current + 1 : current;
    for (int step = 0; step < count; ++step) {
        const int index = ((std::max(start, 0) + step) % count + count) % count;
        if (titles[index].startsWith(search, Qt::CaseInsensitive)) {
            return index;
        }
    }
    return -1;
}

} // namespace

PopUpButton::PopUpButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
    // Before anything it does is told to assistive technology, which keeps the first
    // description it gets of a widget.
    PopUpButtonAccessible::install();
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &PopUpButton::openMenu);
}

void PopUpButton::addItem(const QString& text, const QVariant& data) {
    m_items.append({text, data});
    if (m_current < 0) {
        m_current = 0;
    }
    updateGeometry();
    update();
}

QString PopUpButton::itemText(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].text : QString();
}

QVariant PopUpButton::itemData(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index].data : QVariant();
}

int PopUpButton::findData(const QVariant& data) const {
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data == data) {
            return i;
        }
    }
    return -1;
}

void PopUpButton::setCurrentIndex(int index) {
    if (index < 0 || index >= m_items.size() || index == m_current) {
        return;
    }
    m_current = index;
    QAccessibleValueChangeEvent changed(this, currentText());
    QAccessible::updateAccessibility(&changed);
    update();
}

void PopUpButton::openMenu() {
    if (m_menu || m_items.isEmpty()) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    QAction* chosen = nullptr;
    for (int i = 0; i < m_items.size(); ++i) {
        QAction* action = menu->addAction(PlainText::actionTitle(m_items[i].text));
        action->setCheckable(true);
        action->setChecked(i == m_current);
        group->addAction(action);
        if (i == m_current) {
            chosen = action;
        }
        connect(action, &QAction::triggered, this, [this, i] {
            setCurrentIndex(i);
            emit activated(i);
        });
    }
    menu->setActiveAction(chosen);
    connect(menu, &QObject::destroyed, this, [this] { update(); });
    m_menu = menu;
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}

QSize PopUpButton::sizeHint() const {
    const QFontMetricsF metrics(pixelFont(font(), PillButton::fontPixelSize(true), QFont::Medium));
    double widest = 0;
    for (const Item& item : m_items) {
        widest = std::max(widest, metrics.horizontalAdvance(item.text));
    }
    // Wide enough for the longest item, so choosing one never moves the controls beside it.
    const double width = popUpPadding * 2 + widest + popUpGap + popUpChevron + 2;
    return {int(std::ceil(width)), int(std::ceil(metrics.height())) + 8};
}

void PopUpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    KitPaint::choiceCapsule(painter, *this, m_hovering || !m_menu.isNull());
    painter.setFont(pixelFont(font(), PillButton::fontPixelSize(true), QFont::Medium));
    painter.setPen(PillButton::ink(PillButton::Kind::secondary).resolve(pal));
    const QRectF title(popUpPadding, 0, width() - popUpPadding * 2 - popUpGap - popUpChevron,
                       height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, currentText());
    const QRectF chevron(width() - popUpPadding - popUpChevron, (height() - popUpChevron) / 2.0,
                         popUpChevron, popUpChevron);
    KitPaint::choiceChevrons(painter, chevron, hueSolid(Hue::neutral).resolve(pal));
}

void PopUpButton::keyPressEvent(QKeyEvent* event) {
    // The arrows open the menu, as they do on a pop-up button elsewhere on the desktop, and so
    // does Return: a focused pop-up button has nothing else for it to press.
    const int key = event->key();
    const QString typed = event->text();
    const bool command =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const bool searching = m_typedAt.isValid() &&
                           m_typedAt.elapsed() <= QApplication::keyboardInputInterval();
    // Space opens the menu, unless it is part of a title being typed.
    if (!command && !typed.isEmpty() && typed.front().isPrint() &&
        (typed != QStringLiteral(" ") || searching)) {
        typeAhead(typed);
        event->accept();
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return || key == Qt::Key_Enter) {
        openMenu();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PopUpButton::focusOutEvent(QFocusEvent* event) {
    // Letters typed after coming back begin a new search. The button's own menu takes focus
    // while open; the search goes on after it.
    if (event->reason() != Qt::PopupFocusReason) {
        m_typedAt.invalidate();
    }
    QAbstractButton::focusOutEvent(event);
}

void PopUpButton::typeAhead(const QString& typed) {
    const bool fresh = !m_typedAt.isValid() ||
                       m_typedAt.elapsed() > QApplication::keyboardInputInterval();
    m_typed = fresh ? typed : m_typed + typed;
    m_typedAt.start();
    QStringList titles;
    for (const Item& item : m_items) {
        titles.append(item.text);
    }
    const int found = popUpTypeAheadMatch(titles, m_current, m_typed, fresh);
    if (found >= 0 && found != m_current) {
        setCurrentIndex(found);
        emit activated(found);
    }
}

void PopUpButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void PopUpButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

} // namespace vantora
