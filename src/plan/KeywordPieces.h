#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "plan/MetadataIssue.h"

namespace vantora {

// A keyword field split at its commas and each entry trimmed, its words read the first time a
// repair looks at the entry: a field's findings all work their repairs out from one split, where
// each split the whole field again at every key.
class KeywordPieces {
public:
    explicit KeywordPieces(const QString& keywords);

    // The field repaired as the finding suggests, or absent when the finding has no repair (any
    // finding on the title or subtitle, a too-long one, or a word no entry holds).
    std::optional<QString> fixed(const MetadataIssue& issue) const;
    // Whether the finding has a repair, without putting the repaired field together.
    bool repairs(const MetadataIssue& issue) const;

private:
    // The later entry holding the word, with the entry's other words.
    std::optional<std::pair<qsizetype, QStringList>> laterEntry(const MetadataIssue& issue) const;
    const QStringList& wordsOf(qsizetype entry) const;

    QStringList m_entries;
    mutable QList<std::optional<QStringList>> m_words;
};

} // namespace vantora
