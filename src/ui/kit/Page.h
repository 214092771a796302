#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace vantora {

// Where a page's column stands in a viewport: at most the page's width, 32 pixels in from each
// side when narrower, centred otherwise.
struct PageColumn {
    int x;
    int width;
};
PageColumn pageColumn(int viewportWidth, int maxWidth);

// A full page: a centred column of blocks 32 pixels apart on the canvas colour, scrolling
// vertically. The last block ends 76 pixels above the end of the scrollable area.
class Page : public QScrollArea {
    Q_OBJECT

public:
    explicit Page(int maxWidth, QWidget* parent = nullptr);

    void addBlock(QWidget* block);
    int maxWidth() const { return m_maxWidth; }
    QWidget* column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeColumn();
    void paintCanvas();

    int m_maxWidth;
    QWidget* m_column;
    QVBoxLayout* m_blocks;
};

} // namespace vantora
