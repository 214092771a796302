#pragma once

#include <optional>
#include <tuple>
#include <utility>

#include <QList>
#include <QString>

#include "support/FakeHttpServer.h"

namespace vantora::test {

// App 9 on a fake App Store Connect, as the metadata writer reads it: versions, app infos and
// their localizations. Each call replaces what the fake answers for that collection.
class FakeWriteAccount {
public:
    explicit FakeWriteAccount(FakeHttpServer& server)
        : m_server(server) {}

    struct Version {
        QString id;
        std::optional<QString> versionString;
        std::optional<QString> state;
        std::optional<QString> created;
    };

    // Versions without a state or date leave that attribute out.
    void versions(const QList<Version>& versions);
    // App infos as (id, state); a missing state leaves the attribute out.
    void infos(const QList<std::pair<QString, std::optional<QString>>>& infos);
    // Keyword fields by locale of a version; each localization's id is the version id, "-" and
    // the locale.
    void versionLocales(const QString& versionId,
                        const QList<std::pair<QString, QString>>& keywordsByLocale);
    // Title and subtitle by locale of an app info; ids as for versions.
    void infoLocales(const QString& infoId,
                     const QList<std::tuple<QString, QString, QString>>& textsByLocale);

    // A common account: live version 1 ("1.0") and live info "live" with en-US and fr-FR, version
    // 2 ("2.0") and info "next" being prepared with en-US and de-DE.
    void standard();

private:
    FakeHttpServer& m_server;
};

} // namespace vantora::test
