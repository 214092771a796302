/*
 * Reads a store's file through the caller's decoder, moves it aside when reading or decoding
 * fails, and encodes the JSON such files hold.
 */
#include "tracking/StoreFile.h"

#include <QFileInfo>

#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "platform/JsonWriter.h"

namespace vantora {

bool readStoreFile(const QString& path, const std::function<void(const QByteArray&)>& decode) {
    if (!QFileInfo::exists(path)) {
        return true;
    }
    if (const std::optional<QByteArray> data = readOwnFile(path)) {
        try {
            decode(*data);
            return true;
        } catch (const Error&) {
            // Kept below, out of the way of the next save.
        }
    }
    // A failed read and a decoder's Error both end here; an empty result means the move failed.
    return !moveAsideUnreadable(path).isEmpty();
}

QByteArray encodeStoreFile(const QJsonObject& object) {
    JsonWriteOptions options;
    options.escapeSlashes = true;
    return JsonWriter::write(object, options);
}

} // namespace vantora
