/*
 * Switches between two views that are both built up front: an entry view with instructions and the
 * key form, and a confirmation for a connected key. refresh() picks the one to show from the
 * session's connection and the form's working state, and runs whenever either reports a change.
 * The form's accepted signal and the Continue button both end in connected(), while the skip
 * button emits skipped(). The session is held by reference and has to outlive the step.
 */
#include "ui/settings/ConnectASCStep.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "reports/ASCSession.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/StepIcon.h"
#include "ui/kit/WideButton.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/WellFrame.h"
#include "ui/settings/ASCKeyStep.h"
#include "ui/settings/ASCPageTexts.h"
#include "ui/settings/KeyEntryForm.h"
#include "ui/settings/KeyPrivacyNote.h"

namespace vantora {

namespace {

// Shared by both views so that their headings look the same.
KitLabel* connectStepTitle(const QString& text, QWidget* parent) {
    auto* title = new HeadingLabel(text, TextStyle::title, parent);
    title->setPixelFont(22, QFont::Bold);
    return title;
}

// The well on the left of the form: how to create the key, and the way to the page for it.
QWidget* connectStepInstructions(LinkButton* link, QWidget* parent) {
    auto* well = new WellFrame(12, Palette::well(), Palette::stroke(), parent);
    well->setFixedWidth(360);
    auto* column = new QVBoxLayout(well);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(11);
    auto* heading = new KitLabel(QStringLiteral("Create the key"), TextStyle::headline,
                                 Palette::textPrimary(), well);
    heading->setPixelFont(13, QFont::DemiBold);
    column->addWidget(heading);
    const QString steps[] = {
        QStringLiteral("In App Store Connect, open **Users and Access**, then **Integrations**, "
                       "then **App Store Connect API**."),
        QStringLiteral("Under **Team Keys**, click **Generate API Key**. Name it Vantora and pick "
                       "**Admin**, the only role that can set up performance reports."),
        QStringLiteral("Click **Download** beside the new key. You get `AuthKey_…p8`, and Apple "
                       "lets you download it only once."),
        QStringLiteral("Copy the **Issuer ID** shown above the list of keys. The Key ID comes "
                       "from the file's name."),
    };
    int number = 1;
    // Numbers follow the order of the array, from 1 to 4, so a step added or moved there is
    // renumbered by itself.
    for (const QString& step : steps) {
        column->addWidget(new ASCKeyStep(number++, step, well));
    }
    auto* linkRow = new QHBoxLayout();
    // Level with the steps' text: the badge's width and its gap.
    linkRow->setContentsMargins(26, 0, 0, 0);
    // The caller creates the link as a child of the entry view; here the well becomes its parent
    // and owner.
    link->setParent(well);
    linkRow->addWidget(link);
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    column->addStretch(1);
    return well;
}

} // namespace

ConnectASCStep::ConnectASCStep(ASCSession& asc, QWidget* parent)
    : QWidget(parent)
    , m_asc(asc) {
    // Both builders must run before the connections below, since they create the buttons and the
    // form those use. refresh() needs them too: it reads m_form and sets the text of m_keyLine.
    m_entry = makeEntry();
    m_done = makeConfirmation();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Both views sit in the same layout, but refresh() hides one of them, so the visible one gets
    // the whole area.
    layout->addWidget(m_entry, 1);
    layout->addWidget(m_done, 1);

    connect(m_skip, &QAbstractButton::clicked, this, &ConnectASCStep::skipped);
    connect(m_form, &KeyEntryForm::accepted, this, &ConnectASCStep::connected);
    connect(m_continue, &QAbstractButton::clicked, this, &ConnectASCStep::connected);
    // Only the session is acted on here. The entry view returns through ASCSession::changed and
    // refresh(), once isConnected() is false.
    connect(m_anotherKey, &QAbstractButton::clicked, this, [this] { m_asc.disconnect(); });
    // showsConfirmation() depends on the form and on the session, so a change in either has to
    // trigger a refresh.
    connect(m_form, &KeyEntryForm::workingChanged, this, &ConnectASCStep::refresh);
    connect(&m_asc, &ASCSession::changed, this, &ConnectASCStep::refresh);
    refresh();
}

QWidget* ConnectASCStep::makeEntry() {
    auto* entry = new QWidget(this);
    // The form comes first because its spinner and connect button are placed in the action row at
    // the bottom of this view.
    m_form = new KeyEntryForm(m_asc, entry, KeyEntryForm::Arrangement::firstRun);
    m_link = new LinkButton(QStringLiteral("Open App Store Connect"), entry, 12, QFont::Medium);
    m_link->setObjectName(QStringLiteral("openStoreConnect"));
    m_link->setTrailingSymbol(QStringLiteral("arrow.up.forward.square"), 11);
    connect(m_link, &QAbstractButton::clicked, this,
            [] { LinkOpener::open(ASCPageTexts::keyCreationPageURL()); });
    m_skip = new PillButton(QStringLiteral("Skip, I’ll add an app by link"),
                            PillButton::Kind::secondary, entry);
    m_skip->setObjectName(QStringLiteral("skipKey"));

    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(40, 14, 40, 24);
    column->setSpacing(0);
    auto* heading = new QHBoxLayout();
    heading->setSpacing(10);
    heading->addWidget(connectStepTitle(QStringLiteral("Connect App Store Connect"), entry), 0,
                       Qt::AlignVCenter);
    heading->addWidget(new Chip(ChipLook::badge(QStringLiteral("Recommended"), hueColor(Hue::accent),
                                                hueWash(Hue::accent)),
                                entry),
                       0, Qt::AlignVCenter);
    heading->addStretch(1);
    column->addLayout(heading);
    column->addSpacing(6);
    auto* intro = new KitLabel(QStringLiteral("Vantora reads your live title, subtitle and keyword "
                                              "field for every language, and later your search "
                                              "performance, with an API key you create."),
                               TextStyle::body, hueColor(Hue::neutral), entry);
    intro->setPixelFont(13, QFont::Normal);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(20);

    // The working area takes the height it needs: the sheet's fixed size is chosen to hold it
    // whole, failure sentence included, so nothing here scrolls.
    auto* work = new QHBoxLayout();
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(24);
    // Top alignment lets the well and the form keep their own heights instead of stretching to
    // match each other.
    work->addWidget(connectStepInstructions(m_link, entry), 0, Qt::AlignTop);
    m_form->setParent(entry);
    work->addWidget(m_form, 1, Qt::AlignTop);
    column->addLayout(work);
    column->addSpacing(12);
    // Spare height collects here, which holds the line and the action row at the bottom of the
    // step.
    column->addStretch(1);
    column->addWidget(new Hairline(Qt::Horizontal, entry));
    column->addSpacing(14);

    auto* actions = new QHBoxLayout();
    actions->setSpacing(12);
    auto* note = new KeyPrivacyNote(entry, KeyPrivacyNote::Look::firstRun);
    note->setMinimumWidth(280);
    note->setMaximumWidth(400);
    // The note takes its full width before the space after it grows, so it wraps to fewer lines.
    note->setSizePolicy(QSizePolicy::Expanding, note->sizePolicy().verticalPolicy());
    actions->addWidget(note, 1);
    actions->addStretch(0);
    actions->addSpacing(8);
    // The spinner and connect button come from the form but are laid out here, beside Skip. Adding
    // them to this view's layout makes the entry view their parent, so they no longer move or hide
    // with the form itself.
    actions->addWidget(m_form->spinner(), 0, Qt::AlignVCenter);
    actions->addWidget(m_skip, 0, Qt::AlignVCenter);
    actions->addWidget(m_form->connectButton(), 0, Qt::AlignVCenter);
    column->addLayout(actions);
    return entry;
}

// Builds the view for a connected key. The key line starts empty; refresh() fills it from the
// session's credentials.
QWidget* ConnectASCStep::makeConfirmation() {
    auto* done = new QWidget(this);
    done->setObjectName(QStringLiteral("confirmation"));
    m_continue = new WideButton(QStringLiteral("Continue"), WideButton::Kind::prominent, done);
    auto* another = new LinkButton(QStringLiteral("Use Another Key"), done, 13, QFont::Medium);
    m_continue->setObjectName(QStringLiteral("continueWithKey"));
    another->setObjectName(QStringLiteral("useAnotherKey"));
    m_anotherKey = another;
    m_keyLine = new KitLabel(QString(), TextStyle::body, hueColor(Hue::neutral), done);
    m_keyLine->setObjectName(QStringLiteral("keyLine"));
    m_keyLine->setPixelFont(13, QFont::Normal);

    auto* column = new QVBoxLayout(done);
    column->setContentsMargins(40, 0, 40, 0);
    column->setSpacing(0);
    // With the stretch of 2 at the end, a third of the spare height goes above the content and two
    // thirds below: 90 spare pixels split into 30 and 60, so the block sits above the middle.
    column->addStretch(1);
    column->addWidget(new StepIcon(QStringLiteral("checkmark.seal"), done), 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(connectStepTitle(QStringLiteral("App Store Connect is connected"), done), 0,
                      Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(m_keyLine, 0, Qt::AlignHCenter);
    column->addSpacing(26);
    m_continue->setFixedWidth(240);
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(m_anotherKey, 0, Qt::AlignHCenter);
    column->addStretch(2);
    m_continue->bindReturn(done);
    return done;
}

// Any kind other than team is worded as an individual key. Without credentials the line is empty,
// which goes unseen as long as the entry view is up.
QString ConnectASCStep::keyLine() const {
    const auto& credentials = m_asc.credentials();
    if (!credentials) {
        return {};
    }
    const QString kind = credentials->kind == ASCKeyKind::team ? QStringLiteral("Team key")
                                                                : QStringLiteral("Individual key");
    return kind + QLatin1Char(' ') + credentials->keyID;
}

// Being connected is not enough: the session may already hold the key while the form is still
// working. Showing the confirmation then would flash it just before accepted moves the step on.
bool ConnectASCStep::showsConfirmation() const {
    return m_asc.isConnected() && !m_form->isWorking();
}

void ConnectASCStep::refresh() {
    // While this step's own connect runs the form stays, even once the key is stored.
    const bool confirmed = showsConfirmation();
    // The two views get opposite values of one flag, so they are never both visible or both
    // hidden.
    m_entry->setVisible(!confirmed);
    m_done->setVisible(confirmed);
    m_keyLine->setText(keyLine());
    // Keeps a click on Skip from emitting skipped() while a connect is still running.
    m_skip->setEnabled(!m_form->isWorking());
}

} // namespace vantora
