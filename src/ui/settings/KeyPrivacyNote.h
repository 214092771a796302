#pragma once

#include <QWidget>

namespace vantora {

// Where the App Store Connect key is kept and what leaves the computer, under the key form and
// at the foot of the connected page.
class KeyPrivacyNote : public QWidget {
    Q_OBJECT

public:
    // The settings page sets the sentence at 12 pixels in the secondary text colour; the first
    // run, where the note shares the action bar with the buttons, all of it smaller and fainter.
    enum class Look { page, firstRun };

    explicit KeyPrivacyNote(QWidget* parent = nullptr, Look look = Look::page);

    static QString sentence();
};

} // namespace vantora
