/*
 * Builds a small dialog with a headline, a wrapped explanation and a Cancel button wired to
 * reject(). Nothing here watches the sign-in or closes the dialog when it succeeds; that is up to
 * the owner.
 */
#include "ui/account/BrowserWaitNotice.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"

namespace vantora {

BrowserWaitNotice::BrowserWaitNotice(QWidget* parent)
    : QDialog(parent)
    , m_cancel(new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, this)) {
    m_cancel->setObjectName(QStringLiteral("cancel"));
    // Blocks the parent window but leaves the application's unrelated windows usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Google Sign-In"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(new KitLabel(QStringLiteral("Waiting for your browser…"),
                                   TextStyle::headline, Palette::textPrimary(), this));
    auto* detail = new KitLabel(QStringLiteral("Finish signing in with Google in your browser. "
                                               "Vantora continues on its own when you are done."),
                                TextStyle::body, Palette::textSecondary(), this);
    detail->setWordWrap(true);
    // Without a limit on its width, the wrapped text could stretch the dialog into one long line.
    detail->setMaximumWidth(320);
    layout->addWidget(detail);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(m_cancel);
    layout->addLayout(row);
    // Goes through reject() like Escape, so the owner needs to handle one signal only.
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

} // namespace vantora
