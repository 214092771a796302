#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QVariant>

namespace vantora {

// The kit's pop-up button: a quiet capsule showing the chosen item's title and the up and down
// chevrons; a click (or Space, Return or the arrow keys) opens the menu of items under it with the
// chosen one ticked. Typing while it has focus picks the next item starting with what was typed,
// as a combo box does, and assistive technology is told it is one. It tells what the user picked
// and shows what the caller sets.
class PopUpButton : public QAbstractButton {
    Q_OBJECT

public:
    // The title is the control's accessible name, as the items change what it shows.
    explicit PopUpButton(const QString& title, QWidget* parent = nullptr);

    void addItem(const QString& text, const QVariant& data);
    int count() const { return int(m_items.size()); }
    QString itemText(int index) const;
    QVariant itemData(int index) const;
    int findData(const QVariant& data) const;
    int currentIndex() const { return m_current; }
    QVariant currentData() const { return itemData(m_current); }
    QString currentText() const { return itemText(m_current); }
    void setCurrentIndex(int index);
    // The menu while it is open.
    QMenu* menu() const { return m_menu; }
    // Opens the menu under the button.
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user picked the item; the button already shows it.
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Adds the typed text to the search begun a moment ago, or begins one, and shows the item it
    // finds.
    void typeAhead(const QString& typed);

    struct Item {
        QString text;
        QVariant data;
    };

    QList<Item> m_items;
    int m_current = -1;
    bool m_hovering = false;
    QPointer<QMenu> m_menu;
    QString m_typed;
    QElapsedTimer m_typedAt;
};

} // namespace vantora
