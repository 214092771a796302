#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include "connect/ASCApp.h"
#include "connect/ASCCapabilities.h"
#include "connect/ASCCredentials.h"
#include "reports/ASCSession.h"

namespace vantora {

// What a capability line says about the key.
enum class CapabilityStatus { yes, no, warning, unknown };

// One line of "What this key can do".
struct CapabilityLine {
    CapabilityStatus status = CapabilityStatus::unknown;
    QString text;
    std::optional<QString> info;
    bool operator==(const CapabilityLine& other) const = default;
};

// The words of a performance report set-up, and the symbol and tone they come with.
struct ReportSetupLine {
    QString text;
    QString symbol;
    bool operator==(const ReportSetupLine& other) const = default;
};

// The fixed and computed texts of the App Store Connect settings page, apart from any widget.
namespace ASCPageTexts {

// App Store Connect's page for creating API keys.
const QUrl& keyCreationPageURL();
// "Team key ABC123" or "Individual key ABC123".
QString keyValue(const ASCCredentials& key);
// The names of up to three apps, or a count with the first two brand names.
QString appsSummary(const QList<ASCApp>& apps);
// The listings line and the reports line of a probed key.
QList<CapabilityLine> capabilityLines(const ASCCapabilities& able);
// The status of an app's report set-up; empty text for a request in flight.
ReportSetupLine reportSetupLine(const ASCSession::ReportSetup& setup, const QLocale& locale);

} // namespace ASCPageTexts

} // namespace vantora
