#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "appstore/AppReview.h"

namespace vantora {

// Readers of the store's JSON feeds (top charts, customer reviews). None of them fails: a body
// of another shape gives no entries.

// The entry objects of a feed body: "feed" → "entry", a list of objects or one object.
QList<QJsonObject> feedEntries(const QByteArray& body);

// The "im:id" of a chart entry ("id" → "attributes" → "im:id").
std::optional<QString> chartEntryId(const QJsonObject& entry);
// The app ids of a chart feed, in chart order.
QStringList parseTopChart(const QByteArray& body);

// An internet date and time with a zone and whole seconds ("2024-01-31T09:15:00-07:00").
std::optional<QDateTime> parseFeedDate(const QString& text);
// One review entry; nothing when its rating label is not a decimal integer.
std::optional<AppReview> parseReviewEntry(const QJsonObject& entry);
// The reviews of a customer-review feed, in feed order.
QList<AppReview> parseReviewFeed(const QByteArray& body);

} // namespace vantora
