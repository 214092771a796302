#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

#include "platform/Error.h"
#include "platform/JsonDecode.h"

// What the fuzz targets share: the input as Qt bytes, a selector byte for targets that drive
// several readers, and the rule that a reader's own documented failure is a correct answer.
namespace vantora::fuzz {

// The bytes libFuzzer hands over, as the Qt container every reader takes.
inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The first byte picks one of `count` readers; the rest is that reader's input.
struct Selected {
    unsigned choice = 0;
    QByteArray input;
};

inline Selected select(const uint8_t* data, size_t size, unsigned count) {
    if (size == 0)
        return {};
    return {static_cast<unsigned>(data[0]) % count, bytes(data + 1, size - 1)};
}

// Runs one read; the program's own errors are how a reader refuses input, anything else (a
// standard exception, a crash, a sanitizer report) is a fault and escapes to the fuzzer.
template<typename Read>
void refusalsAllowed(Read&& read) {
    try {
        read();
    } catch (const Error&) {
    }
}

// Some readers use Qt's event machinery; one application object serves the whole run.
inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vantora-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Reads a record, then reads back what it writes: a record the program saved must load again,
// so a failure of the second read escapes as a fault.
template<typename Record, typename Object>
void readAndReadBack(const Object& object) {
    refusalsAllowed([&] {
        const Record record = Record::fromJson(object);
        const auto written = record.toJson();
        try {
            (void)Record::fromJson(written);
        } catch (const Error& error) {
            qFatal("a written record does not read back: %s", error.what());
        }
    });
}

// The first byte picks one of the record types, the rest is the JSON object to read as it.
template<typename... Records>
void readOneRecord(const uint8_t* data, size_t size) {
    const Selected selected = select(data, size, sizeof...(Records));
    QJsonObject object;
    try {
        object = parseJsonObject(selected.input);
    } catch (const Error&) {
        return;
    }
    unsigned index = 0;
    ((index++ == selected.choice ? readAndReadBack<Records>(object) : void()), ...);
}

} // namespace vantora::fuzz
