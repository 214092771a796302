#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "model/JSONValue.h"

namespace vantora {

// An app that a keyword analysis found for the app's main searches. Its App Store id is its
// identity and never changes; the other fields may.
class CompetitorApp {
public:
    CompetitorApp(QString appId, QString name, QString seller, QStringList genres,
                  QString description, qint64 ratingCount, qint64 hits, qint64 bestRank,
                  std::optional<double> sameKind);

    const QString& appId() const { return m_appId; }
    const QString& id() const { return m_appId; }

    QString name;
    QString seller;
    QStringList genres;
    QString description;
    qint64 ratingCount;
    // How many of the main searches showed it.
    qint64 hits;
    // Its best (smallest) position among those results.
    qint64 bestRank;
    // How likely it is the same kind of app as the user's; absent until judged.
    std::optional<double> sameKind;

private:
    QString m_appId;
};

// The one stored form of a competitor, an element of a run's "competitors": exactly the keys
// "app_id", "name", "same_kind" (null when not judged), "hits" and "ratings".
JSONValue competitorJSON(const CompetitorApp& app);

} // namespace vantora
