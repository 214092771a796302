/*
 * Splits a keyword field at its commas and works out the repaired field for one finding at a time.
 * The constructor fixes the trimmed entries, and fixed() edits a copy of them, so one object can
 * serve many findings. For a repeat, both repairs() and fixed() rely on laterEntry(), which reads
 * words through the cache in wordsOf().
 */
#include "plan/KeywordPieces.h"

#include "plan/Packer.h"
#include "platform/TextForms.h"

namespace vantora {

namespace {

bool keywordRepairKind(const MetadataIssue& issue) {
    return issue.field == MetadataField::keywords && issue.kind != MetadataIssue::Kind::tooLong;
}

} // namespace

KeywordPieces::KeywordPieces(const QString& keywords)
    : m_entries(keywords.split(u',', Qt::KeepEmptyParts)) {
    for (QString& entry : m_entries) {
        entry = TextForms::trimSpacesAndTabs(entry);
    }
    // One empty slot for each entry, never resized afterwards, so an index means the same in both
    // lists.
    m_words.resize(m_entries.size());
}

const QStringList& KeywordPieces::wordsOf(qsizetype entry) const {
    std::optional<QStringList>& words = m_words[entry];
    if (!words) {
        words = Packer::tokenize(m_entries[entry]);
    }
    return *words;
}

std::optional<std::pair<qsizetype, QStringList>>
KeywordPieces::laterEntry(const MetadataIssue& issue) const {
    // The later occurrence goes, so the word the finding points back to stays.
    // The snippet may come from outside, accents written either way; tokens are composed.
    const QString word = TextForms::nfc(issue.snippet.toLower());
    // Walks from the back, so with "photo,photo editor" and the snippet "photo" it returns index 1
    // and the remaining word "editor".
    for (qsizetype index = m_entries.size() - 1; index >= 0; --index) {
        const QStringList& words = wordsOf(index);
        if (words.contains(word)) {
            QStringList remaining = words;
            remaining.removeAll(word);
            return std::pair{index, remaining};
        }
    }
    return std::nullopt;
}

bool KeywordPieces::repairs(const MetadataIssue& issue) const {
    if (!keywordRepairKind(issue)) {
        return false;
    }
    return !MetadataIssue::isRepeat(issue.kind) || laterEntry(issue).has_value();
}

std::optional<QString> KeywordPieces::fixed(const MetadataIssue& issue) const {
    if (!keywordRepairKind(issue)) {
        return std::nullopt;
    }
    QStringList entries = m_entries;
    // Kinds that are neither empty nor repeat need no edit here: the entries were trimmed on
    // construction, so joining them turns "a, b" into "a,b".
    if (issue.kind == MetadataIssue::Kind::emptyKeyword) {
        entries.removeAll(QString());
    } else if (MetadataIssue::isRepeat(issue.kind)) {
        const auto later = laterEntry(issue);
        if (!later) {
            return std::nullopt;
        }
        // An entry left without words is removed whole, since joining an empty one would leave a
        // stray comma.
        if (later->second.isEmpty()) {
            entries.removeAt(later->first);
        } else {
            entries[later->first] = later->second.join(u' ');
        }
    }
    return entries.join(u',');
}

} // namespace vantora
