/*
 * Composes the sentences of the Plan page's header and cards from counts, words and diagnosis
 * results. The functions keep no state and look nothing up but the storefront's name and the
 * user's locale, so the caller supplies the figures. Counted nouns take their ending from one
 * plural helper. Lists of words are quoted in two ways: quotedWords joins them itself, while
 * quotedWordList leaves the joining to conjunctionList. lossWarning builds on lossSentence for a
 * single loss and sums up several.
 */
#include "ui/plan/PlanTexts.h"

#include <algorithm>

#include <QLocale>

#include "model/Storefront.h"
#include "platform/TextForms.h"
#include "ui/kit/ShortDayText.h"
#include "ui/kit/ConjunctionList.h"

namespace vantora::PlanTexts {

namespace {

QString planTextsPlural(qsizetype n, const QString& ending) {
    // Only exactly one goes without the ending, so zero reads as a plural: "0 searches".
    return n == 1 ? QString() : ending;
}

} // namespace

QString headerSubtitle(qsizetype rows, const QDateTime& createdAt, const QString& storefront) {
    // Day and abbreviated month in the order the user's locale writes dates.
    const QString day = shortDayText(createdAt.toLocalTime().date(), QLocale());
    return QStringLiteral("%1 searches judged %2 for ").arg(rows).arg(day) +
           storefrontForCode(storefront).storefrontNameInSentence();
}

QString headerInfo(qsizetype rows, const QString& title, const QString& storefront) {
    // The number is filled in before the title is joined on. A title that itself contains "%1"
    // therefore stays as typed; the sentences below with user text keep to the same order.
    return QStringLiteral("From %1 searches judged for ").arg(rows) + title +
           QStringLiteral(" in the ") + storefrontForCode(storefront).name() +
           QStringLiteral(" storefront. Title and subtitle weigh most in Apple's ranking; the "
                          "keyword field carries the rest. Ticks in the Keywords tab feed the "
                          "keyword field.");
}

QString titleEmptyText(const QString& title) {
    // Counted in graphemes against the 30 characters of a title: 27 leave 3, and a title of 30 or
    // more leaves 0 rather than a negative number.
    const qsizetype left = std::max<qsizetype>(0, 30 - TextForms::graphemeCount(title));
    return QStringLiteral("Keep it. No category word fits in the %1 character").arg(left) +
           planTextsPlural(left, QStringLiteral("s")) +
           QStringLiteral(" you have left; the subtitle and keyword field carry the rest.");
}

QString coveredHeading(qsizetype n) {
    return QStringLiteral("Already covers %1 strong search").arg(n) +
           planTextsPlural(n, QStringLiteral("es"));
}

QString coversLine(const QStringList& covers) {
    const qsizetype n = covers.size();
    QString line = QStringLiteral("Covers %1 search").arg(n) +
                   planTextsPlural(n, QStringLiteral("es")) + QStringLiteral(": ") +
                   covers.first(std::min<qsizetype>(n, 6)).join(QStringLiteral(", "));
    if (n >= 7) {
        line += QStringLiteral(", …");
    }
    return line;
}

QString quotedWords(const QStringList& words) {
    QStringList quoted;
    for (const QString& word : words) {
        quoted.append(QStringLiteral("“") + word + QStringLiteral("”"));
    }
    // value(0) gives an empty string for an empty list and the word itself for a single one. Past
    // this point there are at least two words, so the list without its last is never empty.
    if (quoted.size() <= 1) {
        return quoted.value(0);
    }
    return quoted.first(quoted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           quoted.last();
}

QString subtitleVerdict(const SubtitleAdvisor::Diagnosis& diagnosis, const QString& subtitle) {
    const qsizetype n = diagnosis.covers.size();
    const QString covers = QStringLiteral("Covers %1 strong search").arg(n) +
                           planTextsPlural(n, QStringLiteral("es")) + u'.';
    if (diagnosis.repeatedWords.isEmpty()) {
        return QStringLiteral("No words repeated from the title. ") + covers;
    }
    // The arguments are applied to the middle literal only, before the repeated words are joined
    // on. The subtitle passed in must be the one that was diagnosed, or the wasted characters
    // would be set against the wrong length.
    return QStringLiteral("Repeats ") + quotedWords(diagnosis.repeatedWords) +
           QStringLiteral(" from your title: %1 of %2 characters add nothing Apple does not "
                          "already index. ")
               .arg(diagnosis.wastedChars)
               .arg(TextForms::graphemeCount(subtitle)) +
           covers;
}

QString writtenToVersion(const QString& version) {
    return QStringLiteral("Written to version ") + version +
           QStringLiteral(". It goes live when Apple releases the version.");
}

QString pendingNote(const QString& version) {
    return QStringLiteral("Version ") + version +
           QStringLiteral(" has it. Pick another only if you want to change it before the "
                          "release.");
}

QString proposalsHeading(bool pendingOrApplied, bool repeats) {
    if (pendingOrApplied) {
        return QStringLiteral("Other subtitles");
    }
    return repeats ? QStringLiteral("Replace it with one of these")
                   : QStringLiteral("Subtitles that would cover more searches");
}

QString keywordFieldInfo(const Packer::Result& pack) {
    QString info = QStringLiteral(
        "Single words, comma separated, no spaces. Words already in the title or subtitle are "
        "left out because Apple indexes those on its own, and plurals count once.");
    if (!pack.filled.isEmpty()) {
        // Relies on the filled words being part of pack.words: 12 words with 4 filled make 8 from
        // ticks.
        const qsizetype ticked = pack.words.size() - pack.filled.size();
        info += QStringLiteral(" %1 words come from your ticks; the %2 in grey (")
                    .arg(ticked)
                    .arg(pack.filled.size()) +
                pack.filled.join(QStringLiteral(", ")) +
                QStringLiteral(") fill the rest, your live words first, so the field uses its "
                               "100 characters.");
    }
    return info;
}

QString tickedLegend(qsizetype ticked) {
    if (ticked <= 0) {
        return {};
    }
    return QStringLiteral("%1 word").arg(ticked) + planTextsPlural(ticked, QStringLiteral("s")) +
           QStringLiteral(" from your ticks");
}

QString fillLegend(qsizetype filled) {
    if (filled <= 0) {
        return {};
    }
    return QStringLiteral("%1 added to fill the field").arg(filled);
}

QString roomLegend(qsizetype characters) {
    // Exactly 100 is still within the limit and reads "0 characters left"; 99 reads "1 character
    // left" and 104 reads "4 over the limit".
    if (characters > 100) {
        return QStringLiteral("%1 over the limit").arg(characters - 100);
    }
    const qsizetype left = 100 - characters;
    return QStringLiteral("%1 character").arg(left) + planTextsPlural(left, QStringLiteral("s")) +
           QStringLiteral(" left");
}

QString pastingSummary(qsizetype adds, qsizetype drops) {
    return QStringLiteral("Pasting the plan adds %1 word").arg(adds) +
           planTextsPlural(adds, QStringLiteral("s")) + QStringLiteral(" and drops %1.").arg(drops);
}

QString lossSentence(const QString& search, qint64 rank, const QStringList& missing) {
    return QStringLiteral("You rank #%1 for “").arg(rank) + search +
           QStringLiteral("”, and the plan drops ") +
           (missing.isEmpty() ? QStringLiteral("words") : quotedWordList(missing)) +
           QStringLiteral(" from it. Keep ") +
           (missing.size() == 1 ? QStringLiteral("that word") : QStringLiteral("those words")) +
           QStringLiteral(" if the search brings you downloads.");
}

QString quotedWordList(const QStringList& words) {
    QStringList quoted;
    for (const QString& word : words) {
        quoted.append(QStringLiteral("“") + word + QStringLiteral("”"));
    }
    return conjunctionList(quoted);
}

std::optional<QString> lossWarning(const QList<CoverageLoss>& losses) {
    if (losses.isEmpty()) {
        return std::nullopt;
    }
    // A single loss gets the full sentence with its own words, so the summary below deals with two
    // or more.
    if (losses.size() == 1) {
        const CoverageLoss& loss = losses.first();
        return lossSentence(loss.search, loss.rank, loss.missing);
    }
    QStringList searches;
    // The searches are named in the order given. From PlanModel::coverageLosses that is best rank
    // first, so these are the three highest ranked.
    for (const CoverageLoss& loss : losses.first(std::min<qsizetype>(3, losses.size()))) {
        searches.append(QStringLiteral("“") + loss.search + QStringLiteral("” (#%1)").arg(loss.rank));
    }
    // Five losses name three and add " and 2 more"; with three or fewer nothing is added.
    const QString more = losses.size() > 3
                             ? QStringLiteral(" and %1 more").arg(losses.size() - 3)
                             : QString();
    QStringList words;
    // The words come from all the losses, including those whose search is not named.
    for (const CoverageLoss& loss : losses) {
        words.append(loss.missing);
    }
    // unique removes only equal neighbours, so the words must be sorted first for one shared by
    // several searches to appear once.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return QStringLiteral("The plan drops ") + quotedWordList(words) +
           QStringLiteral(", words of %1 searches you rank for: ").arg(losses.size()) +
           conjunctionList(searches) + more +
           QStringLiteral(". Keep the words of the ones that bring you downloads.");
}

QString unusedCharacters(qint64 unused) {
    return QStringLiteral("%1 character").arg(unused) + planTextsPlural(unused, QStringLiteral("s")) +
           QStringLiteral(" are unused.");
}

} // namespace vantora::PlanTexts
