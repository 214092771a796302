#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "plan/CoverageLoss.h"
#include "plan/Packer.h"
#include "plan/SubtitleDiagnosis.h"

namespace vantora {

// The sentences of the Plan page's header and cards, built from fixed pieces and numbers.
namespace PlanTexts {

// "12 searches judged Mar 5 for the United Kingdom"
QString headerSubtitle(qsizetype rows, const QDateTime& createdAt, const QString& storefront);
QString headerInfo(qsizetype rows, const QString& title, const QString& storefront);
// The title card's sentence when no word is left to add.
QString titleEmptyText(const QString& title);
// "Already covers 3 strong searches"
QString coveredHeading(qsizetype n);
// "Covers 2 searches: a, b"
QString coversLine(const QStringList& covers);
// “a”, “b” and “c”
QString quotedWords(const QStringList& words);
// The verdict on a non-empty subtitle.
QString subtitleVerdict(const SubtitleAdvisor::Diagnosis& diagnosis, const QString& subtitle);
QString writtenToVersion(const QString& version);
QString pendingNote(const QString& version);
QString proposalsHeading(bool pendingOrApplied, bool repeats);
// The keyword field card's info text for its pack.
QString keywordFieldInfo(const Packer::Result& pack);
// The legend's three items; the first two are empty when not shown.
QString tickedLegend(qsizetype ticked);
QString fillLegend(qsizetype filled);
QString roomLegend(qsizetype characters);
// The live field comparison's headline and one ranked search the plan would lose.
QString pastingSummary(qsizetype adds, qsizetype drops);
QString lossSentence(const QString& search, qint64 rank, const QStringList& missing);
// The warning about ranked searches the plan would stop covering: the one search's sentence,
// or the dropped words of all of them (each once, sorted) with the first three searches named.
// None without losses.
std::optional<QString> lossWarning(const QList<CoverageLoss>& losses);
// “a”, “b”, and “c”: words quoted and joined as running text joins them.
QString quotedWordList(const QStringList& words);
// "12 characters are unused."
QString unusedCharacters(qint64 unused);

} // namespace PlanTexts

} // namespace vantora
