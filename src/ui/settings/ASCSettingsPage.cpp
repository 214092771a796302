#include "ui/settings/ASCSettingsPage.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

#include "connect/ASCCapabilities.h"
#include "platform/Async.h"
#include "platform/ScopeExit.h"
#include "reports/ASCSession.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/KeyEntryForm.h"

namespace vantora {

namespace {

QString ascCapabilityLine(std::optional<bool> able, const QString& yes, const QString& no,
                          const QString& unknown) {
    if (!able) {
        return QStringLiteral("? ") + unknown;
    }
    return *able ? QStringLiteral("✓ ") + yes : QStringLiteral("✗ ") + no;
}

} // namespace

ASCSettingsPage::ASCSettingsPage(ASCSession& asc, QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_connected(new QWidget(this))
    , m_keyRows(new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), m_connected))
    , m_apps(new KitLabel(QString(), TextStyle::body, Palette::textSecondary(), m_connected))
    , m_capabilities(new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), m_connected))
    , m_rejected(new KitLabel(QStringLiteral("Apple no longer accepts this key. Connect a new "
                                             "one below."),
                              TextStyle::body, hueColor(Hue::danger), this))
    , m_check(new PillButton(QStringLiteral("Check Again"), PillButton::Kind::secondary,
                             m_connected))
    , m_disconnect(new PillButton(QStringLiteral("Disconnect"), PillButton::Kind::destructive,
                                  m_connected))
    , m_form(new KeyEntryForm(asc, this)) {
    setFixedHeight(600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    auto* header = new KitLabel(QStringLiteral("App Store Connect"), TextStyle::headline,
                                Palette::textPrimary(), this);
    layout->addWidget(header);
    auto* connected = new QVBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(10);
    m_keyRows->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connected->addWidget(m_keyRows);
    m_apps->setWordWrap(true);
    connected->addWidget(m_apps);
    connected->addWidget(m_capabilities);
    auto* actions = new QHBoxLayout();
    actions->addWidget(m_check);
    actions->addStretch();
    actions->addWidget(m_disconnect);
    connected->addLayout(actions);
    layout->addWidget(m_connected);
    m_rejected->setWordWrap(true);
    layout->addWidget(m_rejected);
    layout->addWidget(m_form);
    layout->addStretch();

    connect(m_check, &QAbstractButton::clicked, this, [this] { fireAndForget(checkAgain()); });
    connect(m_disconnect, &QAbstractButton::clicked, this, &ASCSettingsPage::confirmDisconnect);
    connect(m_form, &KeyEntryForm::workingChanged, this, &ASCSettingsPage::refresh);
    connect(&m_asc, &ASCSession::changed, this, &ASCSettingsPage::refresh);
    refresh();
}

QString ASCSettingsPage::summary() const {
    return m_keyRows->text() + QLatin1Char('\n') + m_apps->text();
}

QCoro::Task<void> ASCSettingsPage::checkAgain() {
    if (m_checking) {
        co_return;
    }
    const QPointer<ASCSettingsPage> self(this);
    ASCSession& asc = m_asc;
    m_checking = true;
    refresh();
    const ScopeExit done([self] {
        if (self) {
            self->m_checking = false;
            self->refresh();
        }
    });
    auto loading = asc.loadApps();
    co_await std::move(loading);
}

void ASCSettingsPage::confirmDisconnect() {
    if (m_confirm || m_form->isWorking()) {
        return;
    }
    m_confirm = new QMessageBox(QMessageBox::Warning, QStringLiteral("Disconnect App Store Connect?"),
                                QStringLiteral("Disconnect App Store Connect?"),
                                QMessageBox::Cancel, this);
    m_confirm->setTextFormat(Qt::PlainText);
    m_confirm->setInformativeText(QStringLiteral("The key is removed from this Mac. Your apps, "
                                                 "plans and downloaded reports stay."));
    auto* remove = m_confirm->addButton(QStringLiteral("Disconnect"), QMessageBox::DestructiveRole);
    m_confirm->setWindowModality(Qt::WindowModal);
    const QPointer<QMessageBox> box(m_confirm);
    connect(m_confirm, &QMessageBox::finished, this, [this, box, remove] {
        const bool chosen = box && box->clickedButton() == static_cast<QAbstractButton*>(remove);
        if (box) {
            box->deleteLater();
        }
        m_confirm = nullptr;
        // A connect that began while the dialog was open keeps the key it is connecting.
        if (chosen && !m_form->isWorking()) {
            m_asc.disconnect();
        }
    });
    m_confirm->open();
}

void ASCSettingsPage::refresh() {
    const bool isConnected = m_asc.isConnected();
    const bool rejected = m_asc.keyRejected();
    m_connected->setVisible(isConnected);
    m_rejected->setVisible(isConnected && rejected);
    m_form->setVisible(!isConnected || rejected);
    // A disconnect in the middle of a connect would leave the key store out of step.
    m_disconnect->setEnabled(!m_form->isWorking());
    m_check->setEnabled(!m_checking && !m_form->isWorking());
    if (const auto& key = m_asc.credentials()) {
        QStringList rows;
        rows << QStringLiteral("Key ID: ") + key->keyID;
        if (!key->issuerID.isEmpty()) {
            rows << QStringLiteral("Issuer ID: ") + key->issuerID;
        }
        m_keyRows->setText(rows.join(QLatin1Char('\n')));
    }
    const qsizetype count = m_asc.apps().size();
    if (m_asc.appsError()) {
        m_apps->setText(*m_asc.appsError());
    } else {
        m_apps->setText(count == 1 ? QStringLiteral("This key reaches 1 app.")
                                   : QStringLiteral("This key reaches %1 apps.").arg(count));
    }
    if (const auto& able = m_asc.capabilities()) {
        m_capabilities->setText(
            ascCapabilityLine(able->readsListings, QStringLiteral("Reads your listings"),
                              QStringLiteral("Cannot read your listings"),
                              QStringLiteral("Listing access not known")) +
            QLatin1Char('\n') +
            ascCapabilityLine(able->createsReports, QStringLiteral("Sets up performance reports"),
                              QStringLiteral("Needs an Admin key for performance reports"),
                              QStringLiteral("Report access not known")));
    } else {
        m_capabilities->clear();
    }
}

} // namespace vantora
