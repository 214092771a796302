/*
 * Builds Qt strings from UTF-8 literals and prints them quoted in test failures.
 */
#include "support/TestStrings.h"

namespace vantora::test {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

QStringList words(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* word : list) {
        result.append(q(word));
    }
    return result;
}

} // namespace vantora::test

// Outside the namespace because GoogleTest finds it by argument-dependent lookup, beside the
// global QString.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
