#include "ui/settings/SnippetView.h"

#include <QFontMetricsF>

#include "ui/kit/Palette.h"

namespace vantora {

SnippetView::SnippetView(const QString& snippet, QWidget* parent)
    : AnywhereWrapLabel(snippet, TextStyle::code, Palette::textPrimary(), parent) {
    setPixelFont(11, QFont::Normal);
    // The well behind shows through: the field paints nothing but its text.
    setAutoFillBackground(false);
    setSelectable(true);
}

QList<int> SnippetView::lineLengths(int width) const {
    const QString snippet = text();
    const QFontMetricsF metrics(font());
    const auto fits = [&](qsizetype from, qsizetype to) {
        return metrics.horizontalAdvance(snippet.mid(from, to - from)) <= width;
    };
    const qsizetype size = snippet.size();
    QList<int> lengths;
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < size) {
        if (snippet[at] == u'\n') {
            lengths.append(int(at + 1 - start));
            start = at + 1;
            at = start;
            continue;
        }
        // The next word and the spaces after it, which stay at the end of its line.
        qsizetype wordEnd = at;
        while (wordEnd < size && snippet[wordEnd] != u' ' && snippet[wordEnd] != u'\n') {
            ++wordEnd;
        }
        qsizetype spacesEnd = wordEnd;
        while (spacesEnd < size && snippet[spacesEnd] == u' ') {
            ++spacesEnd;
        }
        if (at > start && !fits(start, wordEnd)) {
            lengths.append(int(at - start));
            start = at;
        }
        // Alone on its line and still too wide: after the last "/" that fits, else where the
        // line ends.
        while (!fits(start, wordEnd)) {
            qsizetype afterSlash = 0;
            qsizetype anywhere = start + 1;
            for (qsizetype cut = start + 1; cut < wordEnd && fits(start, cut); ++cut) {
                anywhere = cut;
                if (snippet[cut - 1] == u'/') {
                    afterSlash = cut;
                }
            }
            const qsizetype cut = afterSlash > start ? afterSlash : anywhere;
            lengths.append(int(cut - start));
            start = cut;
        }
        at = spacesEnd;
    }
    if (start < size || lengths.isEmpty()) {
        lengths.append(int(size - start));
    }
    return lengths;
}

} // namespace vantora
