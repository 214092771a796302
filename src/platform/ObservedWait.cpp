#include "platform/ObservedWait.h"

#include <QObject>

#include "platform/Async.h"
#include "platform/CancellationToken.h"
#include "platform/Error.h"
#include "platform/Observable.h"
#include "platform/ScopeExit.h"

namespace vantora {

QCoro::Task<void> waitWhileObserved(Observable& observable, std::function<bool()> condition,
                                    double seconds) {
    if (!condition()) {
        co_return;
    }
    const CancellationToken wake;
    // The wake-up is posted rather than given at once: cancelling resumes this task, which must
    // not run on inside the emission of changed() or inside the observable's destructor. It is a
    // std::function because a lambda's own type kept in a coroutine's frame has no linkage, which
    // GCC warns about where this file is compiled in a batch.
    const std::function<void()> wakeLater = [wake] {
        postToMain([wake] { wake.cancel(); });
    };
    const QMetaObject::Connection onChange =
        QObject::connect(&observable, &Observable::changed, [condition, wakeLater] {
            if (!condition()) {
                wakeLater();
            }
        });
    const QMetaObject::Connection onGone =
        QObject::connect(&observable, &QObject::destroyed, wakeLater);
    const ScopeExit disconnect([onChange, onGone] {
        QObject::disconnect(onChange);
        QObject::disconnect(onGone);
    });
    try {
        co_await sleepFor(seconds, wake);
    } catch (const CancelledError&) {
        // Woken by the change the caller waits for; the time left is not needed.
    }
}

} // namespace vantora
