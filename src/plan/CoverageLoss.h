#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// A followed search the live listing covers fully and a planned listing would not. Lists tell
// losses apart by `search`, which is unique within one list.
struct CoverageLoss {
    QString search;
    // The app's current rank for the search.
    qint64 rank = 0;
    // The words of the search the planned listing lacks.
    QStringList missing;

    const QString& id() const { return search; }

    bool operator==(const CoverageLoss& other) const = default;
};

} // namespace vantora
