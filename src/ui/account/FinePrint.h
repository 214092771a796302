#pragma once

#include <QLabel>

namespace vantora {

// The consent sentence under the address field, its words "Privacy Policy" linking to the
// privacy page in the user's browser.
class FinePrint : public QLabel {
    Q_OBJECT

public:
    explicit FinePrint(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
};

} // namespace vantora
