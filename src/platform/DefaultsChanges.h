#pragma once

#include <QObject>
#include <QString>

namespace vantora {

// Says that a value of the user defaults was written or removed. Every store object on the same
// file shares one set of values, and each window reads through its own, so the news goes out
// program-wide with the file it concerns.
class DefaultsChanges : public QObject {
    Q_OBJECT

public:
    static DefaultsChanges& shared();

signals:
    void changed(const QString& filePath, const QString& key);
};

} // namespace vantora
