/*
 * Turns text typed or pasted by the user into an app id and, where a link names one, a storefront.
 * Text of digits alone is taken as the id; anything else must contain "/id" followed by digits.
 */
#include "appstore/AppReference.h"

#include <algorithm>

#include <QRegularExpression>

#include "appstore/AppStoreError.h"
#include "platform/TextForms.h"

namespace vantora {

AppReference parseAppReference(const QString& text) {
    static const QRegularExpression idPattern(QStringLiteral("/id([0-9]+)"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Lower-case letters only: a link with "/GB/" still gives its id but no storefront.
    static const QRegularExpression storefrontPattern(
        QStringLiteral("apps\\.apple\\.com/([a-z]{2})/"),
        QRegularExpression::UseUnicodePropertiesOption);

    const QString trimmed = TextForms::trimWhitespaceAndNewlines(text);
    const bool bareId =
        !trimmed.isEmpty() &&
        std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (bareId) {
        return AppReference{trimmed, std::nullopt};
    }
    const QRegularExpressionMatch id = idPattern.match(trimmed);
    if (!id.hasMatch()) {
        throw AppStoreError::invalidReference(text);
    }
    // The digits end at the first other character, so ".../us/app/id42?mt=8" gives "42" and "us".
    AppReference reference{id.captured(1), std::nullopt};
    const QRegularExpressionMatch storefront = storefrontPattern.match(trimmed);
    if (storefront.hasMatch()) {
        reference.storefront = storefront.captured(1);
    }
    return reference;
}

} // namespace vantora
