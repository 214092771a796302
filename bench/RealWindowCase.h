#pragma once

#include <QList>
#include <QString>

namespace vantora::bench {

// One screen timed in a real window: its name on the command line of the process that runs it
// and the title its figures are printed under.
struct RealWindowCaseInfo {
    QString name;
    QString title;
};

QList<RealWindowCaseInfo> realWindowCases();

// Runs one case once in this process, on the platform QT_QPA_PLATFORM names, and prints its
// figures as "figure<TAB>label<TAB>value" lines and remarks as "note<TAB>text"; the process's
// exit status.
int runRealWindowCase(const QString& name, int argc, char** argv);

} // namespace vantora::bench
