/*
 * Collects a key file and two IDs, checks them and hands the resulting credentials to the session.
 * A dropped or chosen file goes through importKeyFile(), which fills m_pem or m_fileError;
 * connectKey() validates the fields and passes the credentials to connectWith(), which awaits the
 * session and reports the outcome. Whatever changes the state ends in refresh(), which derives the
 * drop zone, error line, button and spinner from the members. The import and connect steps are
 * coroutines started without being awaited by the widgets, so each one checks after a wait that
 * the form still exists.
 */
#include "ui/settings/KeyEntryForm.h"

#include <algorithm>

#include <QFileDialog>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "connect/ASCCredentials.h"
#include "platform/Async.h"
#include "platform/Error.h"
#include "platform/ScopeExit.h"
#include "reports/ASCSession.h"
#include "ui/kit/HomeFileDialog.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyFileImport.h"
#include "ui/settings/KeyPrivacyNote.h"

namespace vantora {

namespace {

// A row's label, set at the top of its row, level with the text of the field beside it, which
// sits in the middle of the field's box.
void levelWithFieldText(KitLabel& label, const QWidget& field) {
    label.setMinimumHeight(field.sizeHint().height());
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A labelled row of the form: the label on the left, the control on the right.
QHBoxLayout* keyEntryRow(const QString& label, QWidget* control, QWidget* hint, QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    auto* name = new KitLabel(label, TextStyle::body, Palette::textPrimary(), parent);
    // The drop zone is much taller than one line of text, so its label is not centred against it
    // and stays at the top of the row.
    if (qobject_cast<InputField*>(control) != nullptr) {
        levelWithFieldText(*name, *control);
    }
    row->addWidget(name, 0, Qt::AlignTop);
    row->addStretch(1);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    column->addWidget(control, 0, Qt::AlignRight);
    if (hint) {
        column->addWidget(hint, 0, Qt::AlignRight);
    }
    row->addLayout(column);
    return row;
}

KitLabel* keyEntryHint(const QString& text, QWidget* parent) {
    return new KitLabel(text, TextStyle::footnote, hueSolid(Hue::neutral), parent);
}

// A first-run row: the label in a 64-pixel column on the left, the field with its hint after it.
QHBoxLayout* firstRunRow(const QString& label, QWidget* control, const QString& hint,
                         QWidget* parent) {
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    auto* name = new KitLabel(label, TextStyle::body, hueColor(Hue::neutral), parent);
    name->setPixelFont(12, QFont::Medium);
    name->setFixedWidth(64);
    levelWithFieldText(*name, *control);
    row->addWidget(name, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    column->addWidget(control);
    column->addWidget(keyEntryHint(hint, parent));
    row->addLayout(column, 1);
    return row;
}

// The settings page sets the IDs a size smaller than the first run, whose fields stand alone.
int keyFieldPixelSize(KeyEntryForm::Arrangement arrangement) {
    return arrangement == KeyEntryForm::Arrangement::settings ? 12 : 13;
}

} // namespace

KeyEntryForm::KeyEntryForm(ASCSession& asc, QWidget* parent, Arrangement arrangement)
    : QWidget(parent)
    , m_asc(asc)
    , m_arrangement(arrangement)
    , m_drop(new KeyDropZone(this))
    , m_keyID(new InputField(QStringLiteral("ABC123XYZ"),
                             {.monospaced = true, .textPixelSize = keyFieldPixelSize(arrangement)},
                             this))
    , m_issuer(new InputField(QStringLiteral("69a6de7f-…"),
                              {.monospaced = true, .textPixelSize = keyFieldPixelSize(arrangement)},
                              this))
    , m_connect(new PillButton(QStringLiteral("Connect"), PillButton::Kind::prominent, this))
    , m_spinner(new MiniSpinner(12, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // A failed check or connect, in the danger colour above the action that failed.
    const auto keyErrorLine = [this](QWidget* parent) {
        // The line is made when the layout reaches it, so m_status is null until then. refresh()
        // uses it unchecked and must not be called before both arrangements have added it.
        m_status = new StatusLine(QString(), Hue::danger, parent);
        m_status->setObjectName(QStringLiteral("keyError"));
        m_status->setTextPixelSize(12);
        m_status->hide();
        return m_status;
    };
    // importKeyFile() takes the URL by value, so its coroutine keeps a copy after the signal's
    // reference is gone.
    connect(m_drop, &KeyDropZone::fileDropped, this,
            [this](const QUrl& url) { fireAndForget(importKeyFile(url)); });
    connect(m_drop, &KeyDropZone::chooseFileRequested, this, &KeyEntryForm::chooseFile);
    m_keyID->setObjectName(QStringLiteral("keyID"));
    m_keyID->setLabel(QStringLiteral("Key ID"));
    m_issuer->setObjectName(QStringLiteral("issuerID"));
    m_issuer->setLabel(QStringLiteral("Issuer ID"));
    // This branch leaves m_connect and m_spinner out of the layout. They still exist as children
    // of the form, and the host gets them through connectButton() and spinner() to place them
    // itself.
    if (arrangement == Arrangement::firstRun) {
        layout->addWidget(m_drop);
        layout->addLayout(firstRunRow(QStringLiteral("Key ID"), m_keyID,
                                      QStringLiteral("Filled from the file name"), this));
        layout->addLayout(firstRunRow(QStringLiteral("Issuer ID"), m_issuer,
                                      QStringLiteral("Shown above your team keys"), this));
        layout->addWidget(keyErrorLine(this));
        layout->addStretch(1);
    } else {
        m_drop->setFixedWidth(300);
        layout->addLayout(keyEntryRow(QStringLiteral("Private key"), m_drop, nullptr, this));
        m_keyID->setFixedWidth(300);
        layout->addLayout(keyEntryRow(
            QStringLiteral("Key ID"), m_keyID,
            keyEntryHint(QStringLiteral("filled from the file name"), this), this));
        m_issuer->setFixedWidth(300);
        layout->addLayout(keyEntryRow(
            QStringLiteral("Issuer ID"), m_issuer,
            keyEntryHint(QStringLiteral("shown above your team keys"), this), this));
        layout->addSpacing(4);
        layout->addWidget(keyErrorLine(this));
        auto* actions = new QHBoxLayout();
        actions->setSpacing(12);
        actions->addWidget(new KeyPrivacyNote(this), 1);
        actions->addSpacing(8);
        actions->addWidget(m_spinner, 0, Qt::AlignVCenter);
        actions->addWidget(m_connect, 0, Qt::AlignVCenter);
        layout->addLayout(actions);
    }
    connect(m_connect, &QAbstractButton::clicked, this, [this] { fireAndForget(connectKey()); });
    connect(m_issuer, &InputField::edited, this, &KeyEntryForm::refresh);
    connect(m_keyID, &InputField::edited, this, &KeyEntryForm::refresh);
    refresh();
}

bool KeyEntryForm::canConnect(bool hasKey, const QString& keyID, const QString& issuerID) {
    // Only spaces and tabs count as empty here; the validation itself trims line breaks too.
    const auto blank = [](const QString& text) {
        // An empty text counts as blank too, since all_of holds for an empty range. A space
        // followed by a tab is blank, while "A " is not.
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    };
    return hasKey && !blank(keyID) && !blank(issuerID);
}

void KeyEntryForm::keyPressEvent(QKeyEvent* event) {
    // The button's enabled state already covers a missing key, blank IDs and a connect under way,
    // so Return can start nothing that a click could not. Otherwise the key goes on to QWidget,
    // which leaves it to the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        m_connect->isEnabled()) {
        fireAndForget(connectKey());
        return;
    }
    QWidget::keyPressEvent(event);
}

void KeyEntryForm::setErrorText(std::optional<QString> text) {
    // Setting the same text again does nothing, so errorChanged() tells of real changes only. The
    // form is refreshed first, so a listener finds it already up to date.
    if (m_errorText != text) {
        m_errorText = std::move(text);
        refresh();
        emit errorChanged();
    }
}

QString KeyEntryForm::errorText() const {
    return m_errorText.value_or(QString());
}

void KeyEntryForm::chooseFile() {
    auto* dialog = homeFileDialog(window(), QStringLiteral("Choose the key file"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        {QStringLiteral("App Store Connect keys (*.p8)"), QStringLiteral("All files (*)")});
    const QPointer<KeyEntryForm> self(this);
    // The dialog's own result serves every kind of dialog: urlSelected comes only from the
    // desktop's native one, and Qt's own dialog would otherwise pick a file to no effect.
    connect(dialog, &QDialog::accepted, this, [self, dialog] {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (self && !chosen.isEmpty()) {
            fireAndForget(self->importKeyFile(chosen.first()));
        }
    });
    dialog->open();
}

QCoro::Task<void> KeyEntryForm::importKeyFile(QUrl url) {
    const QPointer<KeyEntryForm> self(this);
    m_fileError.reset();
    setErrorText(std::nullopt);
    auto importing = KeyFileImport::import(url);
    const KeyFileImport::Outcome outcome = co_await std::move(importing);
    // The form may have been closed while the file was read, and its members must not be touched
    // then.
    if (!self) {
        co_return;
    }
    if (outcome.loaded) {
        m_pem = outcome.loaded->pem;
        m_fileName = outcome.loaded->fileName;
        // A file name that yields no ID leaves whatever was typed in the field.
        if (outcome.loaded->keyID) {
            m_keyID->setText(*outcome.loaded->keyID);
        }
    } else {
        // A rejected file also drops the key loaded before it. Connect is thereby disabled, and an
        // older key cannot be sent while the zone shows an error.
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
    // The test for m_pem guards the dereference below, because this method can also be called from
    // outside the form.
    if (m_working || !m_pem) {
        co_return;
    }
    const QPointer<KeyEntryForm> self(this);
    // Taken before the wait, since reading m_asc afterwards would go through a form that may be
    // gone. The session itself has to outlive this coroutine.
    ASCSession& asc = m_asc;
    std::optional<ASCCredentials> credentials;
    try {
        credentials =
            ASCCredentials::validate(ASCKeyKind::team, m_issuer->text(), m_keyID->text(), *m_pem);
    } catch (const std::exception& invalid) {
        // Fields that fail validation end here: the session is not called and the working flag
        // never goes up.
        setErrorText(QString::fromUtf8(invalid.what()));
        co_return;
    }
    auto connecting = connectWith(*credentials);
    co_await std::move(connecting);
    if (!self || !asc.isConnected()) {
        co_return;
    }
    // The first run is told through accepted() alone; connected() is sent only in the settings
    // arrangement.
    if (m_arrangement == Arrangement::firstRun) {
        co_return;
    }
    // Forgetting the key takes the drop zone back to idle and disables Connect, while both IDs
    // stay in their fields.
    m_pem.reset();
    m_fileName.reset();
    refresh();
    emit connected();
}

QCoro::Task<void> KeyEntryForm::connectWith(ASCCredentials credentials) {
    if (m_working) {
        co_return;
    }
    const QPointer<KeyEntryForm> self(this);
    ASCSession& asc = m_asc;
    setErrorText(std::nullopt);
    setWorking(true);
    // Lowers the flag on every way out, including the early return for a cancelled connect. It
    // runs after the last statement, so on success the order is workingChanged(true), accepted(),
    // workingChanged(false), and a failure sentence likewise appears before the flag falls.
    const ScopeExit done([self] {
        if (self) {
            self->setWorking(false);
        }
    });
    std::optional<QString> failure;
    try {
        auto connecting = asc.connect(std::move(credentials));
        co_await std::move(connecting);
    } catch (const CancelledError&) {
        // A newer connect or a disconnect overtook this one; it has nothing to report.
        co_return;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // With the form gone, neither branch runs and the outcome goes unreported.
    if (self && failure) {
        self->setErrorText(failure);
    } else if (self && !failure && asc.isConnected()) {
        emit self->accepted();
    }
}

void KeyEntryForm::refresh() {
    // This is the zone's own three-argument show(), which passes on the file's state and does not
    // change visibility.
    m_drop->show(m_fileError, m_fileName, m_pem.has_value());
    m_status->setText(m_errorText.value_or(QString()));
    m_status->setVisible(m_errorText.has_value());
    m_connect->setEnabled(!m_working &&
                          canConnect(m_pem.has_value(), m_keyID->text(), m_issuer->text()));
    m_spinner->setVisible(m_working);
}

} // namespace vantora
