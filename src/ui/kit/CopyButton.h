#pragma once

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "ui/kit/PillButton.h"

namespace vantora {

class CrossFade;

// Copies a fixed text, turns green and reads "Copied" with a check mark for 1.2 seconds after
// each click, and has the window's toast say so.
class CopyButton : public PillButton {
    Q_OBJECT

public:
    CopyButton(const QString& text, const QString& title, bool prominent, bool iconOnly,
               const QString& help, QWidget* parent = nullptr);
    ~CopyButton() override;

    void setCopiedText(const QString& text) { m_text = text; }
    // The toast shows in this widget's window rather than the button's own, for a button in a
    // popover over that window.
    void setToastAnchor(QWidget* anchor) { m_toastAnchor = anchor; }
    const QString& copiedText() const { return m_text; }
    bool copied() const { return m_copied; }
    // Dissolves the button between its resting and its "Copied" look.
    CrossFade* copiedFade() const { return m_fade; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void copyNow();
    void setCopied(bool copied);
    // Eases the look over with the snappy spring, or the short ease under reduced motion.
    void dissolveToCopied(bool copied);
    static QCoro::Task<void> resetLater(QPointer<CopyButton> button, CancellationToken token);

    QString m_text;
    QString m_title;
    bool m_iconOnly;
    Kind m_restingKind;
    bool m_copied = false;
    CancellationToken m_token;
    CrossFade* m_fade;
    QPointer<QWidget> m_toastAnchor;
};

} // namespace vantora
