#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/JsonWriter.h"

namespace vantora {

// Writes JSON text piece by piece in JsonWriter's form, for values kept in other shapes than
// Qt's: a caller opens containers, gives each object member's key before its value, and
// closes them; keys must come in code-point order already.
class JsonTextWriter {
public:
    explicit JsonTextWriter(const JsonWriteOptions& options = {})
        : m_options(options) {}

    void null();
    void boolean(bool value);
    // Throws EncodingError for a non-finite number under nonFiniteFails.
    void number(double value);
    // Digit for digit.
    void integer(qint64 value);
    void string(const QString& text);
    void openArray();
    void closeArray();
    void openObject();
    void key(const QString& name);
    void closeObject();

    QByteArray take() { return std::move(m_out); }

    // Appends text that is UTF-8 already as the inside of a JSON string, escaped as string()
    // escapes it: only its ASCII needs escapes, the rest is copied. Sized first and written in
    // place, as the text can be megabytes.
    static void appendEscapedUtf8(QByteArray& out, const QByteArray& text, bool escapeSlashes);

private:
    // Before a value: the separator and layout its place in an array asks for.
    void beginValue();
    void separate();
    void close(char bracket);
    void newline(qsizetype depth);
    void ascii(char c);
    void utf8(char32_t code);
    void escape(char16_t unit);

    JsonWriteOptions m_options;
    QByteArray m_out;
    // One entry per open container: whether it has no element yet.
    std::vector<bool> m_empty;
    bool m_afterKey = false;
};

} // namespace vantora
