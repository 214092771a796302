#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "model/PublishLocaleRow.h"

namespace vantora {

// Where the keyword analysis of a locale without a Plan stands.
struct LocaleFetchState {
    enum class Kind { running, available, queued };
    Kind kind = Kind::available;
    // The share done while running, from 0 to 1; absent until the analysis reports one.
    std::optional<double> fraction;

    static LocaleFetchState running(std::optional<double> fraction) {
        return {Kind::running, fraction};
    }
    static LocaleFetchState available() { return {Kind::available, std::nullopt}; }
    static LocaleFetchState queued() { return {Kind::queued, std::nullopt}; }
    bool operator==(const LocaleFetchState& other) const = default;
};

// The analysis state of a locale, answered at once from what the caller holds; the picker asks
// for analyses by its analysesRequested() signal.
struct LocaleFetch {
    std::function<LocaleFetchState(const QString& code)> state;
};

// The selection and search rules of the locale picker, free of widgets.
namespace LocalePickerRules {

// A row shows when its name or code holds the search in any case; accents count.
bool matches(const PublishLocaleRow& row, const QString& search);
QList<PublishLocaleRow> visible(const QList<PublishLocaleRow>& rows, const QString& search);
// The first ready locale: always chosen, never unticked.
std::optional<QString> lockedCode(const QList<PublishLocaleRow>& ready);
qsizetype chosenCount(const QList<PublishLocaleRow>& ready, const QSet<QString>& selection);
bool isTicked(const PublishLocaleRow& row, const QList<PublishLocaleRow>& ready,
              const QSet<QString>& selection);
// The selection after the user flips a ready row; unchanged for the locked row.
QSet<QString> toggled(const PublishLocaleRow& row, const QList<PublishLocaleRow>& ready,
                      const QSet<QString>& selection);
QSet<QString> selectAll(const QList<PublishLocaleRow>& ready, const QSet<QString>& selection);
QSet<QString> cleared(const QList<PublishLocaleRow>& ready);
QStringList availableCodes(const QList<PublishLocaleRow>& fetchable,
                           const std::optional<LocaleFetch>& fetch);
bool unavailableOpen(bool showUnavailable, const QString& search,
                     const QList<PublishLocaleRow>& unavailable);
bool offersSearch(qsizetype rowCount);

QString readyCountText(qsizetype chosen, qsizetype total);
QString fetchableCountText(qsizetype total);
// "Finding keywords…", or with the share done as a whole percentage; a share that is not a
// number counts as none.
QString runningText(std::optional<double> fraction);

} // namespace LocalePickerRules

} // namespace vantora
