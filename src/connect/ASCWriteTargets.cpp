/*
 * Finds out what a write may touch by reading an app's versions and app infos, choosing one of
 * each by state, and then reading the localizations of those chosen. The version and the app info
 * are picked independently, so one may be found without the other. The texts now live are gathered
 * alongside, from the live info and the live version, into one map by locale. Other code in this
 * namespace shares the state sets and the wording of states defined here.
 */
#include "connect/ASCWriteTargets.h"

#include <algorithm>

#include <QHashFunctions>
#include <QStringList>

#include "connect/ASCAttributes.h"
#include "connect/ASCClient.h"
#include "connect/ASCMetadataWriter.h"
#include "connect/ASCReader.h"
#include "platform/TextForms.h"

namespace vantora::ASCMetadataWriter {

namespace {

using Version = ASCResource<ASCAttributes::AppStoreVersion>;
using Info = ASCResource<ASCAttributes::AppInfo>;

// The appVersionState value wins and appStoreState is the fallback. A version with neither, or
// without attributes, gives an empty text, which is not among inReviewStates().
QString stateOf(const Version& version) {
    if (!version.attributes) {
        return {};
    }
    return version.attributes->appVersionState.value_or(
        version.attributes->appStoreState.value_or(QString()));
}

QString stateOf(const Info& info) {
    if (!info.attributes) {
        return {};
    }
    return info.attributes->state.value_or(info.attributes->appStoreState.value_or(QString()));
}

QString versionStringOf(const Version& version) {
    return version.attributes ? version.attributes->versionString.value_or(QString()) : QString();
}

// The result points into the list passed in, so that list must outlive it and must not be sorted
// or changed meanwhile. With several matches the list's order decides, which is why versions are
// sorted before the search.
template<typename Resource>
const Resource* firstInStates(const QList<Resource>& resources, const QSet<QString>& states) {
    for (const Resource& resource : resources) {
        if (states.contains(stateOf(resource))) {
            return &resource;
        }
    }
    return nullptr;
}

// The platform filter keeps versions for other platforms out of the choice. The query is built on
// first use and shared afterwards.
const ASCQuery& versionsQuery() {
    static const ASCQuery query{{QStringLiteral("filter[platform]"), QStringLiteral("IOS")},
                                {QStringLiteral("limit"), QStringLiteral("50")}};
    return query;
}

const ASCQuery& localizationQuery() {
    static const ASCQuery query{{QStringLiteral("limit"), QStringLiteral("200")}};
    return query;
}

QString versionLocalizationsPath(const QString& versionId) {
    return QStringLiteral("/v1/appStoreVersions/%1/appStoreVersionLocalizations")
        .arg(ASCClient::pathSegment(versionId));
}

QString infoLocalizationsPath(const QString& infoId) {
    return QStringLiteral("/v1/appInfos/%1/appInfoLocalizations")
        .arg(ASCClient::pathSegment(infoId));
}

// Newest first by the creation date's text; undated versions last, ties in the service's order.
void sortNewestFirst(QList<Version>& versions) {
    // A missing date reads as empty text, which sorts below every real date. The comparison has
    // its arguments swapped to get descending order: "2024-05-01" comes before "2023-11-20", and
    // the empty text ends up last.
    const auto createdOf = [](const Version& version) {
        return version.attributes ? version.attributes->createdDate.value_or(QString()) : QString();
    };
    std::stable_sort(versions.begin(), versions.end(), [&](const Version& a, const Version& b) {
        return TextForms::codePointLess(createdOf(b), createdOf(a));
    });
}

} // namespace

// Hashes the same members that the defaulted operator== compares, so equal values hash alike; a
// member added to the struct belongs here too.
size_t qHash(const VersionLocalization& localization, size_t seed) {
    return qHashMulti(seed, localization.id, localization.keywords);
}

size_t qHash(const InfoLocalization& localization, size_t seed) {
    return qHashMulti(seed, localization.id, localization.name, localization.subtitle);
}

const QSet<QString>& inReviewStates() {
    static const QSet<QString> states{QStringLiteral("WAITING_FOR_REVIEW"),
                                      QStringLiteral("IN_REVIEW"),
                                      QStringLiteral("READY_FOR_REVIEW"),
                                      QStringLiteral("PENDING_DEVELOPER_RELEASE"),
                                      QStringLiteral("PENDING_APPLE_RELEASE"),
                                      QStringLiteral("PROCESSING_FOR_DISTRIBUTION"),
                                      QStringLiteral("ACCEPTED"),
                                      QStringLiteral("WAITING_FOR_EXPORT_COMPLIANCE"),
                                      QStringLiteral("PENDING_CONTRACT"),
                                      QStringLiteral("READY_FOR_DISTRIBUTION_PENDING")};
    return states;
}

// Empty parts are dropped, so doubled or outer underscores leave no stray spaces: "IN_REVIEW" and
// "_IN__REVIEW" both become "in review".
QString stateWords(const QString& state) {
    return state.toLower().split(u'_', Qt::SkipEmptyParts).join(u' ');
}

// The parameters are taken by value so that they live in the coroutine's frame across each
// co_await; references could dangle once the caller moves on. The requests run one after another,
// and a failure in one of them ends the whole read without a partial result.
QCoro::Task<Targets> targets(QString appId, std::shared_ptr<ASCClient> client,
                             CancellationToken cancel) {
    Targets result;

    QList<Version> versions = co_await client->getAll<ASCAttributes::AppStoreVersion>(
        QStringLiteral("/v1/apps/%1/appStoreVersions").arg(ASCClient::pathSegment(appId)),
        versionsQuery(), cancel);
    sortNewestFirst(versions);
    // This pointer is used again after several suspensions. It stays valid because `versions` also
    // lives in the coroutine's frame and is not modified after the sort.
    const Version* liveVersion = firstInStates(versions, ASCReader::liveVersionStates());
    // A version being prepared is looked for first, so an older one wins over a newer one that
    // is with Apple.
    if (const Version* editable = firstInStates(versions, ASCReader::editableVersionStates())) {
        result.versionId = editable->id;
        // A version without a number keeps none here, so that nothing takes "" for one.
        if (editable->attributes) {
            result.versionString = editable->attributes->versionString;
        }
        result.versionState = stateOf(*editable);
        const auto localizations =
            co_await client->getAll<ASCAttributes::AppStoreVersionLocalization>(
                versionLocalizationsPath(editable->id), localizationQuery(), cancel);
        for (const auto& localization : localizations) {
            // Without a locale code there is no key to file the entry under, so it is skipped.
            // Missing keywords become empty text, while the id is kept so the localization can
            // still be patched.
            if (localization.attributes && localization.attributes->locale) {
                result.versionLocales.insert(
                    *localization.attributes->locale,
                    {localization.id, localization.attributes->keywords.value_or(QString())});
            }
        }
    } else if (const Version* inReview = firstInStates(versions, inReviewStates())) {
        // Each branch of this choice sets either versionId or versionProblem, never both and never
        // neither. The problem is returned as data rather than thrown, so the app info and the
        // live texts are still read.
        result.versionProblem =
            PublishError::versionInReview(versionStringOf(*inReview), stateOf(*inReview));
    } else {
        // Reached when the app has no versions at all as well as when none of them is in an
        // editable or in-review state.
        result.versionProblem = PublishError::noEditableVersion();
    }

    const QList<Info> infos = co_await client->getAll<ASCAttributes::AppInfo>(
        QStringLiteral("/v1/apps/%1/appInfos").arg(ASCClient::pathSegment(appId)), {}, cancel);
    // App infos are not sorted, so among several in a matching state the first in the service's
    // order is taken.
    const Info* liveInfo = firstInStates(infos, ASCReader::liveInfoStates());
    if (const Info* prepared = firstInStates(infos, ASCReader::editableVersionStates())) {
        result.infoId = prepared->id;
        result.infoState = stateOf(*prepared);
        const auto localizations = co_await client->getAll<ASCAttributes::AppInfoLocalization>(
            infoLocalizationsPath(prepared->id), localizationQuery(), cancel);
        for (const auto& localization : localizations) {
            if (localization.attributes && localization.attributes->locale) {
                const auto& attributes = *localization.attributes;
                result.infoLocales.insert(*attributes.locale,
                                          {localization.id, attributes.name.value_or(QString()),
                                           attributes.subtitle.value_or(QString())});
            }
        }
    } else if (!infos.isEmpty()) {
        // Only the state is reported here. infoId stays absent and infoLocales empty, which tells
        // a caller that there is no app info to write to.
        result.infoState = stateOf(infos.first());
    }

    if (liveInfo) {
        const auto localizations = co_await client->getAll<ASCAttributes::AppInfoLocalization>(
            infoLocalizationsPath(liveInfo->id), localizationQuery(), cancel);
        for (const auto& localization : localizations) {
            if (localization.attributes && localization.attributes->locale) {
                // The map's operator[] creates the locale's entry when it is missing. Names and
                // subtitles are filled in here and keywords in the next pass, so neither pass may
                // replace a whole entry.
                LiveTexts& texts = result.live[*localization.attributes->locale];
                texts.name = localization.attributes->name.value_or(QString());
                texts.subtitle = localization.attributes->subtitle.value_or(QString());
            }
        }
    }
    if (liveVersion) {
        const auto localizations =
            co_await client->getAll<ASCAttributes::AppStoreVersionLocalization>(
                versionLocalizationsPath(liveVersion->id), localizationQuery(), cancel);
        for (const auto& localization : localizations) {
            if (localization.attributes && localization.attributes->locale) {
                // Sets only the keywords, keeping the name and subtitle found above. A locale that
                // the live version has but the live info lacks gets an entry whose name and
                // subtitle are empty.
                result.live[*localization.attributes->locale].keywords =
                    localization.attributes->keywords.value_or(QString());
            }
        }
    }
    co_return result;
}

} // namespace vantora::ASCMetadataWriter
