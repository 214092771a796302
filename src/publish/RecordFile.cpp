/*
 * Loads and saves a JSON array file, with m_keepAside carrying what load found over to save. Load
 * has to run before the first save, since only load sets that flag.
 */
#include "publish/RecordFile.h"

#include <exception>

#include <QFileInfo>

#include "platform/FileWriting.h"
#include "platform/JsonDecode.h"
#include "platform/JsonWriter.h"
#include "platform/OwnFileSaves.h"

namespace vantora {

RecordFile::RecordFile(QString path)
    : m_path(std::move(path)) {}

void RecordFile::load(const std::function<void(const QJsonObject&)>& read) {
    const auto data = readOwnFile(m_path);
    if (!data) {
        // No data from a file that exists means it could not be read; a missing file leaves the
        // flag down.
        m_keepAside = QFileInfo::exists(m_path);
        return;
    }
    QJsonArray array;
    try {
        array = parseJsonArray(*data);
    } catch (const std::exception&) {
        m_keepAside = true;
        return;
    }
    for (const QJsonValue& element : array) {
        try {
            read(decodeObject(element, QStringLiteral("a record")));
        } catch (const std::exception&) {
            // The loop goes on after a bad record: with the second of three bad, the third is
            // still read.
            m_keepAside = true;
        }
    }
}

std::optional<QString> RecordFile::save(const QJsonArray& records) {
    if (m_keepAside) {
        if (std::optional<QString> reason = OwnFileSaves::setAsideUnreadable(m_path)) {
            return reason;
        }
        // Cleared only once the move succeeded, so a failed move is tried again by the next save.
        m_keepAside = false;
    }
    JsonWriteOptions options;
    options.escapeSlashes = true;
    return OwnFileSaves::write(m_path, JsonWriter::write(records, options));
}

} // namespace vantora
