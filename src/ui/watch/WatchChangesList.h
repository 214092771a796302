#pragma once

#include <QList>
#include <QWidget>

#include "tracking/WatchInsight.h"

namespace vantora {

// The changes found in a watched app's history, one row each, newest day first; a hint stands
// above them while there are two or fewer.
class WatchChangesList : public QWidget {
    Q_OBJECT

public:
    WatchChangesList(const QList<WatchInsight>& all, qsizetype visible, QWidget* parent = nullptr);

    static QString hint() { return QStringLiteral("Changes show here as Vantora checks it each day."); }
    // The titles of the rows shown, in order.
    QStringList rowTitles() const { return m_titles; }

private:
    QStringList m_titles;
};

} // namespace vantora
