#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include <QString>

#include "reports/TabSeparatedText.h"

namespace vantora {

// How people came to an app in the App Store analytics reports.
enum class DiscoverySource { search, browse, appReferrer, webReferrer, other };

inline constexpr std::array<DiscoverySource, 5> allDiscoverySources = {
    DiscoverySource::search, DiscoverySource::browse, DiscoverySource::appReferrer,
    DiscoverySource::webReferrer, DiscoverySource::other};

// "search", "browse", "appReferrer", "webReferrer" or "other"; also the JSON form.
QString rawValue(DiscoverySource source);
// Exact and case-sensitive.
std::optional<DiscoverySource> discoverySourceFromRawValue(const QString& raw);
// The source text of a report row, compared whole once lower-cased ("App Store Search" ->
// search); any other text, the empty one included, is `other`.
DiscoverySource discoverySourceFromReportName(const QString& reportName);
// The source of a report row: its "Source Type", else its "App Download Source Type", else
// `other`.
DiscoverySource discoverySourceOfRecord(const ReportRecord& record);

size_t qHash(DiscoverySource source, size_t seed = 0);

} // namespace vantora
