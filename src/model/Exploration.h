#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include "platform/persistence/PersistentModel.h"

namespace vantora {

class EntityDescription;

// One saved niche exploration: its seed, name, storefront and its results as JSON.
class Exploration : public PersistentModel {
public:
    Exploration();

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
