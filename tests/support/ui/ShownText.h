#pragma once

#include <string>

#include <QString>

class QWidget;

namespace vantora::test {

// A tooltip as Qt shows it: read as rich text when it looks like markup, else as it stands.
QString shownToolTip(const QString& tip);

// A menu item's, button's or tab's title as Qt shows it: "&&" shows one "&", and a lone "&" is
// not shown, as it marks the letter after it for a shortcut.
QString shownTitle(const QString& title);

// Every tooltip and label text under the widget (itself included) that mentions `word` but
// does not show `text` as written, a line each ("<class>: <what is shown>"); empty when there
// is none. `text` is outside text with markup around `word`; where it is shown, it must be
// shown character for character.
std::string markupNotShownAsWritten(const QWidget& root, const QString& text,
                                    const QString& word);

} // namespace vantora::test
