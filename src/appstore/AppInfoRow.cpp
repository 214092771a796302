/*
 * Builds what a row shows from an app's facts, or from the row's own fallback texts while there
 * are none. Position, note and badge come from the row in both cases.
 */
#include "appstore/AppInfoRow.h"

#include <QLocale>
#include <QStringList>

#include "platform/ExternalLink.h"

namespace vantora {

AppInfoRowContent AppInfoRow::content(const std::optional<AppInfo>& info) const {
    AppInfoRowContent content;
    content.position = position;
    content.note = note;
    content.badge = badge;
    if (!info) {
        content.name = fallbackName;
        content.detail = fallbackDetail.value_or(QStringLiteral("Loading App Store info…"));
        return content;
    }
    content.artworkURL = info->artworkURL;
    content.name = info->name;
    content.detail = appInfoDetail(*info);
    if (info->storeURL) {
        const QUrl url = ExternalLink::fromText(*info->storeURL);
        // A store link that yields no usable URL leaves storeURL unset; the rest of the row is
        // still filled.
        if (!url.isEmpty()) {
            content.storeURL = url;
        }
    }
    return content;
}

QString appInfoDetail(const AppInfo& info) {
    const QLocale locale;
    QStringList parts;
    if (info.rating) {
        // QString::number ignores the locale, so 4.56 shows as 4.6 with a point everywhere, while
        // the count and month below follow the locale.
        parts.append(QStringLiteral("★ ") + QString::number(*info.rating, 'f', 1));
    }
    parts.append(locale.toString(info.ratingCount) + QStringLiteral(" ratings"));
    if (info.price) {
        parts.append(*info.price);
    }
    if (info.updatedAt) {
        parts.append(
            QStringLiteral("updated ") +
            locale.toString(info.updatedAt->toLocalTime().date(), QStringLiteral("MMM yyyy")));
    }
    // In an English locale a full line reads "Games · ★ 4.6 · 1,234 ratings · Free · updated Mar
    // 2024"; absent rating, price or date drop out with their separator.
    return info.genre + QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
}

} // namespace vantora
