#include "ui/kit/BufferWarmup.h"

#include <algorithm>

#include <QBackingStore>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/PagePrefault.h"
#include "ui/kit/LayoutBeforeExpose.h"

namespace vantora {

namespace {

// A turn takes this much of the buffer: a few milliseconds of the system's page faults at worst.
constexpr qsizetype sliceBytes = 384 * 1024;
// How long the first step waits.
constexpr int frameMs = 16;

// The window's buffer as an image in its own memory, or null where the platform draws elsewhere.
const QImage* bufferImage(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->size() != window.size()) {
        return nullptr;
    }
    const QImage* image = dynamic_cast<QImage*>(store->paintDevice());
    return image != nullptr && !image->isNull() ? image : nullptr;
}

} // namespace

void BufferWarmup::thenShow(QWidget* window, std::function<void()> show) {
    new BufferWarmup(window, std::move(show));
}

BufferWarmup::BufferWarmup(QWidget* window, std::function<void()> show)
    : QObject(window)
    , m_window(window)
    , m_show(std::move(show)) {
    // A timer, not a posted call, so that each step waits for the loop's next turn instead of
    // joining the events already being handled.
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &BufferWarmup::step);
    // The first step waits a frame, so that the repaint of what asked for the window (a pressed
    // button) reaches the screen before the window's own work begins.
    m_next.start(frameMs);
}

void BufferWarmup::step() {
    if (!m_window) {
        deleteLater();
        return;
    }
    if (!m_made) {
        // Making the native window is what showing it would do first; its buffer is then the
        // size the first paint asks for, so the paint keeps it rather than making another.
        m_made = true;
        m_window->winId();
        if (QBackingStore* store = m_window->backingStore()) {
            store->resize(m_window->size());
        }
        m_next.start(0);
        return;
    }
    const QImage* image = bufferImage(*m_window);
    if (image != nullptr && m_touched < image->sizeInBytes()) {
        const qsizetype end = std::min(image->sizeInBytes(), m_touched + sliceBytes);
        // The slice's pages are laid and touched now, not in the first paint.
        PagePrefault::nowAndRead(image->constBits() + m_touched, end - m_touched);
        m_touched = end;
        m_next.start(0);
        return;
    }
    deleteLater();
    m_show();
    // Showing asks for the window's layouts a level a turn; laid out whole now, the first paint
    // shows the window as it stays, not half laid out and then again.
    layOutWaitingRequests();
}

} // namespace vantora
