#pragma once

#include <functional>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vantora {

// One JSON file holding an array of records, rewritten whole and atomically on every save. A
// record that does not read is skipped rather than taking the others with it, and a file that
// held anything unreadable is moved aside before the first save replaces it, so nothing the
// program could not read is ever erased.
class RecordFile {
public:
    explicit RecordFile(QString path);

    QString path() const { return m_path; }

    // Hands each object of the file's array to `read`, in file order; `read` throws (a
    // DecodingError) for a record it cannot take. A missing file reads as no records.
    void load(const std::function<void(const QJsonObject&)>& read);

    // Writes the records compactly with sorted keys and escaped slashes, creating the folder.
    // On failure, the reason, the old file then left as it was; the outcome is noted in
    // OwnFileSaves either way.
    std::optional<QString> save(const QJsonArray& records);

private:
    QString m_path;
    // The file on disk holds something load could not read.
    bool m_keepAside = false;
};

} // namespace vantora
