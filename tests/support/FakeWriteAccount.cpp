/*
 * Turns short lists of values into the JSON:API list documents that a fake App Store Connect
 * answers for app 9. Each collection is a route of its own, set in any order, and nothing here
 * ties them together: localizations are served for whatever version or info id is passed, so a
 * test has to use the ids it gave to versions() and infos().
 */
#include "support/FakeWriteAccount.h"

#include <QJsonArray>
#include <QJsonObject>

#include "support/ConnectTestSupport.h"

namespace vantora::test {

void FakeWriteAccount::versions(const QList<Version>& versions) {
    QJsonArray data;
    for (const Version& version : versions) {
        QJsonObject attributes{{QStringLiteral("platform"), QStringLiteral("IOS")}};
        // An attribute without a value is left out of the object instead of being sent as null, so
        // the reader meets a missing key.
        if (version.versionString) {
            attributes.insert(QStringLiteral("versionString"), *version.versionString);
        }
        if (version.state) {
            attributes.insert(QStringLiteral("appVersionState"), *version.state);
        }
        if (version.created) {
            attributes.insert(QStringLiteral("createdDate"), *version.created);
        }
        data.append(resource(QStringLiteral("appStoreVersions"), version.id, attributes));
    }
    // The route matches the path without the query, so filters and limits in a request do not
    // change the answer. listBody gets no next link, so the list is a single page.
    m_server.answer("GET", QStringLiteral("/v1/apps/9/appStoreVersions"),
                    FakeAnswer::json(200, listBody(data)));
}

void FakeWriteAccount::infos(const QList<std::pair<QString, std::optional<QString>>>& infos) {
    QJsonArray data;
    for (const auto& [id, state] : infos) {
        QJsonObject attributes;
        if (state) {
            attributes.insert(QStringLiteral("state"), *state);
        }
        data.append(resource(QStringLiteral("appInfos"), id, attributes));
    }
    m_server.answer("GET", QStringLiteral("/v1/apps/9/appInfos"),
                    FakeAnswer::json(200, listBody(data)));
}

void FakeWriteAccount::versionLocales(const QString& versionId,
                                      const QList<std::pair<QString, QString>>& keywordsByLocale) {
    QJsonArray data;
    for (const auto& [locale, keywords] : keywordsByLocale) {
        // Version "1" with locale "en-US" gives the id "1-en-US".
        data.append(
            resource(QStringLiteral("appStoreVersionLocalizations"), versionId + u'-' + locale,
                     {{QStringLiteral("locale"), locale}, {QStringLiteral("keywords"), keywords}}));
    }
    m_server.answer(
        "GET",
        QStringLiteral("/v1/appStoreVersions/%1/appStoreVersionLocalizations").arg(versionId),
        FakeAnswer::json(200, listBody(data)));
}

void FakeWriteAccount::infoLocales(
    const QString& infoId, const QList<std::tuple<QString, QString, QString>>& textsByLocale) {
    QJsonArray data;
    for (const auto& [locale, name, subtitle] : textsByLocale) {
        data.append(resource(QStringLiteral("appInfoLocalizations"), infoId + u'-' + locale,
                             {{QStringLiteral("locale"), locale},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("subtitle"), subtitle}}));
    }
    m_server.answer("GET", QStringLiteral("/v1/appInfos/%1/appInfoLocalizations").arg(infoId),
                    FakeAnswer::json(200, listBody(data)));
}

void FakeWriteAccount::standard() {
    versions({{"2", "2.0", "PREPARE_FOR_SUBMISSION", "2026-02-01T00:00:00Z"},
              {"1", "1.0", "READY_FOR_SALE", "2026-01-01T00:00:00Z"}});
    // Both versions have en-US, while fr-FR exists only on the live one and de-DE only on the one
    // being prepared; the two infos below follow the same pattern.
    versionLocales("1", {{"en-US", "moon,sea"}, {"fr-FR", "marée"}});
    versionLocales("2", {{"en-US", "moon,sea"}, {"de-DE", "gezeiten"}});
    infos({{"live", "READY_FOR_DISTRIBUTION"}, {"next", "PREPARE_FOR_SUBMISSION"}});
    infoLocales("live", {{"en-US", "Tidewell", "Tides"}, {"fr-FR", "Tidewell", "Marées"}});
    infoLocales("next", {{"en-US", "Tidewell", "Tides"}, {"de-DE", "Tidewell", "Gezeiten"}});
}

} // namespace vantora::test
