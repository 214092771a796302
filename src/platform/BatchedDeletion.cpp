#include "platform/BatchedDeletion.h"

#include <vector>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace vantora {

namespace {

// The objects this thread's next posted call deletes, and whether that call is on its way.
struct ThreadDeletions {
    std::vector<QPointer<QObject>> objects;
    bool posted = false;
};

thread_local ThreadDeletions t_deletions;

void deleteHandedOver() {
    ThreadDeletions& deletions = t_deletions;
    deletions.posted = false;
    std::vector<QPointer<QObject>> objects;
    objects.swap(deletions.objects);
    // An object may have gone with its parent or another object of the batch; QPointer knows.
    for (const QPointer<QObject>& object : objects) {
        delete object.data();
    }
}

} // namespace

void deleteAfterThisTurn(QObject* object) {
    if (!object) {
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || object->thread() != QThread::currentThread()) {
        object->deleteLater();
        return;
    }
    ThreadDeletions& deletions = t_deletions;
    deletions.objects.emplace_back(object);
    if (!deletions.posted) {
        deletions.posted = true;
        QMetaObject::invokeMethod(dispatcher, &deleteHandedOver, Qt::QueuedConnection);
    }
}

} // namespace vantora
