/*
 * Makes a short excerpt of an optional store text, measured in graphemes so that an accented
 * letter or emoji is not cut in half.
 */
#include "appstore/StoreText.h"

#include "platform/TextForms.h"

namespace vantora {

namespace {
constexpr qsizetype kExcerptLength = 200;
} // namespace

QString collapseWhitespace(const std::optional<QString>& text) {
    const QString collapsed = TextForms::collapseWhitespace(text.value_or(QString()));
    if (TextForms::graphemeCount(collapsed) <= kExcerptLength) {
        return collapsed;
    }
    const QString head = TextForms::firstGraphemes(collapsed, kExcerptLength);
    // Only the head is searched, so a word that ends exactly at the limit is dropped too.
    const qsizetype lastSpace = head.lastIndexOf(u' ');
    return lastSpace >= 0 ? head.left(lastSpace) : head;
}

} // namespace vantora
