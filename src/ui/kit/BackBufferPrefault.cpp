#include "ui/kit/BackBufferPrefault.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "platform/PagePrefault.h"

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

bool BackBufferPrefault::eventFilter(QObject* watched, QEvent* event) {
    // The window's id is told as Qt makes the native window and its back buffer, before the
    // window is polished and laid out for its first show.
    if (watched == m_window && event->type() == QEvent::WinIdChange &&
        m_window->testAttribute(Qt::WA_WState_Created)) {
        prefault();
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
    PagePrefault::soon(image->constBits(), image->sizeInBytes());
}

} // namespace vantora
