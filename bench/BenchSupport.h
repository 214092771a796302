#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

namespace vantora::bench {

// The fastest of `runs` timings of the work, in seconds.
double bestSeconds(int runs, const std::function<void()>& work);

// Seconds a program took to run to its end with its output thrown away; negative when it could
// not be started or failed.
double programSeconds(const QString& program, const QStringList& arguments,
                      const QByteArray& input = QByteArray(), QByteArray* output = nullptr);

// The process's peak resident memory is reset, then the work runs; returns how far the peak rose
// above the memory resident before it, in bytes.
qint64 peakRiseBytes(const std::function<void()>& work);

// A field of /proc/PROCESS/status ("VmRSS:", "VmHWM:") in bytes; 0 when it cannot be read.
qint64 statusBytes(const char* field, const QString& process = QStringLiteral("self"));

// Processor seconds (user and system) this process, or its finished children, have used so far.
double processorSeconds(bool children = false);

double mebibytes(qint64 bytes);

// Prints one figure measured over several runs as its min, median and max, after the label and
// before the note (a unit or a goal), with `decimals` places.
void printSpread(const char* label, std::vector<double> values, const char* note,
                 int decimals = 2);

} // namespace vantora::bench
