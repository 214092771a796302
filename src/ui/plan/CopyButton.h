#pragma once

#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include "platform/CancellationToken.h"
#include "ui/kit/PillButton.h"

namespace vantora {

// Copies a fixed text, turns green and reads "Copied" with a check mark for 1.2 seconds after
// each click, and has the window's toast say so.
class CopyButton : public PillButton {
    Q_OBJECT

public:
    CopyButton(const QString& text, const QString& title, bool prominent, bool iconOnly,
               const QString& help, QWidget* parent = nullptr);
    ~CopyButton() override;

    void setCopiedText(const QString& text) { m_text = text; }
    const QString& copiedText() const { return m_text; }
    bool copied() const { return m_copied; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void copyNow();
    void setCopied(bool copied);
    static QCoro::Task<void> resetLater(QPointer<CopyButton> button, CancellationToken token);

    QString m_text;
    QString m_title;
    bool m_iconOnly;
    Kind m_restingKind;
    bool m_copied = false;
    CancellationToken m_token;
};

} // namespace vantora
