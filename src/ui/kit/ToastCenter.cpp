/*
 * Holds a window's current toast message and clears it after a delay, telling observers of the
 * change. Each show starts its own waiting coroutine and raises the generation, and a coroutine
 * that wakes with an older generation leaves the message alone.
 */
#include "ui/kit/ToastCenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "platform/Async.h"
#include "platform/MotionPreference.h"
#include "ui/kit/ToastOverlay.h"

namespace vantora {

void copyToPasteboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

ToastCenter::ToastCenter(QObject* parent)
    : Observable(parent) {}

ToastCenter::~ToastCenter() {
    m_token.cancel();
}

void ToastCenter::show(const QString& text) {
    ++m_generation;
    setIfChanged(m_message, std::optional<QString>(text));
    // Earlier waits are left to run out. With shows at 0 and 1.0 seconds, the first wakes at 1.2
    // with generation 1 against 2 and does nothing; the second hides the toast at 2.2.
    fireAndForget(hideLater(QPointer<ToastCenter>(this), m_generation, m_token));
}

// Static, with a guarded pointer, because the centre may be destroyed while the coroutine sleeps.
QCoro::Task<void> ToastCenter::hideLater(QPointer<ToastCenter> center, qint64 generation,
                                         CancellationToken token) {
    // Named first: a temporary in an awaited expression whose task throws is unsafe here.
    QCoro::Task<void> sleeping = sleepFor(seconds, token);
    co_await std::move(sleeping);
    if (!center.isNull()) {
        center->hideIfCurrent(generation);
    }
}

void ToastCenter::hideIfCurrent(qint64 generation) {
    // A later show owns the toast and its own hiding.
    if (m_generation == generation && m_message) {
        m_message.reset();
        notifyChanged();
    }
}

bool ToastCenter::reduceMotion() const {
    return m_motion ? m_motion->reduced() : MotionPreference::reducedFromEnvironment();
}

ToastCenter* ToastCenter::of(QWidget* widget) {
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window) {
        return nullptr;
    }
    // Centres are found as direct children of the window, so one must be parented to it to be
    // shared.
    if (auto* existing = window->findChild<ToastCenter*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    auto* center = new ToastCenter(window);
    new ToastOverlay(center, window);
    return center;
}

} // namespace vantora
