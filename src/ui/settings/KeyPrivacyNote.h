#pragma once

#include <QWidget>

namespace vantora {

// Where the App Store Connect key is kept and what leaves the computer, under the key form and
// at the foot of the connected page.
class KeyPrivacyNote : public QWidget {
    Q_OBJECT

public:
    explicit KeyPrivacyNote(QWidget* parent = nullptr);

    static QString sentence();
};

} // namespace vantora
