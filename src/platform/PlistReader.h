#pragma once

#include <QByteArray>
#include <QVariant>

#include "platform/Error.h"

namespace vantora {

// Raised when bytes are not a property list the reader understands.
class PlistError : public Error {
public:
    PlistError();
};

// Reads XML and binary property lists into Qt values: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, integers qint64, reals double, Booleans bool, dates QDateTime
// (UTC), data QByteArray and keyed-archive ids quint64.
class PlistReader {
public:
    // Throws PlistError for anything that is not a whole property list.
    static QVariant read(const QByteArray& data);
};

} // namespace vantora
