/*
 * Switches a pill button between a resting and a "Copied" look. A click copies the text, shows a
 * toast, fades to the copied look and starts a coroutine that later fades back. Hiding the button
 * cancels that wait and restores the resting look at once.
 */
#include "ui/kit/CopyButton.h"

#include "platform/Async.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PlanBits.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

CopyButton::CopyButton(const QString& text, const QString& title, bool prominent, bool iconOnly,
                       const QString& help, QWidget* parent)
    : PillButton(title, prominent ? Kind::prominent : Kind::secondary, parent)
    , m_text(text)
    , m_title(title)
    , m_iconOnly(iconOnly)
    , m_restingKind(prominent ? Kind::prominent : Kind::secondary)
    , m_fade(new CrossFade(this)) {
    setCompact(true);
    setSymbol(PlanBits::drawable(QStringLiteral("doc.on.doc")), iconOnly);
    setToolTip(help);
    setAccessibleName(title);
    connect(this, &QAbstractButton::clicked, this, &CopyButton::copyNow);
}

CopyButton::~CopyButton() {
    m_token.cancel();
}

void CopyButton::hideEvent(QHideEvent* event) {
    // A hidden button needs no reset; the next click starts afresh.
    m_token.cancel();
    // A cancelled token stays cancelled, so the next click needs a new one for its wait.
    m_token = CancellationToken();
    // Set directly, without a fade, since CrossFade skips a target that is not visible.
    setCopied(false);
    PillButton::hideEvent(event);
}

void CopyButton::copyNow() {
    copyToPasteboard(m_text);
    if (ToastCenter* toasts = ToastCenter::of(m_toastAnchor ? m_toastAnchor.data() : this)) {
        toasts->show(QStringLiteral("Copied"));
    }
    dissolveToCopied(true);
    fireAndForget(resetLater(QPointer<CopyButton>(this), m_token));
}

void CopyButton::dissolveToCopied(bool copied) {
    if (m_copied == copied) {
        return;
    }
    const ToastCenter* toasts = ToastCenter::of(m_toastAnchor ? m_toastAnchor.data() : this);
    // The fade must start before the look changes, because it takes its picture of the button as
    // it is at this moment.
    m_fade->run(toasts && toasts->reduceMotion() ? Motion::reduced() : Motion::quick());
    setCopied(copied);
}

void CopyButton::setCopied(bool copied) {
    if (m_copied == copied) {
        return;
    }
    m_copied = copied;
    setKind(copied ? Kind::success : m_restingKind);
    setText(copied ? QStringLiteral("Copied") : m_title);
    setSymbol(PlanBits::drawable(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc")),
              m_iconOnly);
    setAccessibleName(copied ? QStringLiteral("Copied") : m_title);
    // "Copied" and the title may differ in width, so the layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

QCoro::Task<void> CopyButton::resetLater(QPointer<CopyButton> button, CancellationToken token) {
    QCoro::Task<void> sleeping = sleepFor(ToastCenter::seconds, token);
    co_await std::move(sleeping);
    // The button may have been destroyed during the wait. The coroutine is static and holds only a
    // QPointer, so it can outlive the button.
    if (!button.isNull()) {
        button->dissolveToCopied(false);
    }
}

} // namespace vantora
