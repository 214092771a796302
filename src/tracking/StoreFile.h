#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vantora {

// Reads a tracking store's file and hands its bytes to decode, which throws an Error for data
// it cannot use. A missing file is simply empty. A file that exists but cannot be read or
// decoded is moved aside, so the store's next save cannot erase it. Returns false only when
// such a file could not be moved: the store must then leave it alone until it can be.
bool readStoreFile(const QString& path, const std::function<void(const QByteArray&)>& decode);

// The one JSON form of the tracking files: compact, slashes escaped.
QByteArray encodeStoreFile(const QJsonObject& object);

} // namespace vantora
