#pragma once

#include <optional>

#include <QFrame>
#include <QList>
#include <QString>

class QVBoxLayout;

namespace vantora {

class SwitcherRow;

// The list a switcher opens under itself: its rows by id, a keyboard highlight that the arrows
// move without wrapping, Return choosing and Delete asking to remove the highlighted row, and
// an add row at the foot. It closes on a click outside and deletes itself when closed.
class SwitcherList : public QFrame {
    Q_OBJECT

public:
    explicit SwitcherList(QWidget* parent);

    // The list owns the row.
    void addRow(const QString& id, SwitcherRow* row);
    // The add row, after a hairline when rows are listed.
    void addFooter(QWidget* footer);

    std::optional<QString> highlighted() const { return m_highlighted; }
    // Highlights the row with the id; an id that names no row highlights nothing until the next
    // move.
    void setHighlighted(const std::optional<QString>& id);
    // Shows the list under the anchor and takes the keyboard.
    void popUpBelow(QWidget* anchor);

signals:
    // A row was clicked, or Return pressed on the highlighted one.
    void chosen(const QString& id);
    // Delete or Backspace on the highlighted row.
    void removeRequested(const QString& id);
    // A row's menu was asked for, by the mouse or the menu key, to open at the global point.
    void menuRequested(const QString& id, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int highlightedIndex() const;

    QVBoxLayout* m_layout;
    QList<std::pair<QString, SwitcherRow*>> m_rows;
    std::optional<QString> m_highlighted;
};

} // namespace vantora
