#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "model/JSONValue.h"
#include "model/Listing.h"
#include "model/Weights.h"
#include "platform/persistence/PersistentModel.h"

namespace vantora {

struct AnalysisResults;
class EntityDescription;
class KeywordResult;
class TrackedApp;

// The stored record of one finished keyword analysis of an app; it owns the judged searches.
class AnalysisRun : public PersistentModel {
public:
    static constexpr int AppProperty = 11;
    static constexpr int KeywordsProperty = 12;

    // A candidate search kept in the run's side results, with its composite score.
    struct PoolEntry {
        QString text;
        double score = 0;

        bool operator==(const PoolEntry& other) const = default;
    };

    AnalysisRun();
    // A new run of the finished analysis, with a fresh id and no app and no keyword results: the
    // caller inserts it and attaches it and one result per scored keyword.
    explicit AnalysisRun(const AnalysisResults& results);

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
    // The texts of the judged searches in the same order; a run whose searches memory does not
    // hold yet is read for the texts alone and its searches stay unread.
    QStringList keywordTexts() const;

    // The analysed listing; absent when the column does not read as one.
    std::optional<Listing> listing() const;
    // The run's statistics and side results; null when the column does not read as JSON.
    JSONValue meta() const;
    // The run's main searches in order; texts only, other elements are skipped.
    QStringList seeds() const;
    // Same-kind score per App Store id: scores recorded under "kinds" win over the verdicts the
    // run gave its competitors. A score that is not finite counts as 0.
    QMap<QString, double> competitorKinds() const;
    // Candidate searches of the run scoring at least minScore, best first and otherwise in
    // stored order, leaving out brand and unrelated ones and those whose lower-cased text, as
    // stored or with its white space collapsed, is in excluding. A score that is not finite
    // counts as 0.
    QList<PoolEntry> pool(double minScore, const QSet<QString>& excluding) const;
    // The classifier model named by judge, or the default model when judge names none.
    QString judgeModel() const;
    Weights weights() const;

    // Records same-kind scores under "kinds" in the meta object, replacing earlier ones for the
    // same apps; does nothing when kinds is empty or the meta object does not read. Not saved.
    void mergeKinds(const QMap<QString, double>& kinds);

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
