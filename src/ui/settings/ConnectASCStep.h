#pragma once

#include <functional>

#include <QWidget>

namespace vantora {

class ASCSession;
class KeyEntryForm;
class WideButton;

// The set-up step that connects an App Store Connect key, or lets the user go on by link.
class ConnectASCStep : public QWidget {
    Q_OBJECT

public:
    ConnectASCStep(ASCSession& asc, std::function<void()> connected, std::function<void()> skip,
                   QWidget* parent = nullptr);

    KeyEntryForm* form() const { return m_form; }
    WideButton* skipButton() const { return m_skip; }
    WideButton* continueButton() const { return m_continue; }

private:
    void refresh();

    ASCSession& m_asc;
    QWidget* m_entry;
    QWidget* m_done;
    KeyEntryForm* m_form;
    WideButton* m_skip;
    WideButton* m_continue;
};

} // namespace vantora
