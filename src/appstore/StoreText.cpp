#include "appstore/StoreText.h"

#include <QTextBoundaryFinder>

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
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, collapsed);
    qsizetype end = 0;
    for (qsizetype count = 0; count < kExcerptLength; ++count) {
        end = finder.toNextBoundary();
    }
    const QString head = collapsed.left(end);
    const qsizetype lastSpace = head.lastIndexOf(u' ');
    return lastSpace >= 0 ? head.left(lastSpace) : head;
}

} // namespace vantora
