#pragma once

#include <QWidget>

namespace vantora {

class LinkButton;

// What the key form asks for and where to get it: the heading, the three steps of creating a
// team key and the link to App Store Connect's key page.
class ASCKeyInstructions : public QWidget {
    Q_OBJECT

public:
    explicit ASCKeyInstructions(QWidget* parent = nullptr);

    LinkButton* link() const { return m_link; }

private:
    LinkButton* m_link;
};

} // namespace vantora
