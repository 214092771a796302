/*
 * Words the menu labels and the delete question, and changes ticks, for a set of searches named by
 * their ids. The tick functions walk the run's results and write to them in place, while copying
 * and the delete title read the row list they are handed. Nothing is kept between calls.
 */
#include "ui/keywords/KeywordActions.h"

#include <memory>

#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "model/Storefront.h"

namespace vantora::KeywordActions {

namespace {

QString keywordActionsCounted(qsizetype n, const QString& one, const QString& before,
                              const QString& after) {
    // Only exactly 1 takes the singular text. 0 is counted like the rest, so tickLabel(0) gives
    // “Tick 0 Searches” and trackLabel(3) gives “Track 3 in Rankings”.
    return n == 1 ? one : before + QString::number(n) + after;
}

} // namespace

QString tickLabel(qsizetype n) {
    return keywordActionsCounted(n, QStringLiteral("Tick"), QStringLiteral("Tick "),
                                 QStringLiteral(" Searches"));
}

QString untickLabel(qsizetype n) {
    return keywordActionsCounted(n, QStringLiteral("Untick"), QStringLiteral("Untick "),
                                 QStringLiteral(" Searches"));
}

QString copyLabel(qsizetype n) {
    return keywordActionsCounted(n, QStringLiteral("Copy Search"), QStringLiteral("Copy "),
                                 QStringLiteral(" Searches"));
}

QString trackLabel(qsizetype n) {
    return keywordActionsCounted(n, QStringLiteral("Track in Rankings"),
                                 QStringLiteral("Track "), QStringLiteral(" in Rankings"));
}

QString deleteLabel(qsizetype n) {
    return keywordActionsCounted(n, QStringLiteral("Delete Search…"), QStringLiteral("Delete "),
                                 QStringLiteral(" Searches…"));
}

TickChoices tickChoices(const AnalysisRun& run, const QSet<QUuid>& targets) {
    TickChoices choices;
    // Targets with mixed ticks set both flags, and with no target found both stay false.
    for (const auto& result : run.keywords()) {
        if (targets.contains(result->id())) {
            (result->selected() ? choices.untick : choices.tick) = true;
        }
    }
    return choices;
}

void setTicks(AnalysisRun& run, const QSet<QUuid>& targets, bool ticked) {
    for (const auto& result : run.keywords()) {
        if (targets.contains(result->id())) {
            result->setSelected(ticked);
        }
    }
}

bool toggleTicks(AnalysisRun& run, const QSet<QUuid>& targets) {
    // One unticked target is enough to clear this. With one of two targets ticked, both end up
    // ticked and the call returns true; a second call unticks both and returns false.
    bool allTicked = true;
    for (const auto& result : run.keywords()) {
        if (targets.contains(result->id()) && !result->selected()) {
            allTicked = false;
        }
    }
    // Ticks are written only after the loop has read them all, since the one value set depends on
    // every old tick.
    setTicks(run, targets, !allTicked);
    return !allTicked;
}

QSet<QUuid> targetsIn(const QList<KeywordRow>& rows, const QSet<QUuid>& targets) {
    QSet<QUuid> found;
    if (targets.isEmpty()) {
        return found;
    }
    for (const KeywordRow& row : rows) {
        if (targets.contains(row.id)) {
            found.insert(row.id);
        }
    }
    return found;
}

QStringList targetTexts(const QList<KeywordRow>& rows, const QSet<QUuid>& targets) {
    QStringList texts;
    // Walks the rows rather than the targets because a QSet has no dependable order.
    for (const KeywordRow& row : rows) {
        if (targets.contains(row.id)) {
            texts.append(row.text);
        }
    }
    return texts;
}

QString copiedText(const QList<KeywordRow>& rows, const QSet<QUuid>& targets) {
    // The newline separates the texts and does not end them, so a single search is copied without
    // a trailing line break.
    return targetTexts(rows, targets).join(u'\n');
}

QString deleteTitle(const QList<KeywordRow>& rows, const QSet<QUuid>& targets) {
    if (targets.size() == 1) {
        for (const KeywordRow& row : rows) {
            // The size check above guarantees that the set has a first id to read.
            if (row.id == *targets.cbegin()) {
                return QStringLiteral("Delete “") + row.text + QStringLiteral("”?");
            }
        }
    }
    // The number is the size of the set, not of the rows matched; targetsIn narrows a set to ids
    // the rows hold.
    return QStringLiteral("Delete %1 searches?").arg(targets.size());
}

QString deleteMessage(qsizetype n, const QString& storefront) {
    return QStringLiteral("Find Keywords won't suggest ") +
           (n == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" again for ") +
           storefrontForCode(storefront).storefrontNameInSentence() +
           QStringLiteral(". Rankings keeps following any you track there.");
}

} // namespace vantora::KeywordActions
