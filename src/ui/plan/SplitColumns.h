#pragma once

#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace vantora {

// Two columns side by side from 820 pixels of width, the left one `leftWidth` wide; stacked
// below that width, or when there is no right column.
class SplitColumns : public QWidget {
    Q_OBJECT

public:
    explicit SplitColumns(int leftWidth, QWidget* parent = nullptr);

    QVBoxLayout* left() const { return m_left; }
    QVBoxLayout* right() const { return m_right; }
    void setHasRight(bool hasRight);

    static constexpr int sideBySideFrom = 820;
    static bool sideBySide(int width, bool hasRight) { return hasRight && width >= sideBySideFrom; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    int m_leftWidth;
    bool m_hasRight = false;
    QBoxLayout* m_box;
    QWidget* m_leftPane;
    QWidget* m_rightPane;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
};

} // namespace vantora
