/*
 * Measures wall time, processor time and resident memory for the benchmarks, and prints the spread
 * over several runs. Memory figures come from Linux's /proc, and the peak measurement is built on
 * the same status reader. Failures come back as values (-1 seconds, 0 bytes) instead of
 * exceptions, so callers must check for them.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include <sys/resource.h>

#include <QFile>
#include <QProcess>

namespace vantora::bench {

double bestSeconds(int runs, const std::function<void()>& work) {
    // Any real timing beats infinity; with no runs, infinity is what comes back.
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

double programSeconds(const QString& program, const QStringList& arguments,
                      const QByteArray& input, QByteArray* output) {
    QProcess process;
    if (!output) {
        process.setStandardOutputFile(QProcess::nullDevice());
    }
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return -1;
    }
    process.write(input);
    process.closeWriteChannel();
    // -1 waits without a time limit, so a program that never ends blocks the caller.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        return -1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (output) {
        *output = process.readAllStandardOutput();
    }
    return took.count();
}

qint64 peakRiseBytes(const std::function<void()>& work) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // "5" resets the peak resident size to the current one.
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
    clear.close();
    // Read after the reset, so that the baseline and the new peak start from the same level.
    const qint64 before = statusBytes("VmRSS:");
    work();
    return statusBytes("VmHWM:") - before;
}

qint64 statusBytes(const char* field, const QString& process) {
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            // The kernel gives these fields in kB: "VmRSS:  2048 kB" is cut to "2048" and becomes
            // 2097152 bytes.
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
        }
    }
    return 0;
}

double processorSeconds(bool children) {
    rusage usage{};
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double mebibytes(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

void printSpread(const char* label, std::vector<double> values, const char* note, int decimals) {
    if (values.empty()) {
        std::printf("  %-40s no runs\n", label);
        return;
    }
    std::sort(values.begin(), values.end());
    // The median is the upper middle value when the count is even: index 2 for both four and five
    // runs.
    std::printf("  %-40s min %.*f, median %.*f, max %.*f  %s\n", label, decimals, values.front(),
                decimals, values[values.size() / 2], decimals, values.back(), note);
}

} // namespace vantora::bench
