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
            number(value.toDouble());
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
        if (!first)
            m_out.append(',');
        first = false;
        if (m_options.pretty)
            newline(depth);
    }

    void close(char bracket, int depth) {
        if (m_options.pretty)
            newline(depth);
        m_out.append(bracket);
    }

    void newline(int depth) {
        m_out.append('\n');
        m_out.append(QByteArray(2 * depth, ' '));
    }

    void number(double number) {
        if (!std::isfinite(number)) {
            if (m_options.nonFiniteFails)
                throw EncodingError(
                    QStringLiteral("A number that is not finite cannot be written as JSON."));
            m_out.append("null");
            return;
        }
        char buffer[32];
        std::to_chars_result result;
        // Below 1e15 every whole double is exact as an integer, and the cast is in range.
        if (std::trunc(number) == number && std::fabs(number) < 1e15)
            result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<qint64>(number));
        else
            result = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr - buffer);
    }

    void string(const QString& text) {
        static const char hex[] = "0123456789abcdef";
        const QByteArray utf8 = text.toUtf8();
        m_out.append('"');
        for (const char c : utf8) {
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
                    m_out.append("\\u00");
                    m_out.append(hex[(c >> 4) & 0xf]);
                    m_out.append(hex[c & 0xf]);
                } else {
                    m_out.append(c);
                }
            }
        }
        m_out.append('"');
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
