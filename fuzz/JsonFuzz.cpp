// JSON from services and files through the strict decoders every record reader is built on.
#include <QJsonArray>
#include <QJsonObject>

#include "FuzzInput.h"
#include "model/JSONValue.h"
#include "platform/JsonDecode.h"

using namespace vantora;

namespace {

// Asks for every member as every type, as the record readers do.
void decodeMembers(const QJsonObject& object, int depth) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // Each request has its own guard, because a member of one type is refused by readers of
        // another, and that refusal must not keep the next reader from running.
        fuzz::refusalsAllowed([&] { (void)requireString(object, key); });
        fuzz::refusalsAllowed([&] { (void)requireDouble(object, key); });
        fuzz::refusalsAllowed([&] { (void)requireInt(object, key); });
        fuzz::refusalsAllowed([&] { (void)requireBool(object, key); });
        fuzz::refusalsAllowed([&] { (void)optionalStringList(object, key); });
        fuzz::refusalsAllowed([&] { (void)optionalInt(object, key); });
        // The top object is depth 0, so objects down to depth 4 are decoded and deeper ones are
        // left, which bounds the recursion on heavily nested input.
        if (depth < 4) {
            if (it.value().isObject())
                decodeMembers(it.value().toObject(), depth + 1);
            if (it.value().isArray()) {
                for (const QJsonValue& element : it.value().toArray()) {
                    // Only objects directly in the array are followed; an array within an array is
                    // not entered.
                    if (element.isObject())
                        decodeMembers(element.toObject(), depth + 1);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::refusalsAllowed([&] {
        const QJsonValue value = parseJson(input);
        if (value.isObject())
            decodeMembers(value.toObject(), 0);
        (void)decodeStringList(value, QStringLiteral("value"));
        (void)decodeInt(value, QStringLiteral("value"));
    });
    fuzz::refusalsAllowed([&] { (void)parseJsonArray(input); });
    // Input that JSONValue refuses at the first read ends here as a correct answer.
    fuzz::refusalsAllowed([&] {
        // What the program's own JSON value writes, it reads back.
        const JSONValue value = JSONValue::fromJson(input);
        // The inner catch has to stand within the guard: an Error from the second read would
        // otherwise be swallowed as an ordinary refusal, while qFatal ends the run.
        try {
            (void)JSONValue::fromJson(value.toJson());
        } catch (const Error& error) {
            qFatal("written JSON does not read back: %s", error.what());
        }
    });
    return 0;
}
