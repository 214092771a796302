#pragma once

#include <QPointer>
#include <QWidget>

namespace vantora {

// Fades a page in without a graphics effect: a cover in the window's background colour laid over
// the page, as opaque as asked. A page's own parts may carry opacity effects, and an effect around
// the page would have Qt paint one effect into another, which it cannot; the cover paints over
// them instead. It lies over the page as the page's sibling, following its place and size, and
// lets the mouse through; it goes with the page.
class PageVeil : public QWidget {
    Q_OBJECT

public:
    // page lies inside another widget, which holds the cover.
    explicit PageVeil(QWidget* page);

    // How much of the page the cover hides: 1 wholly, 0 not at all.
    void setCover(double cover);
    double cover() const { return m_cover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_page;
    double m_cover = 1;
};

} // namespace vantora
