#include "ui/settings/KeyEntryForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "connect/ASCCredentials.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "reports/ASCSession.h"
#include "ui/account/ErrorLine.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/InputField.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyFileImport.h"

namespace vantora {

KeyEntryForm::KeyEntryForm(ASCSession& asc, QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_drop(new KeyDropZone([this](const QUrl& url) { fireAndForget(importKeyFile(url)); },
                             [this] { chooseFile(); }, this))
    , m_issuer(new InputField(QStringLiteral("69a6de7f-…"), {.monospaced = true}, this))
    , m_keyID(new InputField(QStringLiteral("ABC123DEFG"), {.monospaced = true}, this))
    , m_connect(new PillButton(QStringLiteral("Connect"), PillButton::Kind::prominent, this))
    , m_error(new ErrorLine(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_drop);
    auto* fields = new QHBoxLayout();
    fields->setSpacing(12);
    auto* issuerColumn = new QVBoxLayout();
    issuerColumn->setSpacing(6);
    issuerColumn->addWidget(new FieldLabel(QStringLiteral("Issuer ID"), std::nullopt, this));
    m_issuer->setAccessibleName(QStringLiteral("Issuer ID"));
    issuerColumn->addWidget(m_issuer);
    auto* keyColumn = new QVBoxLayout();
    keyColumn->setSpacing(6);
    keyColumn->addWidget(new FieldLabel(QStringLiteral("Key ID"), std::nullopt, this));
    m_keyID->setAccessibleName(QStringLiteral("Key ID"));
    keyColumn->addWidget(m_keyID);
    fields->addLayout(issuerColumn, 3);
    fields->addLayout(keyColumn, 2);
    layout->addLayout(fields);
    auto* actions = new QHBoxLayout();
    actions->addWidget(m_error, 1);
    actions->addWidget(m_connect);
    layout->addLayout(actions);
    connect(m_connect, &QAbstractButton::clicked, this, [this] { fireAndForget(connectKey()); });
    connect(m_issuer, &InputField::edited, this, &KeyEntryForm::refresh);
    connect(m_keyID, &InputField::edited, this, &KeyEntryForm::refresh);
    refresh();
}

QString KeyEntryForm::errorText() const {
    return m_errorText.value_or(QString());
}

void KeyEntryForm::chooseFile() {
    auto* dialog = new QFileDialog(window(), QStringLiteral("Choose the key file"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("App Store Connect keys (*.p8)"),
                            QStringLiteral("All files (*)")});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<KeyEntryForm> self(this);
    connect(dialog, &QFileDialog::urlSelected, this, [self](const QUrl& url) {
        if (self) {
            fireAndForget(self->importKeyFile(url));
        }
    });
    dialog->open();
}

QCoro::Task<void> KeyEntryForm::importKeyFile(QUrl url) {
    const QPointer<KeyEntryForm> self(this);
    m_errorText.reset();
    m_fileError.reset();
    refresh();
    auto importing = KeyFileImport::import(url);
    const KeyFileImport::Outcome outcome = co_await std::move(importing);
    if (!self) {
        co_return;
    }
    if (outcome.loaded) {
        m_pem = outcome.loaded->pem;
        m_fileName = outcome.loaded->fileName;
        if (outcome.loaded->keyID) {
            m_keyID->setText(*outcome.loaded->keyID);
        }
    } else {
        m_pem.reset();
        m_fileName.reset();
        m_fileError = outcome.error;
    }
    refresh();
}

void KeyEntryForm::setWorking(bool working) {
    if (m_working != working) {
        m_working = working;
        refresh();
        emit workingChanged(working);
    }
}

QCoro::Task<void> KeyEntryForm::connectKey() {
    if (m_working) {
        co_return;
    }
    const QPointer<KeyEntryForm> self(this);
    ASCSession& asc = m_asc;
    m_errorText.reset();
    std::optional<ASCCredentials> credentials;
    try {
        credentials = ASCCredentials::validate(ASCKeyKind::team, m_issuer->text(),
                                               m_keyID->text(), m_pem.value_or(QString()));
    } catch (const std::exception& invalid) {
        m_errorText = QString::fromUtf8(invalid.what());
        refresh();
        co_return;
    }
    setWorking(true);
    const ScopeExit done([self] {
        if (self) {
            self->setWorking(false);
        }
    });
    std::optional<QString> failure;
    try {
        auto connecting = asc.connect(*credentials);
        co_await std::move(connecting);
    } catch (const CancelledError&) {
        // A newer connect or a disconnect overtook this one; it has nothing to report.
        co_return;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        m_errorText = failure;
        refresh();
        co_return;
    }
    m_pem.reset();
    m_fileName.reset();
    refresh();
    emit connected();
}

void KeyEntryForm::refresh() {
    m_drop->show(m_fileError, m_fileName, m_pem.has_value());
    m_error->setText(m_errorText);
    m_connect->setEnabled(!m_working && m_pem.has_value() &&
                          !m_issuer->text().trimmed().isEmpty() &&
                          !m_keyID->text().trimmed().isEmpty());
    m_connect->setText(m_working ? QStringLiteral("Connecting…") : QStringLiteral("Connect"));
}

} // namespace vantora
