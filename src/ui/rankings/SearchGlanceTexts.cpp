/*
 * Turns fetched app records and a storefront code into the glance's subtitle, fact line, links and
 * button title. No results are kept between calls, so the view asks again whenever it rebuilds. An
 * empty optional tells the caller to leave an item out: the menu entries and the load button
 * depend on that.
 */
#include "ui/rankings/SearchGlanceTexts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>

#include "model/Storefront.h"

namespace vantora {

namespace {

// The code goes into the store link's path as it stands, so a link is built only when this pattern
// matches. It asks for lowercase letters, so "US" fails; the glance view lowercases its storefront
// when constructed.
bool glanceStorefrontIsSafe(const QString& storefront) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(storefront).hasMatch();
}

} // namespace

QString SearchGlanceTexts::subtitle(const std::optional<QList<ITunesApp>>& apps,
                                    const QString& ownAppId, const QString& storefront) {
    const QString place = storefrontForCode(storefront).storefrontNameInSentence();
    if (!apps) {
        return QStringLiteral("The apps Apple shows first in ") + place;
    }
    // The ids are compared as text because the own id is held as text. An empty own id matches no
    // app, and an empty list also falls through to the last sentence.
    for (qsizetype i = 0; i < apps->size(); ++i) {
        if (QString::number(apps->at(i).trackId) == ownAppId) {
            return QStringLiteral("%1 apps in %2 \u00b7 you're #%3").arg(apps->size()).arg(place).arg(i + 1);
        }
    }
    return QStringLiteral("%1 apps in %2 \u00b7 you're not in the first 200").arg(apps->size()).arg(place);
}

QString SearchGlanceTexts::facts(const ITunesApp& app, const QLocale& locale) {
    const qint64 count = app.userRatingCount.value_or(0);
    QStringList parts{locale.toString(count) + QStringLiteral(" ratings")};
    // An average is left out until at least one rating stands behind it, while a missing count
    // still reads as 0 above.
    if (app.averageUserRating && app.userRatingCount && *app.userRatingCount >= 1) {
        parts.append(QStringLiteral("\u2605 ") + locale.toString(*app.averageUserRating, 'f', 1));
    }
    if (app.releaseDate) {
        // The date is read in the zone the text gives and not converted to local time, so
        // 2021-03-01T00:00:00Z stays in March 2021 everywhere. Text that doesn't parse only drops
        // this part.
        const QDateTime released = QDateTime::fromString(*app.releaseDate, Qt::ISODate);
        if (released.isValid()) {
            parts.append(QStringLiteral("released ") + locale.toString(released.date(), QStringLiteral("MMM yyyy")));
        }
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QUrl> SearchGlanceTexts::storeLink(const ITunesApp& app, const QString& storefront) {
    if (app.trackViewUrl) {
        const QUrl given(*app.trackViewUrl, QUrl::StrictMode);
        const QString scheme = given.scheme().toLower();
        if (given.isValid() && !given.host().isEmpty() &&
            (scheme == QStringLiteral("https") || scheme == QStringLiteral("http"))) {
            return given;
        }
        // An address that is present but unusable ends in none; only a record without an address
        // gets a built one.
        return std::nullopt;
    }
    if (!glanceStorefrontIsSafe(storefront) || app.trackId <= 0) {
        return std::nullopt;
    }
    QUrl built;
    built.setScheme(QStringLiteral("https"));
    built.setHost(QStringLiteral("apps.apple.com"));
    built.setPath(QStringLiteral("/%1/app/id%2").arg(storefront).arg(app.trackId));
    return built;
}

std::optional<QUrl> SearchGlanceTexts::sensorTowerLink(const ITunesApp& app, const QString& storefront) {
    if (!glanceStorefrontIsSafe(storefront) || app.trackId <= 0) {
        return std::nullopt;
    }
    QUrl built;
    built.setScheme(QStringLiteral("https"));
    built.setHost(QStringLiteral("app.sensortower.com"));
    built.setPath(QStringLiteral("/overview/%1").arg(app.trackId));
    QUrlQuery query;
    // The storefront is held in lowercase, and the query takes it in capitals: "us" becomes "US".
    query.addQueryItem(QStringLiteral("country"), storefront.toUpper());
    built.setQuery(query);
    return built;
}

// The last step is cut to what remains: of 23 apps, 10 shown gives "Load 10 More", 20 shown gives
// "Load 3 More", and 30 gives none. The shown count may therefore pass the total.
std::optional<QString> SearchGlanceTexts::loadMoreTitle(int total, int shown) {
    if (total <= shown) {
        return std::nullopt;
    }
    return QStringLiteral("Load %1 More").arg(std::min(step, total - shown));
}

} // namespace vantora
