#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "model/Judgment.h"
#include "model/SerpEntry.h"
#include "platform/persistence/PersistentModel.h"

namespace vantora {

class AnalysisRun;
class EntityDescription;
struct ScoredKeyword;

// The stored record of one judged search of one analysis run.
class KeywordResult : public PersistentModel {
public:
    static constexpr int RunProperty = 15;

    KeywordResult();
    // A new, unticked result of the scored keyword with the same id, belonging to no run yet.
    explicit KeywordResult(const ScoredKeyword& scored);

    static const EntityDescription& entityDescription();
    const EntityDescription& entity() const override;

    QUuid id() const { return m_id; }
    void setId(const QUuid& value) { setIfChanged(m_id, value); }
    QString text() const { return m_text; }
    void setText(const QString& value) { setIfChanged(m_text, value); }
    QString source() const { return m_source; }
    void setSource(const QString& value) { setIfChanged(m_source, value); }
    QByteArray originsJSON() const { return m_originsJSON; }
    void setOriginsJSON(const QByteArray& value) { setIfChanged(m_originsJSON, value); }
    double intent() const { return m_intent; }
    void setIntent(double value) { setIfChanged(m_intent, value); }
    std::optional<double> serpFit() const { return m_serpFit; }
    void setSerpFit(const std::optional<double>& value) { setIfChanged(m_serpFit, value); }
    double realism() const { return m_realism; }
    void setRealism(double value) { setIfChanged(m_realism, value); }
    QByteArray realismProbsJSON() const { return m_realismProbsJSON; }
    void setRealismProbsJSON(const QByteArray& value) { setIfChanged(m_realismProbsJSON, value); }
    double realismConfidence() const { return m_realismConfidence; }
    void setRealismConfidence(double value) { setIfChanged(m_realismConfidence, value); }
    QString kind() const { return m_kind; }
    void setKind(const QString& value) { setIfChanged(m_kind, value); }
    QByteArray kindProbsJSON() const { return m_kindProbsJSON; }
    void setKindProbsJSON(const QByteArray& value) { setIfChanged(m_kindProbsJSON, value); }
    double kindConfidence() const { return m_kindConfidence; }
    void setKindConfidence(double value) { setIfChanged(m_kindConfidence, value); }
    QByteArray serpJSON() const { return m_serpJSON; }
    void setSerpJSON(const QByteArray& value) { setIfChanged(m_serpJSON, value); }
    bool selected() const { return m_selected; }
    void setSelected(bool value) { setIfChanged(m_selected, value); }
    std::optional<qint64> inputTokens() const { return m_inputTokens; }
    void setInputTokens(const std::optional<qint64>& value) { setIfChanged(m_inputTokens, value); }

    // The owning run; setting it appends the result to the run's keywords.
    std::shared_ptr<AnalysisRun> run() const;
    void setRun(const std::shared_ptr<AnalysisRun>& run);

    // The origin tags; empty when the column does not read.
    QStringList origins() const;
    // The top results in result order; empty when the column does not read.
    QList<SerpEntry> serp() const;
    // The judgment rebuilt from the stored answers; its judge is the run's, empty without a run.
    Judgment judgment() const;

private:
    QUuid m_id;
    QString m_text;
    QString m_source;
    QByteArray m_originsJSON;
    double m_intent = 0;
    std::optional<double> m_serpFit;
    double m_realism = 0;
    QByteArray m_realismProbsJSON;
    double m_realismConfidence = 0;
    QString m_kind;
    QByteArray m_kindProbsJSON;
    double m_kindConfidence = 0;
    QByteArray m_serpJSON;
    bool m_selected = false;
    std::optional<qint64> m_inputTokens;
};

} // namespace vantora
