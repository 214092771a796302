#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace vantora {

class PrefaultAhead;

// Sizes a window's back buffer as soon as the window is made and has a worker lay and read its
// pages, while the window's thread goes on polishing and laying out what it shows; the first
// picture then paints into pages ready for it instead of faulting the buffer in a page at a time.
// The worker stops before anything can paint into the buffer, resize or free it: at the first
// event of the native window that paints (its first picture, or a resize before it), when the
// native window is made again, and when this goes, as the window's children go before its buffer.
// On a platform whose buffer is not a plain image in this process it does nothing. It lives as
// long as the window, which is its parent.
class BackBufferPrefault : public QObject {
    Q_OBJECT

public:
    explicit BackBufferPrefault(QWidget* window);
    ~BackBufferPrefault() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prefault();
    void stop();

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    std::unique_ptr<PrefaultAhead> m_ahead;
};

} // namespace vantora
