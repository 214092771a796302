#pragma once

#include <QObject>

class QWidget;

namespace vantora {

// Sizes a window's back buffer as soon as the window is made and has a worker lay its pages,
// while the window's thread goes on polishing and laying out what it shows; the first picture
// then paints into laid pages instead of faulting the buffer in a page at a time. On a platform
// whose buffer is not a plain image in this process it does nothing. It lives as long as the
// window, which is its parent.
class BackBufferPrefault : public QObject {
    Q_OBJECT

public:
    explicit BackBufferPrefault(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prefault();

    QWidget* m_window;
};

} // namespace vantora
