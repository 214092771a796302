/*
 * Builds the sentences of the publishing screens from publish log entries, metadata findings,
 * counts and dates. The functions keep no state, and those that speak of elapsed time take the
 * current time as an argument, so equal input gives equal text. Shared helpers do the counting,
 * quoting, listing and dating, and the longer sentences are joined around them. Where a tone goes
 * with the words, both are chosen in the same branch and returned as one Line, so they cannot
 * disagree.
 */
#include "ui/domain/ReviewTexts.h"

#include <algorithm>
#include <cstdlib>

#include <QSet>

#include "plan/MetadataField.h"
#include "platform/EnglishNames.h"
#include "platform/TextForms.h"

namespace vantora::ReviewTexts {

namespace {

// Makes the plural by adding "s", so it suits just units that form it that way. Zero takes the
// plural: "0 issues".
QString reviewCounted(qint64 count, const char* unit) {
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(unit) +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString reviewQuoted(const QString& text) {
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

} // namespace

QString reading() {
    return QStringLiteral("Reading App Store Connect\u2026");
}

QString writeTitle(qsizetype count) {
    if (count == 1) {
        return QStringLiteral("Write 1 Locale to App Store Connect");
    }
    return QStringLiteral("Write ") + QString::number(count) +
           QStringLiteral(" Locales to App Store Connect");
}

// A missing state gives empty text, and doubled underscores leave no doubled spaces because empty
// parts are skipped.
QString stateWords(const std::optional<QString>& state) {
    return state.value_or(QString()).toLower().split(QLatin1Char('_'), Qt::SkipEmptyParts)
        .join(QLatin1Char(' '));
}

QString localeName(const QString& code) {
    QString id = code;
    // The lookup is made with an underscore ("pt_BR"), while the fallback returns the code as it
    // came, hyphen included.
    id.replace(QLatin1Char('-'), QLatin1Char('_'));
    return EnglishNames::localeName(id).value_or(code);
}

QString conjunctionList(const QStringList& items) {
    // value(0) returns an empty string for an empty list, where items[0] would be out of range.
    if (items.size() <= 1) {
        return items.value(0);
    }
    if (items.size() == 2) {
        return items[0] + QStringLiteral(" and ") + items[1];
    }
    // From three items on, the last is set off with a comma before "and".
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") +
           items.last();
}

// Picks the largest unit that fits and cuts the count down to a whole number, so 119 seconds ago
// is "1 minute ago". Equal times count as past, though the first branch already calls them "now".
QString relativeDate(const QDateTime& date, const QDateTime& now) {
    const qint64 seconds = date.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = std::llabs(seconds);
    const auto phrase = [past](qint64 count, const char* unit) {
        const QString amount = reviewCounted(count, unit);
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    };
    // Less than a minute in either direction reads the same, so small clock differences do not
    // show up as a future date.
    if (span < 60) {
        return QStringLiteral("now");
    }
    if (span < 3600) {
        return phrase(span / 60, "minute");
    }
    if (span < 86400) {
        return phrase(span / 3600, "hour");
    }
    // Days are spans of 24 hours, not calendar days: 30 hours ago is "yesterday" whatever the
    // hour, and 47 hours still is.
    const qint64 days = span / 86400;
    if (days == 1) {
        return past ? QStringLiteral("yesterday") : QStringLiteral("tomorrow");
    }
    if (days < 7) {
        return phrase(days, "day");
    }
    // Gives 1 to 4 weeks, as 29 / 7 is 4.
    if (days < 30) {
        return phrase(days / 7, "week");
    }
    // Months are counted as 30 days, so 364 days reads as 12 months, and one day more becomes 1
    // year.
    if (days < 365) {
        return phrase(days / 30, "month");
    }
    return phrase(days / 365, "year");
}

QString headerTitle(bool alreadyInVersion, bool fromPlan) {
    if (alreadyInVersion) {
        return QStringLiteral("Already written");
    }
    return fromPlan ? QStringLiteral("Publish the plan") : QStringLiteral("Publish the draft");
}

// The state is worded just together with a version; without one the target stays general and
// versionState is ignored.
QString headerLine(bool alreadyInVersion, const std::optional<QString>& version,
                   const std::optional<QString>& versionState, const QString& appName) {
    if (alreadyInVersion) {
        return QStringLiteral(
            "The version being prepared already has these fields; nothing is left to write.");
    }
    const QString target = version ? QStringLiteral("version ") + *version + QStringLiteral(" (") +
                                         stateWords(versionState) + QStringLiteral(")")
                                   : QStringLiteral("the version being prepared");
    return QStringLiteral("Writes each locale's own Plan to ") + target + QStringLiteral(" of ") +
           appName +
           QStringLiteral(" in App Store Connect. The live version is never changed and nothing "
                          "is submitted for review.");
}

QString sourceNotice(bool fromPlan) {
    if (fromPlan) {
        return QStringLiteral(
            "Your AI applied this subtitle through MCP, with the keyword field built around it. "
            "Nothing is written until you click Write to App Store Connect.");
    }
    return QStringLiteral("Your AI asked to publish this draft through MCP. Nothing is written "
                          "until you click Write to App Store Connect.");
}

// Names the single locale the draft is written to, and tells the user that empty fields do not
// erase what is there.
QString draftSavedLine(const QDateTime& createdAt, const QDateTime& now, const QString& locale) {
    return QStringLiteral("Saved ") + relativeDate(createdAt, now) +
           QStringLiteral(". It is written to ") + locale +
           QStringLiteral(" only; fields it leaves empty stay as they are.");
}

QString alreadyInVersionLine(const QString& version, const std::optional<QString>& state) {
    return QStringLiteral("Already in version ") + version + QStringLiteral(" (") +
           stateWords(state) +
           QStringLiteral("). It goes live when Apple releases the version: submit it for review "
                          "in App Store Connect.");
}

Line resultHeadline(const PublishLogEntry& entry) {
    // An error of the whole write outranks the locale results, even if some of them succeeded.
    if (entry.error) {
        return {*entry.error, Tone::danger};
    }
    const auto ok = std::count_if(entry.locales.begin(), entry.locales.end(),
                                  [](const PublishLogEntry::LocaleResult& r) { return r.ok; });
    // Must come before the comparison with the size: an entry without locales has 0 of 0 written
    // and would otherwise be told as a success.
    if (ok == 0) {
        return {QStringLiteral("Nothing was written."), Tone::danger};
    }
    if (ok == entry.locales.size()) {
        return {QStringLiteral("Written to version ") + entry.version +
                    QStringLiteral(". It goes live when Apple releases the version; Vantora "
                                   "measures the change from today."),
                Tone::success};
    }
    // Reached when at least one locale was written and at least one was not.
    return {QStringLiteral("Some locales were written and others were not. Nothing was retried."),
            Tone::warning};
}

QList<Line> localeResultLines(const PublishLogEntry& entry) {
    QList<Line> lines;
    for (const PublishLogEntry::LocaleResult& result : entry.locales) {
        // A written locale lists the labels of its changed fields; a failed one shows its own
        // error, or "not written" if it carries none.
        if (result.ok) {
            QStringList labels;
            for (const PublishLogEntry::FieldChange& change : result.fields) {
                labels.append(label(change.field));
            }
            lines.append({result.locale + QStringLiteral(": ") + labels.join(QStringLiteral(", ")) +
                              QStringLiteral(" written."),
                          Tone::success});
        } else {
            lines.append({result.locale + QStringLiteral(": ") +
                              result.error.value_or(QStringLiteral("not written")),
                          Tone::danger});
        }
    }
    return lines;
}

QString issueText(const MetadataIssue& issue) {
    return label(issue.field) + QStringLiteral(": ") + issue.message;
}

QString liveIssueText(const MetadataIssue& issue) {
    return label(issue.field) + QStringLiteral(", already live: ") + issue.message +
           QStringLiteral(" It doesn't block this write.");
}

// Keyword findings get a button title, the two duplicate kinds with the word to be removed in it.
// A text that is too long has no title, since what to cut is the user's choice. With no default
// case, a compiler that checks enum switches can point out a kind added later.
std::optional<QString> repairTitle(const MetadataIssue& issue) {
    switch (issue.kind) {
    case MetadataIssue::Kind::spaceAfterComma:
        return QStringLiteral("Remove Spaces");
    case MetadataIssue::Kind::emptyKeyword:
        return QStringLiteral("Remove Empty Entries");
    case MetadataIssue::Kind::repeatedWord:
    case MetadataIssue::Kind::pluralDuplicate:
        return QStringLiteral("Remove ") + reviewQuoted(issue.snippet);
    case MetadataIssue::Kind::tooLong:
        break;
    }
    return std::nullopt;
}

// Relies on the finding's snippet as the word to avoid, so it suits findings that carry one.
QString titleHint(const MetadataIssue& issue) {
    return QStringLiteral("Edit the title above without ") + reviewQuoted(issue.snippet) +
           QStringLiteral(", or change the subtitle or keyword field instead.");
}

QString subtitleHint(const MetadataIssue& issue) {
    // Length is the one finding with no word to avoid, so it names the limit instead, taken from
    // characterLimit() to agree with the rule itself. Every other kind is worded as a repeat of
    // the title.
    if (issue.kind == MetadataIssue::Kind::tooLong) {
        return QStringLiteral("Shorten the subtitle to ") +
               QString::number(characterLimit(MetadataField::subtitle)) +
               QStringLiteral(" characters.");
    }
    return QStringLiteral("Reword the subtitle without ") + reviewQuoted(issue.snippet) +
           QStringLiteral(": the title already covers it, so those characters can carry another "
                          "search.");
}

QString missingLocalization(const QString& locale) {
    return QStringLiteral("The version being prepared has no ") + locale +
           QStringLiteral(" localization. Vantora does not create localizations.");
}

QString missingLocales(const QStringList& locales) {
    return QStringLiteral("Not in the version being prepared: ") +
           locales.join(QStringLiteral(", ")) +
           QStringLiteral(". Vantora does not create localizations.");
}

QString findKeywordsTitle(const QString& storefrontNames) {
    return QStringLiteral("Find keywords in ") + storefrontNames + QStringLiteral("?");
}

// For a single storefront the button leaves out the count; 3 gives "Find Keywords in 3
// Storefronts".
QString findKeywordsButton(qsizetype count) {
    if (count == 1) {
        return QStringLiteral("Find Keywords");
    }
    return QStringLiteral("Find Keywords in ") + QString::number(count) +
           QStringLiteral(" Storefronts");
}

QString findKeywordsMessage(qsizetype count) {
    QString text =
        QStringLiteral("Each storefront is a full analysis of about 2 to 4 minutes, run one at a "
                       "time");
    // The first sentence is left without its full stop so that the count can follow "time"; the
    // closing text begins with that stop.
    if (count >= 2) {
        text += QStringLiteral(" (") + QString::number(count) + QStringLiteral(" in all)");
    }
    return text + QStringLiteral(". When one finishes, its locale moves to Ready to publish with "
                                 "its own Plan.");
}

QString analysisLine(const QString& storefrontName, qsizetype moreQueued) {
    QString text = QStringLiteral("Finding keywords in ") + storefrontName;
    // A count of zero adds nothing, so the line never says "0 more queued".
    if (moreQueued >= 1) {
        text += QStringLiteral(" \u00B7 ") + QString::number(moreQueued) +
                QStringLiteral(" more queued");
    }
    return text + QStringLiteral(". You can close this and come back.");
}

// Success needs three things: no error for the whole write, at least one locale, and every locale
// written. Otherwise the line says the write failed and gives one reason, while the tone tells a
// partial write from a full failure.
Line lastWriteLine(const PublishLogEntry& entry, const QDateTime& now) {
    const QString when = relativeDate(entry.date, now);
    const QString via =
        entry.source == PublishSource::mcp ? QStringLiteral(" through MCP") : QString();
    const bool allOk = std::all_of(entry.locales.begin(), entry.locales.end(),
                                   [](const PublishLogEntry::LocaleResult& r) { return r.ok; });
    // The empty check is needed because all_of() is true for an empty list.
    if (!entry.error && !entry.locales.isEmpty() && allOk) {
        QStringList codes;
        for (const PublishLogEntry::LocaleResult& result : entry.locales) {
            codes.append(result.locale);
        }
        return {QStringLiteral("Written to version ") + entry.version + QLatin1Char(' ') + when +
                    via + QStringLiteral(": ") + codes.join(QStringLiteral(", ")) +
                    QStringLiteral("."),
                Tone::success};
    }
    // The reason is the write's own error if it has one, else the first locale error in the
    // entry's order. This pointer to the history remains when neither exists.
    QString detail = QStringLiteral("see the history in Settings \u2192 Integrations.");
    if (entry.error) {
        detail = *entry.error;
    } else {
        for (const PublishLogEntry::LocaleResult& result : entry.locales) {
            if (result.error) {
                detail = *result.error;
                break;
            }
        }
    }
    return {QStringLiteral("Last write ") + when + via + QStringLiteral(" failed: ") + detail,
            entry.isPartial() ? Tone::warning : Tone::danger};
}

QString mcpHelp(bool running, const QMap<int, QString>& clients) {
    // Connected clients are looked at first, so running matters just when there are none.
    if (!clients.isEmpty()) {
        // The set folds equal names, so two connections of the same assistant are named once. Its
        // order is not defined, and the sort keeps the tooltip from changing between calls.
        QStringList names = QSet<QString>(clients.begin(), clients.end()).values();
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return TextForms::codePointLess(a, b); });
        return QStringLiteral("Connected: ") + conjunctionList(names) +
               QStringLiteral(". Open the setup to connect another AI.");
    }
    if (!running) {
        return QStringLiteral(
            "Lets your own AI (Claude Code, Claude Desktop, Cursor, Codex) read this app's "
            "keywords and send metadata options straight here. Turns on the MCP server and opens "
            "its setup.");
    }
    return QStringLiteral(
        "The MCP server is on, but no AI is connected. Open the setup to connect one.");
}

QString issueCount(qsizetype count) {
    return reviewCounted(count, "issue");
}

// Says that the options were checked and that saving is not publishing, so a user does not take
// the draft for a finished write.
QString optionsSentence(qsizetype count, const QString& appName, const QString& locale) {
    return QStringLiteral("Your agent sent ") + reviewCounted(count, "option") +
           QStringLiteral(" for ") + appName + QStringLiteral(", ") + locale +
           QStringLiteral(". Vantora checked them against its rules. Save the one you want as a "
                          "draft; publishing it is a separate step.");
}

} // namespace vantora::ReviewTexts
