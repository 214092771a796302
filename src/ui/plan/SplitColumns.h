#pragma once

#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace vantora {

// Two columns side by side from 820 pixels of width, a hairline between them and the left one
// 52 % of the width but at most `leftWidth`; stacked 20 apart below that width. Without a right
// column the left one alone keeps its side-by-side width.
class SplitColumns : public QWidget {
    Q_OBJECT

public:
    explicit SplitColumns(int leftWidth, QWidget* parent = nullptr);

    QVBoxLayout* left() const { return m_left; }
    QVBoxLayout* right() const { return m_right; }
    void setHasRight(bool hasRight);

    static constexpr int sideBySideFrom = 820;
    static constexpr int gap = 24;
    static constexpr int stackSpacing = 20;
    static bool sideBySide(int width, bool hasRight) { return hasRight && width >= sideBySideFrom; }
    // The left column's width at a total width.
    static int leftWidthAt(int width, int leftWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    int m_leftWidth;
    bool m_hasRight = false;
    QBoxLayout* m_box;
    QWidget* m_leftPane;
    QWidget* m_divider;
    QWidget* m_rightPane;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
};

} // namespace vantora
