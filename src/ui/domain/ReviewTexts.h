#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "connect/PublishLogEntry.h"
#include "plan/MetadataIssue.h"

namespace vantora {

// The sentences of the publishing screens, apart from any widget, so that each wording and
// each choice of tone can be checked on its own.
namespace ReviewTexts {

enum class Tone { info, success, warning, danger };

struct Line {
    QString text;
    Tone tone = Tone::info;

    bool operator==(const Line& other) const = default;
};

QString reading();
// "Write 1 Locale to App Store Connect", else the plural with the count.
QString writeTitle(qsizetype count);
// An App Store Connect state in words: PREPARE_FOR_SUBMISSION -> prepare for submission.
QString stateWords(const std::optional<QString>& state);
// The English name of a locale code ("pt-BR" -> "Portuguese (Brazil)"), the code without one.
QString localeName(const QString& code);
// "France", "France and Germany", "France, Germany, and Italy".
QString conjunctionList(const QStringList& items);
// "now", "3 minutes ago", "yesterday", "in 2 hours": a date as seen from `now`.
QString relativeDate(const QDateTime& date, const QDateTime& now);

QString headerTitle(bool alreadyInVersion, bool fromPlan);
QString headerLine(bool alreadyInVersion, const std::optional<QString>& version,
                   const std::optional<QString>& versionState, const QString& appName);
QString sourceNotice(bool fromPlan);
QString draftSavedLine(const QDateTime& createdAt, const QDateTime& now, const QString& locale);
QString alreadyInVersionLine(const QString& version, const std::optional<QString>& state);

// The headline of a finished write; a write that wrote nothing is never told as a success.
Line resultHeadline(const PublishLogEntry& entry);
// One line per locale result, in the entry's order.
QList<Line> localeResultLines(const PublishLogEntry& entry);

// "Title: <message>", the findings as the lists show them.
QString issueText(const MetadataIssue& issue);
// The not-blocking form: the finding concerns a field that is already live.
QString liveIssueText(const MetadataIssue& issue);
// The title of the one-click repair of a finding, or none for a finding without one.
std::optional<QString> repairTitle(const MetadataIssue& issue);
QString titleHint(const MetadataIssue& issue);
QString subtitleHint(const MetadataIssue& issue);
QString missingLocalization(const QString& locale);
QString missingLocales(const QStringList& locales);

QString findKeywordsTitle(const QString& storefrontNames);
QString findKeywordsButton(qsizetype count);
QString findKeywordsMessage(qsizetype count);
QString analysisLine(const QString& storefrontName, qsizetype moreQueued);

// The publish card's line on the app's newest write.
Line lastWriteLine(const PublishLogEntry& entry, const QDateTime& now);
// The MCP button's tooltip from the connected assistants' names.
QString mcpHelp(bool running, const QMap<int, QString>& clients);

QString issueCount(qsizetype count);
QString optionsSentence(qsizetype count, const QString& appName, const QString& locale);

} // namespace ReviewTexts

} // namespace vantora
