#include "platform/ProcessFigures.h"

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace vantora {

namespace {

// A field of /proc/self/stat counted from 1, after the command name in parentheses.
qint64 processFiguresStatField(int field) {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    // The fields after the name start with the third, the state.
    const QList<QByteArray> rest = text.mid(close + 2).split(' ');
    return rest.value(field - 3).toLongLong();
}

} // namespace

qint64 ProcessFigures::ageMs() {
    const qint64 startTicks = processFiguresStatField(22);
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (startTicks < 0 || !uptime.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return qint64((upSeconds - double(startTicks) / ticks) * 1000);
}

qint64 ProcessFigures::processorMs() {
    // utime and stime, in clock ticks, are the 14th and 15th fields.
    const qint64 user = processFiguresStatField(14);
    const qint64 system = processFiguresStatField(15);
    if (user < 0 || system < 0) {
        return -1;
    }
    return (user + system) * 1000 / sysconf(_SC_CLK_TCK);
}

qint64 ProcessFigures::residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

} // namespace vantora
