#include "ui/shell/FirstPaintReport.h"

#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "ui/shell/MainWindow.h"

namespace vantora {

namespace {

// A field of /proc/self/stat counted from 1, after the command name in parentheses.
qint64 firstPaintStatField(int field) {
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

FirstPaintReport::FirstPaintReport(QObject* parent)
    : QObject(parent) {
    qApp->installEventFilter(this);
}

FirstPaintReport* FirstPaintReport::startIfAsked(QObject* parent) {
    if (!qEnvironmentVariableIsSet("VANTORA_STARTUP_REPORT")) {
        return nullptr;
    }
    return new FirstPaintReport(parent);
}

qint64 FirstPaintReport::processAgeMs() {
    const qint64 startTicks = firstPaintStatField(22);
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (startTicks < 0 || !uptime.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const double upSeconds = uptime.readAll().split(' ').value(0).toDouble();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return qint64((upSeconds - double(startTicks) / ticks) * 1000);
}

qint64 FirstPaintReport::processorMs() {
    // utime and stime, in clock ticks, are the 14th and 15th fields.
    const qint64 user = firstPaintStatField(14);
    const qint64 system = firstPaintStatField(15);
    if (user < 0 || system < 0) {
        return -1;
    }
    return (user + system) * 1000 / sysconf(_SC_CLK_TCK);
}

qint64 FirstPaintReport::residentKiB() {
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

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event) {
    if (m_painted || event->type() != QEvent::Paint) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && qobject_cast<const MainWindow*>(widget->window()) != nullptr) {
        m_painted = true;
        // The window's picture reaches the screen when this paint returns; the line follows.
        QTimer::singleShot(0, this, &FirstPaintReport::report);
    }
    return false;
}

void FirstPaintReport::report() {
    qApp->removeEventFilter(this);
    std::fprintf(stderr, "first paint %lld ms, resident %lld KiB, processor %lld ms\n",
                 static_cast<long long>(processAgeMs()), static_cast<long long>(residentKiB()),
                 static_cast<long long>(processorMs()));
    std::fflush(stderr);
    deleteLater();
}

} // namespace vantora
