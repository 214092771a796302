/*
 * Works out what text a user would see in Qt widgets and looks for markup that was swallowed on
 * the way. Tooltips and labels are turned into their shown form, then compared with the raw text.
 */
#include "support/ui/ShownText.h"

#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace vantora::test {

namespace {

// Rich text goes through a document, which drops the tags: "<b>x</b>" comes back as "x".
QString shownAs(const QString& text, bool rich) {
    if (!rich) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    // Line breaks in a paragraph come back as line separators.
    return document.toPlainText().replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
}

} // namespace

QString shownToolTip(const QString& tip) {
    return shownAs(tip, Qt::mightBeRichText(tip));
}

// "Save && &Quit" gives "Save & Quit"; an "&" at the very end is dropped too.
QString shownTitle(const QString& title) {
    QString shown;
    for (qsizetype index = 0; index < title.size(); ++index) {
        if (title[index] != u'&') {
            shown.append(title[index]);
        } else if (index + 1 < title.size() && title[index + 1] == u'&') {
            shown.append(u'&');
            // Steps over the second "&" of the pair, so that "&&&&" gives "&&".
            ++index;
        }
    }
    return shown;
}

std::string markupNotShownAsWritten(const QWidget& root, const QString& text,
                                    const QString& word) {
    QStringList wrong;
    const auto check = [&](const QWidget& widget, const QString& shown) {
        // A line cut short to fit shows only the start of the text.
        const bool cut = shown.contains(QChar(0x2026));
        // The word without the whole text around it means that the markup was interpreted.
        if (shown.contains(word) && !shown.contains(text) && !cut) {
            wrong.append(QString::fromLatin1(widget.metaObject()->className()) +
                         QStringLiteral(": ") + shown);
        }
    };
    // findChildren leaves out the root itself, so it is put in first.
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* widget : widgets) {
        check(*widget, shownToolTip(widget->toolTip()));
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText &&
                               Qt::mightBeRichText(label->text()));
            check(*widget, shownAs(label->text(), rich));
        }
    }
    return wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace vantora::test
