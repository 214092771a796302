/*
 * Shows the address step as a view over a shared SignInFlow. Edits go to the flow through
 * setEmail(), Return and the button both go through send(), and the flow's changed signal brings
 * refresh() to copy address, complaint, error and sending state back into the widgets. The flow
 * holds the address, so text set only in the field lasts no longer than the next refresh.
 */
#include "ui/account/EmailStep.h"

#include <QPointer>
#include <QVBoxLayout>

#include "account/SignInFlow.h"
#include "platform/Async.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/Motion.h"
#include "ui/account/FinePrint.h"
#include "ui/kit/StepHeading.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/InputField.h"

namespace vantora {

EmailStep::EmailStep(std::shared_ptr<SignInFlow> flow, QWidget* parent)
    : QWidget(parent)
    , m_flow(std::move(flow))
    , m_field(new InputField(QStringLiteral("name@example.com"), {.autofocus = true, .halo = true}, this))
    , m_addressError(new ErrorLine(this))
    , m_send(new WideButton(QStringLiteral("Send Code"), WideButton::Kind::prominent, this))
    , m_error(new ErrorLine(this)) {
    // The column keeps its width of 360, and the equal stretches on both sides centre it however
    // wide the window is.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setFixedWidth(360);
    outer->addStretch();
    outer->addWidget(column);
    outer->addStretch();

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(new StepIcon(QStringLiteral("envelope"), column), 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    layout->addWidget(new StepHeading(QStringLiteral("Continue with Email"),
                                      QStringLiteral("Vantora sends a one-time code to this "
                                                     "address."),
                                      column));
    layout->addSpacing(26);
    layout->addWidget(new FieldLabel(QStringLiteral("Email"), std::nullopt, column));
    layout->addSpacing(6);
    // Starts from the address the flow already holds, so one entered earlier is there when the
    // step is built again.
    m_field->setText(m_flow->email());
    m_field->setLabel(QStringLiteral("Email"));
    layout->addWidget(m_field);
    layout->addSpacing(6);
    layout->addWidget(m_addressError);
    layout->addSpacing(18);
    layout->addWidget(m_send);
    layout->addSpacing(10);
    layout->addWidget(m_error);
    layout->addSpacing(14);
    layout->addWidget(new FinePrint(column));
    layout->addStretch(2);

    connect(m_field, &InputField::edited, this, [this](const QString& text) {
        m_flow->setEmail(text);
    });
    connect(m_field, &InputField::submitted, this, &EmailStep::send);
    m_send->setObjectName(QStringLiteral("sendCode"));
    connect(m_send, &QAbstractButton::clicked, this, &EmailStep::send);
    // Return goes through the field, which sends even an empty address so its complaint shows.
    connect(m_flow.get(), &SignInFlow::changed, this, &EmailStep::refresh);
    refresh();
}

// The two tests cover different cases: an address that is still empty need not carry a complaint
// yet, and one that is not empty may be malformed.
bool EmailStep::canSend(const SignInFlow& flow) {
    return !SignInFlow::normalizedEmail(flow.email()).isEmpty() && !flow.emailError();
}

void EmailStep::send() {
    // The flow ignores a second send while one runs; the button only looks enabled then.
    if (m_flow->isSending()) {
        return;
    }
    fireAndForget(m_flow->sendCode());
}

void EmailStep::refresh() {
    m_field->setText(m_flow->email());
    m_field->setEnabled(!m_flow->isSending());
    // What comes with a change of the address complaint eases in or out; the first look is
    // shown at once.
    const bool complaintChanged =
        m_emailErrorSeen && *m_emailErrorSeen != m_flow->emailError();
    // The outer optional means "nothing shown yet", the inner one "shown without a complaint". On
    // the first refresh the outer is empty, so nothing eases; going from no complaint to a text,
    // or back, does count as a change. The comparison has to run before this store.
    m_emailErrorSeen = m_flow->emailError();
    // Both error lines follow the address complaint alone: a flow error that arrives while the
    // complaint stays the same is set without easing.
    const auto showError = [complaintChanged](ErrorLine& line, const std::optional<QString>& text) {
        if (complaintChanged) {
            line.setText(text, Motion::reduced());
        } else {
            line.setText(text);
        }
    };
    showError(*m_addressError, m_flow->emailError());
    m_field->setShowsError(m_flow->emailError().has_value());
    m_send->setText(m_flow->isSending() ? QStringLiteral("Sending…") : QStringLiteral("Send Code"));
    m_send->setBusy(m_flow->isSending());
    // Sending is its own reason to stay enabled, so the busy button does not turn grey; clicks in
    // that time end at the check in send().
    m_send->setEnabled(canSend(*m_flow) || m_flow->isSending());
    showError(*m_error, m_flow->error());
}

} // namespace vantora
