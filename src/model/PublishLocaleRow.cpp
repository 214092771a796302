/*
 * Turns an app's locale codes into rows for publishing. publishLocaleRow decides what one code can
 * receive and words its note; publishLocaleGroups calls it for each code, sorts the rows into
 * groups by their status and orders them by name. The names come from EnglishNames, with the code
 * or its language tag as the last resort, so a row has a name even for a code that is not known
 * there.
 */
#include "model/PublishLocaleRow.h"

#include <algorithm>

#include <QCollator>

#include "platform/EnglishNames.h"
#include "model/LocaleTable.h"
#include "model/Storefront.h"

namespace vantora {

namespace {

// Works on a copy, so the caller's hyphenated code, which is also the lookup key, stays as it is.
QString localeId(const QString& code) {
    return QString(code).replace(u'-', u'_');
}

QString displayName(const QString& code) {
    return EnglishNames::localeName(localeId(code)).value_or(code);
}

// Drops the region before looking up a name, so "pt-BR" is looked up as "pt". The tag is tried as
// a locale first, then as a language, and is shown itself if neither has a name.
QString languageName(const QString& code) {
    const QString tag = localeLanguageTag(code);
    if (const auto name = EnglishNames::localeName(localeId(tag))) {
        return *name;
    }
    return EnglishNames::languageName(localeId(tag)).value_or(tag);
}

// Counts code points rather than UTF-16 units. "Hant" passes; regions such as "BR" or "419" fail
// on length.
bool isScriptSubtag(const QString& piece) {
    const QList<uint> codePoints = piece.toUcs4();
    return codePoints.size() == 4 &&
           std::all_of(codePoints.cbegin(), codePoints.cend(),
                       [](uint codePoint) { return QChar::isLetter(codePoint); });
}

void sortByName(QList<PublishLocaleRow>& rows) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(),
                     [&collator](const PublishLocaleRow& a, const PublishLocaleRow& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
}

} // namespace

PublishLocaleRow::Status PublishLocaleRow::Status::plan(QString storefront, QDateTime date,
                                                        bool onScreen) {
    return Status{Kind::plan, std::move(storefront), std::move(date), onScreen};
}

PublishLocaleRow::Status PublishLocaleRow::Status::fetchable(QString storefront) {
    return Status{Kind::fetchable, std::move(storefront), {}, false};
}

PublishLocaleRow publishLocaleRow(const QString& code, const OnScreenPlan& onScreen,
                                  const QMap<QString, LocalePlan>& otherPlans) {
    using Status = PublishLocaleRow::Status;
    const QString name = displayName(code);
    // The order of the tests sets the precedence: the Plan on screen hides an entry for the same
    // locale in otherPlans, and either kind of Plan comes before the search for a storefront.
    if (code == onScreen.locale) {
        return PublishLocaleRow{code, name, Status::plan(onScreen.storefront, onScreen.date, true),
                                QStringLiteral("The Plan on screen, from the %1 storefront")
                                    .arg(storefrontForCode(onScreen.storefront).name())};
    }
    const auto other = otherPlans.constFind(code);
    if (other != otherPlans.constEnd()) {
        return PublishLocaleRow{code, name, Status::plan(other->storefront, other->date, false),
                                QStringLiteral("Its own Plan, from the %1 storefront")
                                    .arg(storefrontForCode(other->storefront).name())};
    }
    if (const auto storefront = storefrontCodeForPublishLocale(code)) {
        return PublishLocaleRow{code, name, Status::fetchable(*storefront),
                                QStringLiteral("No Plan yet. Find keywords in %1 to make one")
                                    .arg(storefrontForCode(*storefront).name())};
    }
    // The note names the language rather than the full locale, so the region is left out of the
    // sentence.
    return PublishLocaleRow{code, name, Status::unavailable(),
                            QStringLiteral("No App Store storefront searches in %1 by default")
                                .arg(languageName(code))};
}

PublishLocaleGroups publishLocaleGroups(const OnScreenPlan& onScreen,
                                        const QSet<QString>& appLocales,
                                        const QMap<QString, LocalePlan>& otherPlans) {
    PublishLocaleGroups groups;
    QList<PublishLocaleRow> otherPlanRows;
    for (const QString& code : appLocales) {
        // Skipped here because its row is added once after the loop; without this it would appear
        // twice when the app has the locale.
        if (code == onScreen.locale) {
            continue;
        }
        PublishLocaleRow row = publishLocaleRow(code, onScreen, otherPlans);
        switch (row.status.kind) {
        case PublishLocaleRow::Status::Kind::plan:
            // Collected apart from groups.plans so that sorting cannot move the on-screen row from
            // the front.
            otherPlanRows.append(std::move(row));
            break;
        case PublishLocaleRow::Status::Kind::fetchable:
            groups.fetchable.append(std::move(row));
            break;
        case PublishLocaleRow::Status::Kind::unavailable:
            groups.unavailable.append(std::move(row));
            break;
        }
    }
    // A QSet has no fixed iteration order, so the sorting is what gives the rows a steady order.
    sortByName(otherPlanRows);
    sortByName(groups.fetchable);
    sortByName(groups.unavailable);
    groups.plans.append(publishLocaleRow(onScreen.locale, onScreen, otherPlans));
    groups.plans.append(otherPlanRows);
    return groups;
}

QString localeLanguageTag(const QString& code) {
    // Underscores are accepted as separators too: "zh_hant_TW" becomes "zh", "hant" and "TW", and
    // the result is "zh-Hant".
    const QStringList pieces = QString(code).replace(u'_', u'-').split(u'-', Qt::SkipEmptyParts);
    // An empty code or one with only separators has no first piece to take, so it comes back as it
    // was, lower-cased.
    if (pieces.isEmpty()) {
        return code.toLower();
    }
    const QString language = pieces.first().toLower();
    // Only the second piece is tested as a script, and the size check must precede the access to
    // it.
    if (pieces.size() < 2 || !isScriptSubtag(pieces[1])) {
        return language;
    }
    const QList<uint> script = pieces[1].toUcs4();
    // isScriptSubtag has ensured exactly four code points, so taking one and then three stays
    // within the list.
    return language + u'-' +
           QString::fromUcs4(reinterpret_cast<const char32_t*>(script.data()), 1).toUpper() +
           QString::fromUcs4(reinterpret_cast<const char32_t*>(script.data()) + 1, 3).toLower();
}

} // namespace vantora
