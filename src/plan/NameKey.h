#pragma once

#include <QString>
#include <QStringList>

namespace vantora {

// The key under which search and name texts are matched with stored ranks: the part before the
// first " · ", trimmed, lower-cased.
QString nameKey(const QString& text);

// The app's own-name phrases: the name's head and tagline and the subtitle, trimmed and
// lower-cased, each of three characters or more, without repeats.
QStringList ownNameSearches(const QString& name, const QString& subtitle);

} // namespace vantora
