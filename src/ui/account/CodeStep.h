#pragma once

#include <memory>

#include <QTimer>
#include <QWidget>

#include "account/SignInFlow.h"

class QAbstractButton;

namespace vantora {

class CodeField;
class ErrorLine;
class MiniSpinner;
class KitLabel;
class MotionPreference;
class SymbolGlyph;

// The code step: six boxes that verify by themselves once full, what the verification is
// doing, and the resend countdown or button. The countdown reads the program's clock once a
// second, so tests move it on virtual time.
class CodeStep : public QWidget {
    Q_OBJECT

public:
    CodeStep(std::shared_ptr<SignInFlow> flow, const MotionPreference* motion,
             QWidget* parent = nullptr);

    CodeField* field() const { return m_field; }
    QAbstractButton* changeButton() const { return m_change; }
    // The line under the boxes as shown: countdown, status or expiry.
    QString statusText() const;
    QString problemText() const;
    // Whether the small spinner turns beside the status while the code is checked.
    bool showsSpinner() const;
    // Reads the clock again; the one-second timer calls it.
    void tick();

private:
    void refresh();
    void resend();

    std::shared_ptr<SignInFlow> m_flow;
    KitLabel* m_sentTo;
    QAbstractButton* m_change;
    CodeField* m_field;
    SymbolGlyph* m_statusSymbol;
    KitLabel* m_status;
    QAbstractButton* m_resend;
    ErrorLine* m_problem;
    MiniSpinner* m_spinner;
    ErrorLine* m_error;
    QTimer m_ticker;
    int m_shakesSeen = 0;
    // The state last shown: a change of it fades the error lines in or out.
    std::optional<SignInFlow::CodeState> m_stateSeen;
};

} // namespace vantora
