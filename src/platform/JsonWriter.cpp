/*
 * Turns a tree of Qt JSON values into text by walking it depth first and feeding a JsonTextWriter,
 * which handles separators, layout and escapes. Writer::value picks the call for each type and
 * recurses through array and object. Each write call builds its own Writer, so nothing carries
 * over from one document to the next.
 */
#include "platform/JsonWriter.h"

#include <algorithm>

#include <QStringList>

#include "platform/JsonTextWriter.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

// Walks Qt's values.
class Writer {
public:
    explicit Writer(const JsonWriter::Options& options)
        : m_text(options) {}

    QByteArray take() { return m_text.take(); }

    void value(const QJsonValue& value) {
        switch (value.type()) {
        case QJsonValue::Bool:
            m_text.boolean(value.toBool());
            break;
        case QJsonValue::Double:
            numberValue(value);
            break;
        case QJsonValue::String:
            m_text.string(value.toString());
            break;
        case QJsonValue::Array:
            array(value.toArray());
            break;
        case QJsonValue::Object:
            object(value.toObject());
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            // JSON has no undefined, so it is written as null too.
            m_text.null();
            break;
        }
    }

    void array(const QJsonArray& array) {
        m_text.openArray();
        for (const QJsonValue& element : array) {
            value(element);
        }
        m_text.closeArray();
    }

    void object(const QJsonObject& object) {
        QStringList keys = object.keys();
        // JsonTextWriter writes keys in the order they arrive, so the stable order has to be made
        // here, before the first key.
        std::sort(keys.begin(), keys.end(), TextForms::codePointLess);
        m_text.openObject();
        for (const QString& key : std::as_const(keys)) {
            m_text.key(key);
            value(object.value(key));
        }
        m_text.closeObject();
    }

private:
    // Qt keeps every whole number that fits 64 bits as an integer, whether it was made from a
    // double or not; one that no double holds exactly is written digit for digit, the rest
    // take the double's form, which reads back to the same integer.
    void numberValue(const QJsonValue& value) {
        if (value.toVariant().typeId() == QMetaType::LongLong) {
            const qint64 whole = value.toInteger();
            const double asDouble = double(whole);
            // The largest qint64 rounds up to 2^63 as a double, which no longer fits the type, so
            // the range is tested before casting back. 9007199254740993 comes back as
            // 9007199254740992, differs, and is written digit for digit.
            if (!(asDouble < 9223372036854775808.0) || qint64(asDouble) != whole) {
                m_text.integer(whole);
                return;
            }
        }
        m_text.number(value.toDouble());
    }

    JsonTextWriter m_text;
};

} // namespace

EncodingError::EncodingError(QString message)
    : Error(std::move(message)) {}

QByteArray JsonWriter::write(const QJsonValue& value, const Options& options) {
    Writer writer(options);
    writer.value(value);
    return writer.take();
}

QByteArray JsonWriter::write(const QJsonObject& object, const Options& options) {
    Writer writer(options);
    writer.object(object);
    return writer.take();
}

QByteArray JsonWriter::write(const QJsonArray& array, const Options& options) {
    Writer writer(options);
    writer.array(array);
    return writer.take();
}

} // namespace vantora
