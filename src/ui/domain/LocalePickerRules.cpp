/*
 * Works out what the locale picker shows and selects, as plain functions of the row lists, the
 * selection and the fetch states, with nothing kept between calls. The rules for chosen locales
 * rest on lockedCode(): the first ready locale counts as ticked even when the selection lacks its
 * code, and toggling or clearing never drops it. Changed selections come back as new sets, so the
 * caller can compare them with the old one.
 */
#include "ui/domain/LocalePickerRules.h"

#include <cmath>

namespace vantora::LocalePickerRules {

bool matches(const PublishLocaleRow& row, const QString& search) {
    // An empty search matches every row.
    return search.isEmpty() || row.name.contains(search, Qt::CaseInsensitive) ||
           row.code.contains(search, Qt::CaseInsensitive);
}

QList<PublishLocaleRow> visible(const QList<PublishLocaleRow>& rows, const QString& search) {
    QList<PublishLocaleRow> shown;
    for (const PublishLocaleRow& row : rows) {
        if (matches(row, search)) {
            shown.append(row);
        }
    }
    return shown;
}

std::optional<QString> lockedCode(const QList<PublishLocaleRow>& ready) {
    if (ready.isEmpty()) {
        return std::nullopt;
    }
    return ready.first().code;
}

bool isTicked(const PublishLocaleRow& row, const QList<PublishLocaleRow>& ready,
              const QSet<QString>& selection) {
    return lockedCode(ready) == row.code || selection.contains(row.code);
}

qsizetype chosenCount(const QList<PublishLocaleRow>& ready, const QSet<QString>& selection) {
    qsizetype count = 0;
    for (const PublishLocaleRow& row : ready) {
        if (isTicked(row, ready, selection)) {
            ++count;
        }
    }
    return count;
}

QSet<QString> toggled(const PublishLocaleRow& row, const QList<PublishLocaleRow>& ready,
                      const QSet<QString>& selection) {
    if (lockedCode(ready) == row.code) {
        return selection;
    }
    QSet<QString> next = selection;
    if (next.contains(row.code)) {
        next.remove(row.code);
    } else {
        next.insert(row.code);
    }
    return next;
}

// Adds to the selection and removes nothing, so codes without a ready row stay in it.
QSet<QString> selectAll(const QList<PublishLocaleRow>& ready, const QSet<QString>& selection) {
    QSet<QString> next = selection;
    for (const PublishLocaleRow& row : ready) {
        next.insert(row.code);
    }
    return next;
}

// Starts afresh, so codes without a ready row go as well; the set is empty only when no locale is
// ready.
QSet<QString> cleared(const QList<PublishLocaleRow>& ready) {
    if (const auto locked = lockedCode(ready)) {
        return {*locked};
    }
    return {};
}

QStringList availableCodes(const QList<PublishLocaleRow>& fetchable,
                           const std::optional<LocaleFetch>& fetch) {
    QStringList codes;
    // An empty std::function throws when called, so the callback is tested along with the
    // optional.
    if (!fetch || !fetch->state) {
        return codes;
    }
    for (const PublishLocaleRow& row : fetchable) {
        if (fetch->state(row.code) == LocaleFetchState::available()) {
            codes.append(row.code);
        }
    }
    return codes;
}

bool unavailableOpen(bool showUnavailable, const QString& search,
                     const QList<PublishLocaleRow>& unavailable) {
    // A search that finds an unavailable locale opens the section by itself, or the match would
    // stay out of sight.
    return showUnavailable || (!search.isEmpty() && !visible(unavailable, search).isEmpty());
}

bool offersSearch(qsizetype rowCount) {
    return rowCount >= 11;
}

QString readyCountText(qsizetype chosen, qsizetype total) {
    return QString::number(chosen) + QStringLiteral(" of ") + QString::number(total);
}

QString fetchableCountText(qsizetype total) {
    return QString::number(total) + (total == 1 ? QStringLiteral(" locale")
                                                : QStringLiteral(" locales"));
}

QString runningText(std::optional<double> fraction) {
    // This check has to come before the clamp: NaN would pass through it, and its conversion to
    // int is undefined.
    if (!fraction || !std::isfinite(*fraction)) {
        return QStringLiteral("Finding keywords…");
    }
    // Cut off rather than rounded, so 0.999 reads 99% and 100% waits for the full share; 1.2 is
    // clamped and reads 100% too.
    const double percent = std::trunc(std::clamp(*fraction, 0.0, 1.0) * 100);
    return QStringLiteral("Finding keywords · ") + QString::number(static_cast<int>(percent)) +
           QStringLiteral("%");
}

} // namespace vantora::LocalePickerRules
