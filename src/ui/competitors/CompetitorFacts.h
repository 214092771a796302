#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "appstore/ITunesAppDetail.h"

namespace vantora {

// One fact of the "On the App Store" grid.
struct FactTile {
    QString label;
    QString value;
    std::optional<QString> note;

    bool operator==(const FactTile& other) const = default;
};

// What the competitor page says of an app's lookup record, apart from any widget.
namespace CompetitorFacts {

// Rating, Price, Last update, On the store since, Size, Languages: three rows of two.
QList<FactTile> tiles(const ITunesAppDetail& detail, const QDateTime& now);
// "157.3 MB".
QString fileSizeText(qint64 bytes);
// "English, German, French, Japanese…".
QString languagesNote(const QStringList& codes);
// The notes or description without outer white space; none when nothing is left.
std::optional<QString> trimmedText(const std::optional<QString>& text);
// "What's new in version 2.1" or "What's new in its latest version".
QString whatsNewTitle(const std::optional<QString>& version);
// Whether a text of that many lines needs its More link under the line limit.
bool needsMoreLink(const QString& text, int lineLimit);

} // namespace CompetitorFacts

} // namespace vantora
