#include "platform/PlistReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <plist/plist.h>

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include "platform/PlistGuard.h"

namespace vantora {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

struct CharFree {
    void operator()(char* text) const { std::free(text); }
};

QString takeString(char* raw) {
    std::unique_ptr<char, CharFree> owned(raw);
    return owned ? QString::fromUtf8(owned.get()) : QString();
}

// A date's seconds from 2001 as libplist holds them. Its getter drops the sign of the fraction
// (half a second before 2001 reads as half a second after), so the date is written back out as
// a binary property list on its own, whose one object is the date marker and the value as a
// big-endian double.
double dateSeconds(plist_t node) {
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &raw, &length);
    std::unique_ptr<char, CharFree> owned(raw);
    constexpr uint32_t headerBytes = 8;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
    if (!bytes || length < headerBytes + 9 || bytes[headerBytes] != 0x33) {
        throw PlistError();
    }
    uint64_t bits = 0;
    for (uint32_t index = headerBytes + 1; index < headerBytes + 9; ++index) {
        bits = (bits << 8) | bytes[index];
    }
    double seconds = 0;
    std::memcpy(&seconds, &bits, sizeof seconds);
    if (!std::isfinite(seconds)) {
        throw PlistError();
    }
    return seconds;
}

QVariant convert(plist_t node, int depth) {
    if (depth > PlistGuard::maxDepth) {
        throw PlistError();
    }
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        std::unique_ptr<void, void (*)(void*)> ownedIter(iter, std::free);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            const QString name = takeString(key);
            map.insert(name, convert(value, depth + 1));
        }
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        // The iterator walks the list once; asking for each index walks it from the start.
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        std::unique_ptr<void, void (*)(void*)> ownedIter(iter, std::free);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, iter, &item);
            if (!item) {
                break;
            }
            list.append(convert(item, depth + 1));
        }
        return list;
    }
    case PLIST_STRING: {
        // Read with its length: a string may hold NUL bytes, which the copying getter
        // asserts against.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text || length > uint64_t(std::numeric_limits<qsizetype>::max())) {
            throw PlistError();
        }
        return QString::fromUtf8(text, qsizetype(length));
    }
    case PLIST_KEY: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers arrive in two's complement.
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_DATE:
        return QDateTime::fromMSecsSinceEpoch(
            PlistGuard::epochOffset * 1000 + std::llround(dateSeconds(node) * 1000.0), Qt::UTC);
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        std::unique_ptr<char, CharFree> owned(bytes);
        return QByteArray(owned.get(), qsizetype(length));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return quint64(value);
    }
    default:
        throw PlistError();
    }
}

} // namespace

PlistError::PlistError()
    : Error(QStringLiteral("The data is not a readable property list.")) {}

QVariant PlistReader::read(const QByteArray& data) {
    // libplist aborts or recurses without bound on some inputs, and reads others wrongly;
    // those never reach it.
    PlistGuard::check(data);
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root) {
        throw PlistError();
    }
    std::unique_ptr<void, PlistFree> owned(root);
    return convert(root, 0);
}

} // namespace vantora
