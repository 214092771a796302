#pragma once

#include <cstddef>
#include <optional>

#include <QMap>
#include <QSet>
#include <QString>

#include "connect/PublishError.h"

namespace vantora::ASCMetadataWriter {

// One localization of the version being prepared that a write may patch.
struct VersionLocalization {
    QString id;
    QString keywords;

    bool operator==(const VersionLocalization& other) const = default;
};

// One localization of the app info being prepared that a write may patch.
struct InfoLocalization {
    QString id;
    QString name;
    QString subtitle;

    bool operator==(const InfoLocalization& other) const = default;
};

// What the App Store shows now in one locale.
struct LiveTexts {
    QString name;
    QString subtitle;
    QString keywords;

    bool operator==(const LiveTexts& other) const = default;
};

// Where a write can go, read afresh before every preview, write and version creation. Locale
// codes are kept exactly as App Store Connect writes them; lookups are case-sensitive.
struct Targets {
    // The App Store version being prepared: id and state present together, the number too when
    // App Store Connect gives one.
    std::optional<QString> versionId;
    std::optional<QString> versionString;
    std::optional<QString> versionState;
    // Why no version can be written; only when none is being prepared (versionInReview or
    // noEditableVersion).
    std::optional<PublishError> versionProblem;
    QMap<QString, VersionLocalization> versionLocales;
    // The app info being prepared.
    std::optional<QString> infoId;
    // Its state; without one, the state of the app's first app info; absent without any.
    std::optional<QString> infoState;
    QMap<QString, InfoLocalization> infoLocales;
    QMap<QString, LiveTexts> live;

    bool operator==(const Targets& other) const = default;
};

size_t qHash(const VersionLocalization& localization, size_t seed = 0);
size_t qHash(const InfoLocalization& localization, size_t seed = 0);

// Version states in which the version is with Apple and its metadata locked.
const QSet<QString>& inReviewStates();
// A state as messages show it: "READY_FOR_DISTRIBUTION" becomes "ready for distribution".
QString stateWords(const QString& state);

} // namespace vantora::ASCMetadataWriter
