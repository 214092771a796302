#include "ui/kit/PopUpButton.h"

#include <algorithm>
#include <cmath>

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "ui/kit/Hue.h"
#include "ui/kit/KitPaint.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/TextStyle.h"

namespace vantora {

namespace {

constexpr int popUpPadding = 10;
constexpr int popUpGap = 6;
constexpr int popUpChevron = 10;

} // namespace

PopUpButton::PopUpButton(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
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
    setAccessibleDescription(currentText());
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
        QAction* action = menu->addAction(m_items[i].text);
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
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return || key == Qt::Key_Enter) {
        openMenu();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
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
