#pragma once

#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include "platform/persistence/PersistentModel.h"

namespace vantora {

class EntityDescription;
class KeywordResult;
class TrackedApp;

// The stored record of one finished keyword analysis of an app; it owns the judged searches.
class AnalysisRun : public PersistentModel {
public:
    static constexpr int AppProperty = 11;
    static constexpr int KeywordsProperty = 12;

    AnalysisRun();

    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& value) { setIfChanged(m_id, value); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime& value) { setIfChanged(m_createdAt, value); }
    QString storefront() const { return m_storefront; }
    void setStorefront(const QString& value) { setIfChanged(m_storefront, value); }
    QString judge() const { return m_judge; }
    void setJudge(const QString& value) { setIfChanged(m_judge, value); }
    double weightIntent() const { return m_weightIntent; }
    void setWeightIntent(double value) { setIfChanged(m_weightIntent, value); }
    double weightSerp() const { return m_weightSerp; }
    void setWeightSerp(double value) { setIfChanged(m_weightSerp, value); }
    double weightRealism() const { return m_weightRealism; }
    void setWeightRealism(double value) { setIfChanged(m_weightRealism, value); }
    double minScore() const { return m_minScore; }
    void setMinScore(double value) { setIfChanged(m_minScore, value); }
    bool selectionInitialized() const { return m_selectionInitialized; }
    void setSelectionInitialized(bool value) { setIfChanged(m_selectionInitialized, value); }
    QByteArray metaJSON() const { return m_metaJSON; }
    void setMetaJSON(const QByteArray& value) { setIfChanged(m_metaJSON, value); }
    QByteArray listingJSON() const { return m_listingJSON; }
    void setListingJSON(const QByteArray& value) { setIfChanged(m_listingJSON, value); }

    // The owning app; setting it appends the run to the app's runs.
    std::shared_ptr<TrackedApp> app() const;
    void setApp(const std::shared_ptr<TrackedApp>& app);
    // The judged searches, in the order they were appended; appending points their run here.
    QList<std::shared_ptr<KeywordResult>> keywords() const;
    void appendKeyword(const std::shared_ptr<KeywordResult>& keyword);

private:
    QUuid m_id;
    QDateTime m_createdAt;
    QString m_storefront;
    QString m_judge;
    double m_weightIntent = 0;
    double m_weightSerp = 0;
    double m_weightRealism = 0;
    double m_minScore = 0;
    bool m_selectionInitialized = false;
    QByteArray m_metaJSON;
    QByteArray m_listingJSON;
};

} // namespace vantora
