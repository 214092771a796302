#include "ui/kit/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace vantora::PlainText {

void setLabel(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString toolTip(const QString& text) {
    if (text.isEmpty() || !Qt::mightBeRichText(text)) {
        return text;
    }
    // Escaped inside a rich-text paragraph, the text is shown as its characters.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString actionTitle(const QString& text) {
    QString doubled = text;
    return doubled.replace(u'&', QStringLiteral("&&"));
}

} // namespace vantora::PlainText
