#include "platform/JsonWriter.h"

#include <charconv>
#include <cmath>

#include <QStringList>

#include "platform/TextForms.h"

namespace vantora {

namespace {

class Writer {
public:
    explicit Writer(const JsonWriter::Options& options)
        : m_options(options) {}

    QByteArray take() { return std::move(m_out); }

    void value(const QJsonValue& value, int depth) {
        switch (value.type()) {
        case QJsonValue::Bool:
            m_out.append(value.toBool() ? "true" : "false");
            break;
        case QJsonValue::Double:
            numberValue(value);
            break;
        case QJsonValue::String:
            string(value.toString());
            break;
        case QJsonValue::Array:
            array(value.toArray(), depth);
            break;
        case QJsonValue::Object:
            object(value.toObject(), depth);
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            m_out.append("null");
            break;
        }
    }

    void array(const QJsonArray& array, int depth) {
        if (array.isEmpty()) {
            m_out.append("[]");
            return;
        }
        m_out.append('[');
        bool first = true;
        for (const QJsonValue& element : array) {
            separate(first, depth + 1);
            value(element, depth + 1);
        }
        close(']', depth);
    }

    void object(const QJsonObject& object, int depth) {
        if (object.isEmpty()) {
            m_out.append("{}");
            return;
        }
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end(), TextForms::codePointLess);
        m_out.append('{');
        bool first = true;
        for (const QString& key : std::as_const(keys)) {
            separate(first, depth + 1);
            string(key);
            m_out.append(m_options.pretty ? " : " : ":");
            value(object.value(key), depth + 1);
        }
        close('}', depth);
    }

private:
    void separate(bool& first, int depth) {
        if (!first) {
            m_out.append(',');
        }
        first = false;
        if (m_options.pretty) {
            newline(depth);
        }
    }

    void close(char bracket, int depth) {
        if (m_options.pretty) {
            newline(depth);
        }
        m_out.append(bracket);
    }

    void newline(int depth) {
        m_out.append('\n');
        m_out.append(QByteArray(2 * depth, ' '));
    }

    // Qt keeps every whole number that fits 64 bits as an integer, whether it was made from a
    // double or not; one that no double holds exactly is written digit for digit, the rest
    // take the double's form, which reads back to the same integer.
    void numberValue(const QJsonValue& value) {
        if (value.toVariant().typeId() == QMetaType::LongLong) {
            const qint64 whole = value.toInteger();
            const double asDouble = double(whole);
            if (!(asDouble < 9223372036854775808.0) || qint64(asDouble) != whole) {
                integer(whole);
                return;
            }
        }
        number(value.toDouble());
    }

    void number(double number) {
        if (!std::isfinite(number)) {
            if (m_options.nonFiniteFails) {
                throw EncodingError(
                    QStringLiteral("A number that is not finite cannot be written as JSON."));
            }
            m_out.append("null");
            return;
        }
        // Below 1e15 every whole double is exact as an integer, and the cast is in range.
        if (std::trunc(number) == number && std::fabs(number) < 1e15) {
            integer(static_cast<qint64>(number));
            return;
        }
        char buffer[32];
        // Larger whole numbers take the exponent form: the plain form would spell out digits
        // the double never held.
        const std::to_chars_result result =
            std::trunc(number) == number ? std::to_chars(buffer, buffer + sizeof buffer, number,
                                                         std::chars_format::scientific)
                                         : std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr - buffer);
    }

    void integer(qint64 number) {
        char buffer[24];
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr - buffer);
    }

    void string(const QString& text) {
        m_out.append('"');
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = text[i].unicode();
            if (unit < 0x80) {
                ascii(char(unit));
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                       QChar::isLowSurrogate(text[i + 1].unicode())) {
                utf8(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
                ++i;
            } else if (QChar::isSurrogate(unit)) {
                // A lone surrogate has no UTF-8 form; the escape keeps it instead of a "?".
                escape(unit);
            } else {
                utf8(unit);
            }
        }
        m_out.append('"');
    }

    void ascii(char c) {
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '/':
            m_out.append(m_options.escapeSlashes ? "\\/" : "/");
            break;
        case '\b':
            m_out.append("\\b");
            break;
        case '\f':
            m_out.append("\\f");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                escape(char16_t(c));
            } else {
                m_out.append(c);
            }
        }
    }

    void utf8(char32_t code) {
        if (code < 0x800) {
            m_out.append(char(0xc0 | (code >> 6)));
        } else {
            if (code < 0x10000) {
                m_out.append(char(0xe0 | (code >> 12)));
            } else {
                m_out.append(char(0xf0 | (code >> 18)));
                m_out.append(char(0x80 | ((code >> 12) & 0x3f)));
            }
            m_out.append(char(0x80 | ((code >> 6) & 0x3f)));
        }
        m_out.append(char(0x80 | (code & 0x3f)));
    }

    void escape(char16_t unit) {
        static const char hex[] = "0123456789abcdef";
        m_out.append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) {
            m_out.append(hex[(unit >> shift) & 0xf]);
        }
    }

    JsonWriter::Options m_options;
    QByteArray m_out;
};

} // namespace

EncodingError::EncodingError(QString message)
    : Error(std::move(message)) {}

QByteArray JsonWriter::write(const QJsonValue& value, const Options& options) {
    Writer writer(options);
    writer.value(value, 0);
    return writer.take();
}

QByteArray JsonWriter::write(const QJsonObject& object, const Options& options) {
    Writer writer(options);
    writer.object(object, 0);
    return writer.take();
}

QByteArray JsonWriter::write(const QJsonArray& array, const Options& options) {
    Writer writer(options);
    writer.array(array, 0);
    return writer.take();
}

} // namespace vantora
