#pragma once

#include <QDialog>

namespace vantora {

// What a review or the assistant's options show when their app is no longer tracked: the
// reason and a Close that ends the request in every window.
class MissingAppSheet : public QDialog {
    Q_OBJECT

public:
    explicit MissingAppSheet(QWidget* parent = nullptr);

    void reject() override;

signals:
    // Close or Escape, told before the sheet hides.
    void dismissed();
};

} // namespace vantora
