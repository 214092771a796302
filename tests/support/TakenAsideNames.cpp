/*
 * Creates an empty file under each of the 100 names built from the path, the clock's UTC second
 * and an attempt number; the files stay after the call.
 */
#include "support/TakenAsideNames.h"

#include <QFile>

#include "platform/Clock.h"

namespace vantora::test {

bool takeEveryAsideName(const QString& path) {
    const QString base = path + QStringLiteral(".unreadable-") +
                         Clock::current().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // The first name carries no number; the rest end in -2 to -100.
        QFile taken(attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt));
        if (!taken.open(QIODevice::WriteOnly)) {
            return false;
        }
    }
    return true;
}

} // namespace vantora::test
