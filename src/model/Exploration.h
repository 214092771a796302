#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

#include "model/ExploreResults.h"
#include "platform/persistence/PersistentModel.h"

namespace vantora {

class EntityDescription;

// One saved niche exploration: its seed, name, storefront and its results as JSON.
class Exploration : public PersistentModel {
public:
    Exploration();
    // A new exploration of the results, dated when they were produced; the storefront is kept
    // lower-cased and the seed exactly as typed. Results that cannot be encoded leave
    // resultsJSON empty, so the exploration still exists with no results.
    Exploration(const QString& seed, const QString& name, const QString& storefront,
                const ExploreResults& results);

    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& value) { setIfChanged(m_id, value); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& value) { setIfChanged(m_createdAt, value); }
    QString seed() const { return m_seed; }
    void setSeed(const QString& value) { setIfChanged(m_seed, value); }
    QString name() const { return m_name; }
    void setName(const QString& value) { setIfChanged(m_name, value); }
    QString storefront() const { return m_storefront; }
    void setStorefront(const QString& value) { setIfChanged(m_storefront, value); }
    QByteArray resultsJSON() const { return m_resultsJSON; }
    void setResultsJSON(const QByteArray& value) { setIfChanged(m_resultsJSON, value); }
    QByteArray keptJSON() const { return m_keptJSON; }
    void setKeptJSON(const QByteArray& value) { setIfChanged(m_keptJSON, value); }

    // Decoded on every read; absent when resultsJSON is empty or does not decode.
    std::optional<ExploreResults> results() const;

    // The searches the user keeps; empty when keptJSON is empty or not an array of strings.
    QSet<QString> kept() const;
    // Stored in ascending plain text order, so equal sets always give equal bytes.
    void setKept(const QSet<QString>& texts);

private:
    QUuid m_id;
    QDateTime m_createdAt;
    QString m_seed;
    QString m_name;
    QString m_storefront;
    QByteArray m_resultsJSON;
    QByteArray m_keptJSON;
};

} // namespace vantora
