#include "plan/MetadataTools.h"

#include "plan/Packer.h"
#include "platform/TextForms.h"

namespace vantora::MetadataTools {

std::optional<QString> fixedKeywords(const QString& keywords, const MetadataIssue& issue) {
    if (issue.field != MetadataField::keywords || issue.kind == MetadataIssue::Kind::tooLong) {
        return std::nullopt;
    }
    QStringList pieces = keywords.split(u',', Qt::KeepEmptyParts);
    for (QString& piece : pieces) {
        piece = TextForms::trimSpacesAndTabs(piece);
    }

    switch (issue.kind) {
    case MetadataIssue::Kind::tooLong:
    case MetadataIssue::Kind::spaceAfterComma:
        break;
    case MetadataIssue::Kind::emptyKeyword:
        pieces.removeAll(QString());
        break;
    case MetadataIssue::Kind::repeatedWord:
    case MetadataIssue::Kind::pluralDuplicate: {
        // The later occurrence goes, so the word the finding points back to stays.
        // The snippet may come from outside, accents written either way; tokens are composed.
        const QString word = TextForms::nfc(issue.snippet.toLower());
        qsizetype index = pieces.size() - 1;
        QStringList remaining;
        for (; index >= 0; --index) {
            const QStringList words = Packer::tokenize(pieces[index]);
            if (words.contains(word)) {
                remaining = words;
                remaining.removeAll(word);
                break;
            }
        }
        if (index < 0) {
            return std::nullopt;
        }
        if (remaining.isEmpty()) {
            pieces.removeAt(index);
        } else {
            pieces[index] = remaining.join(u' ');
        }
        break;
    }
    }
    return pieces.join(u',');
}

} // namespace vantora::MetadataTools
