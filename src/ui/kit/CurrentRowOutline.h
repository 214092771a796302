#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QTableView;

namespace vantora {

// The outline round a table's current row while the table has the keyboard focus, so a person
// who reaches the table by Tab sees where the arrows act. It lies over the outlined row, a child
// of the table's viewport, lets the pointer through, and follows the current row, scrolling and
// the table's size.
class CurrentRowOutline : public QWidget {
    Q_OBJECT

public:
    explicit CurrentRowOutline(QTableView& table);

    // Where the outline is drawn in the viewport's coordinates; empty while none is shown.
    QRect outlineRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves over the outlined row, or hides without one.
    void follow();
    // The table, while it is one: not once its destruction has begun.
    QTableView* table() const;

    QPointer<QWidget> m_host;
    QRect m_shown;
};

} // namespace vantora
