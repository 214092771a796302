#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "tracking/WatchInsight.h"
#include "tracking/WatchSnapshot.h"
#include "tracking/WatchedApp.h"
#include "ui/kit/Hue.h"
#include "ui/kit/MetricValue.h"

namespace vantora {

// The wording of the watch screens, worked out from the store's records without a window so
// each rule can be checked on its own. Times come in as arguments: nothing here reads a clock.
class WatchTexts {
public:
    // The text of one trend card.
    struct Trend {
        QString label;
        MetricValue value;
        std::optional<QString> note;
        std::optional<QString> help;
    };

    // "yyyy-MM-dd" of a local date.
    static QString day(const QDate& date);
    // "today", "yesterday", a short date ("Mar 4"), with the year outside the current one; a
    // text that is no day comes back unchanged.
    static QString relativeDay(const QString& day, const QDate& today);
    // An internet date-time with a zone and no fraction of a second; none for anything else.
    static std::optional<QDateTime> internetDateTime(const QString& text);

    // By name, case aside, in the user's collation; equal names keep the store's order.
    static QList<WatchedApp> sortedByName(QList<WatchedApp> apps);
    // "3 apps, checked once a day".
    static QString overviewSubtitle(qsizetype count);
    // The flag, a space and the country, then " · " and the seller when there is one.
    static QString placeLine(const QString& storefront, const std::optional<QString>& seller);
    // "Tally, United States. Switch to another watched app."
    static QString switcherToolTip(const WatchedApp& app);

    // "★ 4.6", or the en dash.
    static QString ratingValue(const std::optional<WatchSnapshot>& latest);
    // "12,408 ratings", or "Rating".
    static QString ratingCaption(const std::optional<WatchSnapshot>& latest);
    // "+85" for a rate that rounds to zero or more; a falling rate keeps its minus sign alone.
    static std::optional<QString> weeklyRate(std::optional<double> rate);
    // "#12" in Top Grossing, or the en dash.
    static QString grossingValue(const std::optional<WatchSnapshot>& latest);
    // The newest change that is not the start of the watch.
    static std::optional<WatchInsight> latestChange(const QList<WatchInsight>& insights);
    static QString insightSymbol(std::optional<WatchInsight::Kind> kind);
    // The tint of a change's symbol; none for the tertiary text colour.
    static std::optional<Hue> insightHue(WatchInsight::Kind kind);
    // "New version 2.4 · yesterday", or "No changes seen yet".
    static QString latestChangeText(const std::optional<WatchInsight>& change, const QDate& today);

    // Up to three sentences on the newest snapshot: rating, chart place and last update.
    static QString factsSentence(const QList<WatchSnapshot>& history, const QDateTime& now);
    // "Watching since today · history from … · checked today".
    static QString checkedCaption(const WatchedApp& app, const QList<WatchSnapshot>& history,
                                  const QDate& today);
    // The days the weekly rate is taken over: the same span the rate divides by.
    static std::optional<qint64> rateWindowDays(const QList<WatchSnapshot>& history);
    // "down 5 in 7 days", "up 8 in 30 days"; none without both places or when they agree.
    static std::optional<QString> moveText(std::optional<qint64> earlier, const QString& label,
                                           std::optional<qint64> current);
    static QString chartNote(std::optional<qint64> current, std::optional<qint64> week,
                             std::optional<qint64> month, bool weekExists,
                             const std::optional<QString>& genre);
    // Rating, new ratings a week, Top Grossing, Top Free and Price, for a non-empty history.
    static QList<Trend> trends(const QList<WatchSnapshot>& history);

    // How many changes show: all of them when asked or when there are at most eight.
    static qsizetype visibleChangeCount(qsizetype total, bool all);
    // "Show All 12" / "Show Few"; none below nine changes.
    static std::optional<QString> showAllTitle(qsizetype total, bool all);
};

} // namespace vantora
