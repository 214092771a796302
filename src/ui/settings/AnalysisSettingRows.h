#pragma once

#include <QList>
#include <QString>

namespace vantora {

// The numeric settings of every keyword analysis as the Analysis tab offers them.
struct AnalysisSettingRow {
    QString key;
    QString title;
    int minimum;
    int maximum;
    int step;
    int fallback;

    static const QList<AnalysisSettingRow>& all();
    // The value a step from the stored one lands on, within the row's range; a stored value
    // outside the range steps to the nearest end.
    int stepped(qint64 stored, int direction) const;
};

} // namespace vantora
