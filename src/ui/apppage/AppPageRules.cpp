/*
 * Works out what the app page shows from plain inputs: an app's runs, the analysis in progress,
 * the content width and a performance report. The list from runsHere is meant to go on to
 * currentRun, whose fallback relies on its newest-first order. inspectorFits feeds fittingDensity,
 * so the toolbar's width thresholds apply to the room left beside the inspector. The remaining
 * functions build suggestions, file names and help texts. No function here keeps state between
 * calls.
 */
#include "ui/apppage/AppPageRules.h"

#include <algorithm>
#include <cmath>

#include <QKeySequence>
#include <QLocale>
#include <QSet>

#include "analysis/AnalysisSession.h"
#include "model/AnalysisRun.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/FileWriting.h"
#include "ui/domain/PublishHistoryTexts.h"

namespace vantora::AppPageRules {

// Sorts a copy of the list, so the app's own order stays as it was; runs with the same creation
// time keep their relative order. The storefront comparison is case-sensitive.
QList<std::shared_ptr<AnalysisRun>> runsHere(const TrackedApp& app) {
    QList<std::shared_ptr<AnalysisRun>> runs = app.runs();
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
        return a->createdAt() > b->createdAt();
    });
    const QString storefront = app.storefront();
    runs.removeIf([&](const auto& run) { return run->storefront() != storefront; });
    return runs;
}

// A selected ID that is not in the list, such as that of a run in another storefront, is no error:
// the search falls through to the first entry. The caller must therefore pass the list newest
// first.
std::shared_ptr<AnalysisRun> currentRun(const QList<std::shared_ptr<AnalysisRun>>& runsHere,
                                        const std::optional<QUuid>& selectedRunID) {
    if (selectedRunID) {
        for (const auto& run : runsHere) {
            if (run->id() == *selectedRunID) {
                return run;
            }
        }
    }
    return runsHere.isEmpty() ? nullptr : runsHere.first();
}

bool isRunningHere(bool isRunning, const std::optional<QString>& runningAppKey,
                   const std::optional<QString>& runningStorefront, const TrackedApp& app) {
    if (!isRunning || runningAppKey != app.appId()) {
        return false;
    }
    // A running analysis without a storefront counts as one for the app's current storefront. Case
    // is ignored here, so "US" and "us" match.
    return runningStorefront.value_or(app.storefront())
               .compare(app.storefront(), Qt::CaseInsensitive) == 0;
}

bool isRunningHere(const AnalysisSession& session, const TrackedApp& app) {
    return isRunningHere(session.isRunning(), session.runningAppKey(), session.runningStorefront(),
                         app);
}

bool inspectorAvailable(RunTab section, bool hasRun, bool runningHere) {
    return (section == RunTab::Keywords || section == RunTab::Competitors) && hasRun &&
           !runningHere;
}

QStringList otherStorefronts(const TrackedApp& app) {
    QSet<QString> codes;
    for (const auto& run : app.runs()) {
        if (run->storefront() != app.storefront()) {
            codes.insert(run->storefront());
        }
    }
    // The set has removed repeats but has no defined order, so the codes are sorted to give the
    // same list every time.
    QStringList sorted(codes.begin(), codes.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool inspectorFits(double contentWidth) {
    return contentWidth - inspectorRoom >= minimumContent;
}

// The inspector's room is taken off only when the inspector is both wanted and fits. At 1160 with
// it shown, 790 is left and the result is condensed; at 900 it does not fit, so the full 900
// counts and gives regular.
ToolbarDensity fittingDensity(double contentWidth, bool showInspector) {
    double width = contentWidth;
    if (showInspector && inspectorFits(contentWidth)) {
        width -= inspectorRoom;
    }
    // NaN fails both width comparisons and would end up condensed, and infinity would end up
    // regular; the finite check sends both to compact.
    if (!std::isfinite(width) || width < 785) {
        return ToolbarDensity::compact;
    }
    return width >= 800 ? ToolbarDensity::regular : ToolbarDensity::condensed;
}

namespace {

int appPageSectionPosition(RunTab tab) {
    switch (tab) {
    case RunTab::Plan:
    case RunTab::Revenue:
        return 0;
    case RunTab::Keywords:
        return 1;
    case RunTab::Rankings:
        return 2;
    case RunTab::Competitors:
        return 3;
    case RunTab::Performance:
        return 4;
    }
    return 0;
}

} // namespace

// Equal positions count as forward, so going from Plan to Revenue and back is forward both ways.
bool movesForward(RunTab from, RunTab to) {
    return appPageSectionPosition(to) >= appPageSectionPosition(from);
}

std::optional<QString> territoryCode(const QString& text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.unicode() > 0x7f || !c.isLetter()) {
            return std::nullopt;
        }
    }
    return text.toLower();
}

// Example: with 120 search downloads in "US", 40 in "DE" and runs in "us" and "fr", the result is
// us "120 from search · plan", de "40 from search", fr "plan". Without a report, only the run
// storefronts are listed.
QList<SuggestedStorefront> suggestedStorefronts(const QStringList& runStorefronts,
                                                const std::optional<PerformanceReport>& report) {
    QSet<QString> planned;
    for (const QString& code : runStorefronts) {
        planned.insert(code.toLower());
    }
    QList<SuggestedStorefront> result;
    QSet<QString> listed;
    if (report) {
        struct Downloads {
            QString code;
            qint64 count;
        };
        QList<Downloads> rows;
        for (const StorefrontPerformance& row : report->storefronts) {
            const qint64 count = row.search.firstDownloads + row.search.redownloads;
            const auto code = territoryCode(row.territory);
            if (count > 0 && code) {
                rows.append({*code, count});
            }
        }
        // Storefronts with equal counts keep the report's order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Downloads& a, const Downloads& b) { return a.count > b.count; });
        for (const Downloads& row : rows) {
            // The limit of eight covers only storefronts ranked by downloads; those with runs are
            // added below without a limit.
            if (result.size() == 8) {
                break;
            }
            // Rows are already in descending order, so a code that occurs twice keeps its larger
            // count.
            if (listed.contains(row.code)) {
                continue;
            }
            QString note = QString::number(row.count) + QStringLiteral(" from search");
            if (planned.contains(row.code)) {
                note += QStringLiteral(" · plan");
            }
            result.append({row.code, note});
            listed.insert(row.code);
        }
    }
    // A storefront with runs that missed the first eight still appears here, marked only as
    // "plan".
    QStringList rest(planned.begin(), planned.end());
    std::sort(rest.begin(), rest.end());
    for (const QString& code : rest) {
        if (!listed.contains(code)) {
            result.append({code, QStringLiteral("plan")});
        }
    }
    return result;
}

QString exportFileName(const QString& storefront, const QDateTime& day) {
    // The date is taken in UTC, so late in the evening west of Greenwich the name can already
    // carry the next day.
    const QString date = day.toUTC().date().toString(Qt::ISODate);
    if (!isSafePathComponent(storefront)) {
        return QStringLiteral("vantora-") + date;
    }
    return QStringLiteral("vantora-") + storefront + QStringLiteral("-") + date;
}

QString shortcutText(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

QString runTimeText(const QDateTime& created) {
    // An abbreviated date in the locale's order, then the short time.
    return PublishHistoryTexts::when(created, QLocale());
}

QString historyHelp(const std::shared_ptr<AnalysisRun>& run, qsizetype runCount) {
    if (!run) {
        return QStringLiteral("Earlier analyses");
    }
    return QStringLiteral("Analysis of ") + runTimeText(run->createdAt()) + QStringLiteral(". ") +
           QString::number(runCount) + QStringLiteral(" for this storefront.");
}

QString storefrontHelp(const QString& storefront) {
    return storefrontForCode(storefront).name() +
           QStringLiteral(". Each storefront gets its own analysis and plan.");
}

QString findKeywordsHelp(const QString& storefront) {
    return QStringLiteral("Mine and judge searches for ") +
           storefrontForCode(storefront).storefrontNameInSentence() + QStringLiteral(" (") +
           shortcutText(QKeySequence(Qt::CTRL | Qt::Key_R)) + QStringLiteral(")");
}

} // namespace vantora::AppPageRules
