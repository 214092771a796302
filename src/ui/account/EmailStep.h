#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QWidget>

namespace vantora {

class ErrorLine;
class InputField;
class SignInFlow;
class WideButton;

// The address step: the address field with its own complaint, Send Code, and the flow's error.
class EmailStep : public QWidget {
    Q_OBJECT

public:
    explicit EmailStep(std::shared_ptr<SignInFlow> flow, QWidget* parent = nullptr);

    InputField* field() const { return m_field; }
    // Something to send: the trimmed address is not empty and has no complaint.
    static bool canSend(const SignInFlow& flow);

private:
    void refresh();
    void send();

    std::shared_ptr<SignInFlow> m_flow;
    InputField* m_field;
    ErrorLine* m_addressError;
    WideButton* m_send;
    ErrorLine* m_error;
    // The address complaint last shown: a change of it fades the error lines in or out.
    std::optional<std::optional<QString>> m_emailErrorSeen;
};

} // namespace vantora
