/*
 * Turns the wording of report rows into a fixed set of sources, and those sources into short texts
 * and back. A row goes through discoverySourceOfRecord, which picks the column, then
 * discoverySourceFromReportName, which matches its text. Text in the short form takes a separate,
 * strict path that can fail, while report wording cannot: it falls back to `other`.
 */
#include "reports/DiscoverySource.h"

#include <QHashFunctions>

namespace vantora {

QString rawValue(DiscoverySource source) {
    switch (source) {
    case DiscoverySource::search:
        return QStringLiteral("search");
    case DiscoverySource::browse:
        return QStringLiteral("browse");
    case DiscoverySource::appReferrer:
        return QStringLiteral("appReferrer");
    case DiscoverySource::webReferrer:
        return QStringLiteral("webReferrer");
    case DiscoverySource::other:
        return QStringLiteral("other");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return {};
}

std::optional<DiscoverySource> discoverySourceFromRawValue(const QString& raw) {
    // Searching through rawValue keeps both directions in step, but a new source must also join
    // allDiscoverySources or its text is not recognised here.
    for (const DiscoverySource source : allDiscoverySources) {
        if (rawValue(source) == raw) {
            return source;
        }
    }
    return std::nullopt;
}

DiscoverySource discoverySourceFromReportName(const QString& reportName) {
    const QString lowered = reportName.toLower();
    if (lowered == u"app store search") {
        return DiscoverySource::search;
    }
    if (lowered == u"app store browse") {
        return DiscoverySource::browse;
    }
    if (lowered == u"app referrer") {
        return DiscoverySource::appReferrer;
    }
    if (lowered == u"web referrer") {
        return DiscoverySource::webReferrer;
    }
    return DiscoverySource::other;
}

DiscoverySource discoverySourceOfRecord(const ReportRecord& record) {
    // The download report names the column differently; a row with neither counts as other.
    auto found = record.constFind(QStringLiteral("Source Type"));
    // The second column is tried only when the first is absent; an empty "Source Type" is used as
    // it is and gives `other`.
    if (found == record.constEnd()) {
        found = record.constFind(QStringLiteral("App Download Source Type"));
    }
    return discoverySourceFromReportName(found == record.constEnd() ? QString() : *found);
}

size_t qHash(DiscoverySource source, size_t seed) {
    return qHashMulti(seed, rawValue(source));
}

} // namespace vantora
