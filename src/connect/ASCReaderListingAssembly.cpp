// Choosing the live and editable sides of a listing and merging their locales.

#include <algorithm>

#include <QMap>

#include "connect/ASCReader.h"

namespace vantora::ASCReader {

namespace {

// Prefers `state` and falls back to `appStoreState`; with neither, or with no attributes at all,
// the result is an empty text, so the caller's set lookup needs no null handling.
QString stateOf(const AppInfoEntry& entry) {
    const auto& attributes = entry.info.attributes;
    if (!attributes) {
        return {};
    }
    return attributes->state.value_or(attributes->appStoreState.value_or(QString()));
}

QString stateOf(const VersionEntry& entry) {
    const auto& attributes = entry.version.attributes;
    if (!attributes) {
        return {};
    }
    return attributes->appVersionState.value_or(attributes->appStoreState.value_or(QString()));
}

// A missing date reads as an empty text, which compares below every other text and so puts the
// version last in newest-first order.
QString createdDateOf(const VersionEntry& entry) {
    const auto& attributes = entry.version.attributes;
    return attributes ? attributes->createdDate.value_or(QString()) : QString();
}

// The result points into `entries`, so it holds only while that list lives unchanged; null means
// that no entry passed the test.
template<typename Entry, typename Test>
const Entry* firstWhere(const QList<Entry>& entries, Test test) {
    const auto found = std::find_if(entries.cbegin(), entries.cend(), test);
    return found == entries.cend() ? nullptr : &*found;
}

} // namespace

ASCListing assemble(const QString& appId, const QString& primaryLocale,
                    const QList<AppInfoEntry>& appInfos, const QList<VersionEntry>& versions) {
    const auto isLiveInfo = [](const AppInfoEntry& entry) {
        return liveInfoStates().contains(stateOf(entry));
    };
    const AppInfoEntry* liveInfo = firstWhere(appInfos, isLiveInfo);
    // Editable here means merely "not live": an app info in a state that liveInfoStates does not
    // list is taken as well.
    const AppInfoEntry* editableInfo =
        firstWhere(appInfos, [&](const AppInfoEntry& entry) { return !isLiveInfo(entry); });
    // A never-released app has one app info only; it then speaks for the live side too.
    if (!liveInfo && appInfos.size() == 1) {
        liveInfo = &appInfos.first();
    }
    // With live app infos only, the editable version borrows its names and subtitles from the live
    // one. With no app infos, both pointers stay null and the sides rest on versions alone.
    if (!editableInfo) {
        editableInfo = liveInfo;
    }

    QList<VersionEntry> newestFirst = versions;
    // Dates are compared as text, so "2024-05-02" comes before "2024-05-01"; this matches time
    // order only while the dates share one format and offset. Equal dates keep the order they came
    // in. The two pointers found below lead into this sorted copy, so it must not change after
    // them.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const VersionEntry& a, const VersionEntry& b) {
                         return createdDateOf(b) < createdDateOf(a);
                     });
    const VersionEntry* liveVersion = firstWhere(newestFirst, [](const VersionEntry& entry) {
        return liveVersionStates().contains(stateOf(entry));
    });
    const VersionEntry* editableVersion = firstWhere(newestFirst, [](const VersionEntry& entry) {
        return editableVersionStates().contains(stateOf(entry));
    });

    ASCListing listing{appId, primaryLocale,
                       versionListing(liveVersion, liveInfo, true, primaryLocale), std::nullopt};
    // An editable side needs an editable version, whereas the live side above can also come from
    // an app info alone.
    if (editableVersion) {
        listing.editable = versionListing(editableVersion, editableInfo, false, primaryLocale);
    }
    return listing;
}

std::optional<ASCVersionListing> versionListing(const VersionEntry* version,
                                                const AppInfoEntry* appInfo, bool isLive,
                                                const QString& primaryLocale) {
    if (!version && !appInfo) {
        return std::nullopt;
    }
    // Keyed by locale code, so entries come out in code order.
    QMap<QString, ASCLocaleListing> byLocale;
    // App info goes first and the version is laid over it. If app info has de-DE and en-US and the
    // version has en-US and fr-FR, three entries result: de-DE without keywords, en-US complete,
    // fr-FR without a name.
    if (appInfo) {
        for (const auto& localization : appInfo->locales) {
            if (!localization.attributes || !localization.attributes->locale) {
                continue;
            }
            const auto& attributes = *localization.attributes;
            byLocale.insert(*attributes.locale,
                            {*attributes.locale, attributes.name.value_or(QString()),
                             attributes.subtitle.value_or(QString()), QString(), QString(),
                             QString()});
        }
    }
    if (version) {
        for (const auto& localization : version->locales) {
            if (!localization.attributes || !localization.attributes->locale) {
                continue;
            }
            const auto& attributes = *localization.attributes;
            // Starts from what app info gave, so name and subtitle survive; a locale unknown there
            // yields a default entry, which is why the code is set again.
            ASCLocaleListing entry = byLocale.value(*attributes.locale);
            entry.locale = *attributes.locale;
            entry.keywords = attributes.keywords.value_or(QString());
            entry.description = attributes.description.value_or(QString());
            entry.promotionalText = attributes.promotionalText.value_or(QString());
            byLocale.insert(entry.locale, entry);
        }
    }
    ASCVersionListing side;
    side.isLive = isLive;
    side.locales.reserve(byLocale.size());
    // The primary locale leads and the rest follow in code order: with fr-FR as primary, de-DE,
    // en-US and fr-FR come out as fr-FR, de-DE, en-US.
    if (const auto primary = byLocale.constFind(primaryLocale); primary != byLocale.cend()) {
        side.locales.append(*primary);
    }
    for (auto it = byLocale.cbegin(); it != byLocale.cend(); ++it) {
        if (it.key() != primaryLocale) {
            side.locales.append(*it);
        }
    }
    if (version) {
        const auto& attributes = version->version.attributes;
        side.versionString = attributes ? attributes->versionString.value_or(QString()) : QString();
        side.state = stateOf(*version);
    } else {
        // `appInfo` cannot be null here, since the case of both being absent returned at the top.
        side.state = stateOf(*appInfo);
    }
    return side;
}

} // namespace vantora::ASCReader
