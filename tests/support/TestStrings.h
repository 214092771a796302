#pragma once

#include <initializer_list>
#include <ostream>

#include <QString>
#include <QStringList>

namespace vantora::test {

// Short spellings for texts in tables of cases; the sources are UTF-8.
QString q(const char* text);
QStringList words(std::initializer_list<const char*> list);

} // namespace vantora::test

// Lets failed expectations show texts as text rather than as bytes.
void PrintTo(const QString& text, std::ostream* out);
