#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "connect/LocalePreview.h"

namespace vantora {

// What a write to App Store Connect would do for one app, locale by locale.
struct PublishPreview {
    // App Store id.
    QString appId;
    // The name the caller shows for the app.
    QString appName;
    // Version string and App Store Connect state of the version being prepared, when known.
    std::optional<QString> version;
    std::optional<QString> versionState;
    // Why nothing can be written to that version, when something stands in the way.
    std::optional<QString> versionProblem;
    // One per proposed locale change, in the order of the changes.
    QList<LocalePreview> locales;
    // Sorted: locales of the live listing or app info that the version lacks and that no change
    // names.
    QStringList missingLocales;
    // Sorted: every locale of the live listing, the app info and the version, once each.
    QStringList knownLocales;

    // The write may go ahead: no version problem, at least one locale, every locale localized,
    // unblocked and free of rule issues, and at least one field that would change.
    bool canWrite() const;

    QJsonObject toJson() const;
    // The three version keys may be missing; throws DecodingError.
    static PublishPreview fromJson(const QJsonObject& object);

    bool operator==(const PublishPreview& other) const = default;
};

size_t qHash(const PublishPreview& preview, size_t seed = 0);

} // namespace vantora
