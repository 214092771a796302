#include "ui/kit/BackBufferPrefault.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/PrefaultAhead.h"

namespace vantora {

namespace {

// The platforms whose buffer is an image in this process before the first paint begins: X's
// shared memory, and the offscreen platform's own image.
bool bufferIsOwnImage() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

} // namespace

BackBufferPrefault::BackBufferPrefault(QWidget* window)
    : QObject(window)
    , m_window(window) {
    m_window->installEventFilter(this);
}

// A child is deleted before its window lets its buffer go.
BackBufferPrefault::~BackBufferPrefault() {
    stop();
}

bool BackBufferPrefault::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        // The window's id is told as Qt makes the native window and its back buffer, before the
        // window is polished and laid out for its first show.
        if (type == QEvent::WinIdChange) {
            stop();
            if (m_window->isWindow() && m_window->testAttribute(Qt::WA_WState_Created)) {
                prefault();
            }
        }
    } else if (watched == m_handle &&
               (type == QEvent::Expose || type == QEvent::UpdateRequest ||
                type == QEvent::PlatformSurface)) {
        // What paints, resizes or frees the buffer comes through the native window's events.
        stop();
    }
    return QObject::eventFilter(watched, event);
}

void BackBufferPrefault::prefault() {
    QBackingStore* store = m_window->backingStore();
    if (store == nullptr || !bufferIsOwnImage() || m_window->size().isEmpty()) {
        return;
    }
    // Sized now at the window's size, the buffer is the one the first paint finds and keeps.
    if (store->size() != m_window->size()) {
        store->resize(m_window->size());
    }
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return;
    }
    const auto* image = static_cast<const QImage*>(device);
    m_handle = m_window->windowHandle();
    if (m_handle == nullptr) {
        return;
    }
    m_handle->installEventFilter(this);
    m_ahead = std::make_unique<PrefaultAhead>(image->constBits(), image->sizeInBytes());
}

void BackBufferPrefault::stop() {
    if (m_ahead) {
        m_ahead->stop();
        m_ahead.reset();
    }
    if (m_handle) {
        m_handle->removeEventFilter(this);
        m_handle = nullptr;
    }
}

} // namespace vantora
