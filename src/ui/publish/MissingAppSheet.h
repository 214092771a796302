#pragma once

#include <functional>

#include <QDialog>

namespace vantora {

// What a review or the assistant's options show when their app is no longer tracked: the
// reason and a Close that ends the request in every window.
class MissingAppSheet : public QDialog {
    Q_OBJECT

public:
    MissingAppSheet(std::function<void()> close, QWidget* parent = nullptr);

    void reject() override;

private:
    std::function<void()> m_close;
};

} // namespace vantora
