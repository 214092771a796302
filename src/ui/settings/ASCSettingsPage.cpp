/*
 * Builds the whole settings tab once and from then on mostly updates it in place. The key form
 * with its instructions and the connected view share one scrolling column, and refresh shows one
 * or the other depending on whether the session holds credentials. The session and the form own
 * the state: their signals run refresh, which hands the apps row and the capability lines to two
 * helpers. The buttons call the session or the form and leave the labels alone, so the outcome of
 * a click reaches the page through the same signals.
 */
#include "ui/settings/ASCSettingsPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "connect/ASCCapabilities.h"
#include "platform/Async.h"
#include "reports/ASCSession.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/WidgetDiscard.h"
#include "ui/settings/ASCKeyInstructions.h"
#include "ui/settings/ASCPageTexts.h"
#include "ui/settings/ASCReportSection.h"
#include "ui/settings/CapabilityRow.h"
#include "ui/settings/DestructiveTextPill.h"
#include "ui/settings/KeyEntryForm.h"
#include "ui/settings/KeyPrivacyNote.h"
#include "ui/settings/TintedIconLabel.h"

namespace vantora {

namespace {

KitLabel* ascPageRowLabel(const QString& text, QWidget* parent) {
    return new KitLabel(text, TextStyle::body, Palette::textPrimary(), parent);
}

KitLabel* ascPageSectionTitle(const QString& text, QWidget* parent) {
    return new KitLabel(text, TextStyle::subheadline, Palette::textPrimary(), parent);
}

} // namespace

// Members are initialised in the order the header declares them, and many take m_connected or
// m_rejectedHeader as parent. Those two must stay declared ahead of the widgets built inside them.
ASCSettingsPage::ASCSettingsPage(ASCSession& asc, AppInfoStore& infos, ArtworkSource& artwork,
                                 QWidget* parent)
    : QWidget(parent)
    , m_asc(asc)
    , m_form(new KeyEntryForm(asc))
    , m_instructions(new ASCKeyInstructions())
    , m_connected(new QWidget())
    , m_acceptedHeader(new TintedIconLabel(
          QStringLiteral("Connected to App Store Connect"), QStringLiteral("checkmark.circle"),
          hueSolid(Hue::success), TextStyle::headline, Palette::textPrimary(), m_connected))
    , m_rejectedHeader(new QWidget(m_connected))
    , m_useAnother(new PillButton(QStringLiteral("Use Another Key…"), PillButton::Kind::prominent,
                                  m_rejectedHeader))
    , m_keyValue(new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), m_connected))
    , m_issuerLabel(ascPageRowLabel(QStringLiteral("Issuer ID"), m_connected))
    , m_issuerValue(new KitLabel(QString(), TextStyle::code, Palette::textPrimary(), m_connected))
    , m_appsSpinner(new MiniSpinner(12, m_connected))
    , m_appsText(new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), m_connected))
    , m_appsInfoSlot(new QWidget(m_connected))
    , m_capabilitySection(new QWidget(m_connected))
    , m_capabilityRows(new QVBoxLayout())
    , m_check(
          new PillButton(QStringLiteral("Check again"), PillButton::Kind::secondary, m_connected))
    , m_checkSpinner(new MiniSpinner(12, m_connected))
    , m_checkError(new KitLabel(QString(), TextStyle::caption, hueColor(Hue::danger), m_connected))
    , m_disconnect(new DestructiveTextPill(QStringLiteral("Disconnect…"), m_connected))
    , m_reports(new ASCReportSection(asc, infos, artwork, m_connected)) {
    setFixedHeight(600);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport, so long labels wrap; with the sideways scroll
    // bar off, anything wider would be cut.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget();
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    // These three were created without a parent; from here on the content widget owns them.
    m_instructions->setParent(content);
    m_form->setParent(content);
    m_connected->setParent(content);
    layout->addWidget(m_instructions);
    layout->addWidget(m_form);
    layout->addWidget(m_connected);
    // Takes up the spare height, so a short view stays at the top of the fixed-height page.
    layout->addStretch(1);

    auto* connected = new QVBoxLayout(m_connected);
    connected->setContentsMargins(0, 0, 0, 0);
    connected->setSpacing(14);
    // The header: accepted, or the way out of a refused key.
    connected->addWidget(m_acceptedHeader);
    auto* rejected = new QVBoxLayout(m_rejectedHeader);
    rejected->setContentsMargins(0, 0, 0, 0);
    rejected->setSpacing(6);
    rejected->addWidget(new TintedIconLabel(QStringLiteral("Apple no longer accepts this key"),
                                            QStringLiteral("exclamationmark.triangle"),
                                            hueSolid(Hue::warning), TextStyle::headline,
                                            Palette::textPrimary(), m_rejectedHeader));
    auto* why = new KitLabel(QStringLiteral("The key may have been revoked in App Store Connect. "
                                            "Connect a new one; your apps and plans stay."),
                             TextStyle::body, hueColor(Hue::neutral), m_rejectedHeader);
    why->setWordWrap(true);
    rejected->addWidget(why);
    m_useAnother->setObjectName(QStringLiteral("useAnotherKey"));
    m_useAnother->setSymbol(QStringLiteral("key"));
    m_disconnect->setObjectName(QStringLiteral("disconnectKey"));
    m_useAnother->setCompact(true);
    rejected->addSpacing(2);
    rejected->addWidget(m_useAnother, 0, Qt::AlignLeft);
    connected->addWidget(m_rejectedHeader);

    // The key rows.
    auto* rows = new QGridLayout();
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(10);
    rows->setColumnStretch(1, 1);
    rows->addWidget(ascPageRowLabel(QStringLiteral("Key"), m_connected), 0, 0);
    rows->addWidget(m_keyValue, 0, 1, Qt::AlignRight);
    rows->addWidget(m_issuerLabel, 1, 0);
    m_issuerValue->setPixelFont(12, QFont::Normal);
    // Lets the user select the issuer ID and copy it.
    m_issuerValue->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    rows->addWidget(m_issuerValue, 1, 1, Qt::AlignRight);
    rows->addWidget(ascPageRowLabel(QStringLiteral("Apps"), m_connected), 2, 0);
    auto* apps = new QHBoxLayout();
    apps->setSpacing(6);
    apps->addStretch(1);
    apps->addWidget(m_appsSpinner, 0, Qt::AlignVCenter);
    apps->addWidget(m_appsText, 0, Qt::AlignVCenter);
    // refreshApps adds its button through the slot's layout() without a check, so the layout has
    // to be made here even though it starts empty.
    auto* slot = new QHBoxLayout(m_appsInfoSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    apps->addWidget(m_appsInfoSlot, 0, Qt::AlignVCenter);
    rows->addLayout(apps, 2, 1);
    connected->addLayout(rows);

    // What the key may do.
    auto* capabilities = new QVBoxLayout(m_capabilitySection);
    capabilities->setContentsMargins(0, 0, 0, 0);
    capabilities->setSpacing(8);
    capabilities->addWidget(
        ascPageSectionTitle(QStringLiteral("What this key can do"), m_capabilitySection));
    // The rows have a layout of their own so that refreshCapabilities can clear them without
    // removing the title above.
    m_capabilityRows->setSpacing(8);
    capabilities->addLayout(m_capabilityRows);
    connected->addWidget(m_capabilitySection);

    // Check again and Disconnect; a failed check explains itself on the line below, where a
    // long sentence can wrap without moving the buttons.
    auto* check = new QHBoxLayout();
    check->setSpacing(8);
    m_check->setCompact(true);
    m_check->setSymbol(QStringLiteral("arrow.clockwise"));
    check->addWidget(m_check, 0, Qt::AlignVCenter);
    check->addWidget(m_checkSpinner, 0, Qt::AlignVCenter);
    check->addStretch(1);
    check->addWidget(m_disconnect, 0, Qt::AlignVCenter);
    connected->addLayout(check);
    m_checkError->setWordWrap(true);
    connected->addWidget(m_checkError);
    connected->addWidget(m_reports);
    connected->addWidget(new KeyPrivacyNote(m_connected));

    // Checking again sends the stored key through the form's normal connect path, although the
    // form is hidden at that time. This is why refresh takes the spinner and the error beside this
    // button from the form. If the key has gone by the time of the click, nothing happens.
    connect(m_check, &QAbstractButton::clicked, this, [this] {
        if (const auto& key = m_asc.credentials()) {
            fireAndForget(m_form->connectWith(*key));
        }
    });
    connect(m_disconnect, &QAbstractButton::clicked, this, &ASCSettingsPage::confirmDisconnect);
    // Apple already refuses this key, so it is dropped without the question that Disconnect asks.
    // Once the session has no credentials, refresh brings up the form.
    connect(m_useAnother, &QAbstractButton::clicked, this, [this] { m_asc.disconnect(); });
    connect(m_form, &KeyEntryForm::workingChanged, this, &ASCSettingsPage::refresh);
    connect(m_form, &KeyEntryForm::errorChanged, this, &ASCSettingsPage::refresh);
    connect(&m_asc, &ASCSession::changed, this, &ASCSettingsPage::refresh);
    // Sets the first texts and visibility, since no signal has arrived yet.
    refresh();
}

// Asks isHidden and not isVisible, because isVisible is false for everything while the page itself
// is off screen. For a team key the lines are the key, the issuer ID, the apps, the capabilities
// and the last check error, each optional one left out while its widget is hidden.
QString ASCSettingsPage::summary() const {
    QStringList lines{m_keyValue->text()};
    if (!m_issuerValue->isHidden()) {
        lines << m_issuerValue->text();
    }
    // The apps text may be left from an earlier load while the spinner shows, so an ellipsis
    // stands in for it.
    lines << (m_appsSpinner->isHidden() ? m_appsText->text() : QStringLiteral("…"));
    if (!m_capabilitySection->isHidden()) {
        lines << m_capabilityShown;
    }
    if (!m_checkError->isHidden()) {
        lines << m_checkError->text();
    }
    return lines.join(QLatin1Char('\n'));
}

// Opens at most one sheet at a time, and none while the form is connecting.
void ASCSettingsPage::confirmDisconnect() {
    if (m_confirm || m_form->isWorking()) {
        return;
    }
    auto* box = AlertSheet::confirmation(
        QStringLiteral("Disconnect App Store Connect?"),
        QStringLiteral("Vantora removes the key from the system keyring and keeps the listings "
                       "it already read. To stop the key working anywhere, revoke it in App "
                       "Store Connect under Users and Access, Integrations."),
        QStringLiteral("Disconnect"), true, this);
    // finished comes for either answer, so the pointer is cleared first and the button can open a
    // new sheet after a cancel. With the page as context, the handler is dropped if the page is
    // destroyed.
    connect(box, &QDialog::finished, this, [this, box] {
        m_confirm = nullptr;
        // A connect that began while the sheet was open keeps the key it is connecting.
        if (box->confirmed() && !m_form->isWorking()) {
            m_asc.disconnect();
        }
    });
    m_confirm = box;
    // open returns without waiting for the answer, which arrives in the handler above.
    box->open();
}

// Brings the page in line with the session and the form. It reads their whole state every time and
// does not depend on which signal called it, so extra calls do no harm.
void ASCSettingsPage::refresh() {
    const auto& key = m_asc.credentials();
    const bool rejected = m_asc.keyRejected();
    const bool working = m_form->isWorking();
    m_instructions->setVisible(!key);
    m_form->setVisible(!key);
    m_connected->setVisible(key.has_value());
    // Everything below reads the key. Without one, the connected view is hidden and its labels
    // keep their old texts until the next key.
    if (!key) {
        return;
    }
    m_acceptedHeader->setVisible(!rejected);
    m_rejectedHeader->setVisible(rejected);
    m_keyValue->setText(ASCPageTexts::keyValue(*key));
    // An individual key hides the issuer label and value together, which also takes the line out
    // of summary.
    const bool team = key->kind == ASCKeyKind::team;
    m_issuerLabel->setVisible(team);
    m_issuerValue->setVisible(team);
    m_issuerValue->setText(key->issuerID);
    refreshApps();
    m_capabilitySection->setVisible(!rejected);
    // Runs for a refused key as well, so the hidden rows are up to date if the section is shown
    // again.
    refreshCapabilities();
    // A disconnect in the middle of a connect would leave the key store out of step.
    m_disconnect->setEnabled(!working);
    m_check->setEnabled(!working);
    m_checkSpinner->setVisible(working);
    // An empty error hides the line, so the message disappears once the form clears it.
    m_checkError->setText(m_form->errorText());
    m_checkError->setVisible(!m_form->errorText().isEmpty());
    // Shown only for an accepted key with at least one report set-up; otherwise the section would
    // be a heading without rows.
    m_reports->setVisible(!rejected && !m_asc.reportSetup().isEmpty());
}

// The row has three states: loading shows the spinner alone, a finished list shows the summary,
// and a failure shows a message. The info button comes on top of the second state when the summary
// leaves names out.
void ASCSettingsPage::refreshApps() {
    const bool loading = m_asc.isLoadingApps();
    m_appsSpinner->setVisible(loading);
    m_appsText->setVisible(!loading);
    QStringList names;
    for (const ASCApp& app : m_asc.apps()) {
        names << app.name;
    }
    const bool listed = !loading && !m_asc.appsError();
    // appsSummary shortens the list from four apps on, so this limit must move with the one there.
    // Three apps need no button; with four, two names are missing from the text and the button
    // supplies them.
    const bool wantsInfo = listed && names.size() >= 4;
    const QString infoText = names.join(QLatin1Char('\n'));
    // The "names" property records the list the button was made with. The same list on a later
    // refresh keeps the button, while a renamed, added or removed app replaces it.
    if (m_appsInfo && (!wantsInfo || m_appsInfo->property("names").toString() != infoText)) {
        discardWidget(m_appsInfo);
        // Clearing the pointer lets the next test build a new button and keeps the discarded one
        // from being used again.
        m_appsInfo = nullptr;
    }
    if (wantsInfo && !m_appsInfo) {
        m_appsInfo = new InfoButton(infoText, QStringLiteral("Apps"), m_appsInfoSlot);
        m_appsInfo->setProperty("names", infoText);
        m_appsInfoSlot->layout()->addWidget(m_appsInfo);
    }
    m_appsInfoSlot->setVisible(wantsInfo);
    if (loading) {
        return;
    }
    if (listed) {
        m_appsText->setText(ASCPageTexts::appsSummary(m_asc.apps()));
        m_appsText->setColour(Palette::textPrimary());
    } else if (m_asc.keyRejected()) {
        m_appsText->setText(QStringLiteral("Could not list them"));
        m_appsText->setColour(hueColor(Hue::neutral));
    } else {
        // Not loading and not listed means appsError holds a value, so it can be read without
        // another test.
        m_appsText->setText(*m_asc.appsError());
        m_appsText->setColour(hueColor(Hue::danger));
    }
}

// m_capabilityShown serves both as the record of what is on screen and as the text that summary
// returns.
void ASCSettingsPage::refreshCapabilities() {
    const auto& able = m_asc.capabilities();
    QStringList texts;
    QList<CapabilityLine> lines;
    if (able) {
        lines = ASCPageTexts::capabilityLines(*able);
        for (const CapabilityLine& line : lines) {
            texts << line.text;
        }
    } else {
        texts << QStringLiteral("Not checked yet.");
    }
    const QString shown = texts.join(QLatin1Char('\n'));
    // Comparing the texts is enough because capabilityLines ties each text to one status and one
    // info. The first call gets past this test, since the stored text starts empty and the new one
    // never is.
    if (shown == m_capabilityShown) {
        return;
    }
    m_capabilityShown = shown;
    clearLayout(m_capabilityRows);
    // Without a probe result, texts holds just the one sentence added above, so first() has
    // something to return.
    if (!able) {
        m_capabilityRows->addWidget(new KitLabel(texts.first(), TextStyle::body,
                                                 hueColor(Hue::neutral), m_capabilitySection));
        return;
    }
    for (const CapabilityLine& line : lines) {
        m_capabilityRows->addWidget(new CapabilityRow(line, m_capabilitySection));
    }
}

} // namespace vantora
