#pragma once

#include <QPushButton>

namespace vantora {

// A borderless button whose title reads as a link in the accent colour (12-pixel medium), for
// the small "Show All" and "Load More" switches under and beside tables.
class LinkButton : public QPushButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColour();
};

} // namespace vantora
