/*
 * Turns the state of the key, the account's apps and the report set-ups into the words the
 * settings page shows. The functions keep no state between calls and touch no widget, so a page
 * can call them on every refresh and compare the results with what it already shows.
 */
#include "ui/settings/ASCPageTexts.h"

#include <QStringList>

#include "ui/domain/PublishHistoryTexts.h"

namespace vantora::ASCPageTexts {

namespace {

// Cuts the name at its first spaced hyphen: "Foo - Bar - Baz" gives "Foo", while "Foo-Bar" has no
// spaces around its hyphen and comes back whole.
QString ascTextsBeforeDash(const QString& name) {
    const qsizetype dash = name.indexOf(QStringLiteral(" - "));
    return dash < 0 ? name : name.left(dash);
}

} // namespace

const QUrl& keyCreationPageURL() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QUrl url(
        QStringLiteral("https://appstoreconnect.apple.com/access/integrations/api"));
    return url;
}

QString keyValue(const ASCCredentials& key) {
    const QString kind = key.kind == ASCKeyKind::team ? QStringLiteral("Team key")
                                                      : QStringLiteral("Individual key");
    return kind + QLatin1Char(' ') + key.keyID;
}

QString appsSummary(const QList<ASCApp>& apps) {
    if (apps.isEmpty()) {
        return QStringLiteral("None found");
    }
    // Up to three names are spelled out in full. ASCSettingsPage::refreshApps offers its full list
    // from four names on, so the two limits belong together.
    if (apps.size() <= 3) {
        QStringList names;
        for (const ASCApp& app : apps) {
            names << app.name;
        }
        return names.join(QStringLiteral(", "));
    }
    // At least four apps are left here, so both indexes exist. Five apps read "5 apps: A, B and 3
    // more". Passing all four values in one arg call keeps a "%1" inside an app's name from being
    // taken for a placeholder.
    return QStringLiteral("%1 apps: %2, %3 and %4 more")
        .arg(QString::number(apps.size()), ascTextsBeforeDash(apps[0].name),
             ascTextsBeforeDash(apps[1].name), QString::number(apps.size() - 2));
}

// Gives two lines, listings first and reports second.
QList<CapabilityLine> capabilityLines(const ASCCapabilities& able) {
    QList<CapabilityLine> lines;
    if (able.readsListings) {
        lines.append({CapabilityStatus::yes,
                      QStringLiteral("Reads your title, subtitle and keyword field"),
                      {}});
    } else {
        lines.append({CapabilityStatus::no,
                      QStringLiteral("Cannot read your listings. Give the key the Admin or App "
                                     "Manager role."),
                      {}});
    }
    // An empty createsReports means the question is still open, which is not the same as no. It
    // has to be tested before the value is read below.
    if (!able.createsReports) {
        lines.append({CapabilityStatus::unknown,
                      QStringLiteral("Performance reports not checked yet"),
                      QStringLiteral("Vantora could not tell whether this key can set up "
                                     "analytics reports. It will find out the first time it "
                                     "asks Apple for them.")});
    } else if (*able.createsReports) {
        lines.append({CapabilityStatus::yes, QStringLiteral("Can set up performance reports"), {}});
    } else {
        lines.append({CapabilityStatus::warning,
                      QStringLiteral("Needs an Admin key for performance reports"),
                      QStringLiteral("Only the Admin role can ask Apple to start generating "
                                     "analytics reports. Listings still work with this key. "
                                     "Create a team key with the Admin role to see search "
                                     "impressions and downloads in Vantora.")});
    }
    return lines;
}

ReportSetupLine reportSetupLine(const ASCSession::ReportSetup& setup, const QLocale& locale) {
    using Kind = ASCSession::ReportSetup::Kind;
    switch (setup.kind) {
    case Kind::requested:
        // The date is taken after the change to local time, so a request made at 23:30 UTC shows
        // the next day to a user two hours ahead.
        return {
            QStringLiteral("Requested %1. First data within about two days.")
                .arg(PublishHistoryTexts::abbreviatedDate(setup.date.toLocalTime().date(), locale)),
            QStringLiteral("hourglass")};
    case Kind::failed:
        return {setup.text, QStringLiteral("xmark.circle")};
    case Kind::requesting:
        return {};
    case Kind::active:
        return {QStringLiteral("Apple is generating daily reports"), {}};
    case Kind::needsAdmin:
        return {QStringLiteral("Needs an Admin key"), QStringLiteral("exclamationmark.triangle")};
    }
    // Only a value outside the enum gets here. Without a default case, a compiler can point out a
    // kind that was added but not handled.
    return {};
}

} // namespace vantora::ASCPageTexts
