/*
 * Builds a modal sheet where a tracked app's short description, and in one form its subtitle, can
 * be edited. The constructor picks between two forms by whether the app is connected at that
 * moment: a subtitle the user types, or a read-only one with a block that shows the listing's sync
 * state. Widgets of the form not built are never made, so later code tests their pointers before
 * use. Change signals from the app and the session both lead to one redraw, which touches labels
 * and status but leaves the input fields alone. Typed text reaches the app only on saving.
 */
#include "ui/apppage/AppInfoSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/TextForms.h"
#include "reports/ASCSession.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/apppage/ToolbarAction.h"
#include "ui/apppage/InfoSheetTexts.h"
#include "ui/apppage/StatusDot.h"
#include "ui/domain/ArtworkView.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/ReadOnlyField.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

namespace {

// Wrapping lets a long sentence break within the sheet's fixed width instead of asking for one
// long line.
KitLabel* infoSheetHint(const QString& text, QWidget* parent) {
    auto* hint = new KitLabel(text, TextStyle::footnote, Palette::textSecondary(), parent);
    hint->setWordWrap(true);
    return hint;
}

// Installs a new column as the host's layout, so the host must not have one yet. The host owns the
// returned column, and callers append the field and its hint below the label.
QVBoxLayout* infoSheetField(QWidget* host, const QString& label) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new FieldLabel(label, std::nullopt, host));
    return column;
}

} // namespace

// The body reads m_app because the parameter has been moved from. The sheet shares ownership of
// the app but only refers to the session, which must therefore outlive it.
AppInfoSheet::AppInfoSheet(std::shared_ptr<TrackedApp> app, ASCSession& asc,
                           ArtworkSource& artwork, QWidget* parent)
    : QDialog(parent)
    , m_app(std::move(app))
    , m_asc(asc) {
    setWindowTitle(QStringLiteral("Get Info"));
    setWindowModality(Qt::WindowModal);
    // Closing the sheet also deletes it, so whoever keeps a pointer to it needs one that clears
    // itself, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);
    // The dialog keeps to its layout's size hint, so it grows or shrinks when the error line comes
    // or goes, and the user cannot resize it.
    sheet->setSizeConstraint(QLayout::SetFixedSize);
    auto* content = new QWidget(this);
    // With margins of 20 on both sides, 460 of these 500 pixels are left for the fields and the
    // wrapped hints.
    content->setFixedWidth(500);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new ArtworkView(artwork, 44, content);
    icon->setAddress(m_app->artworkURL());
    header->addWidget(icon);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new KitLabel(QString(), TextStyle::headline, Palette::textPrimary(), content);
    m_name->setPixelFont(15, QFont::DemiBold);
    names->addWidget(m_name);
    m_seller = new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), content);
    names->addWidget(m_seller);
    header->addLayout(names, 1);
    column->addLayout(header);
    column->addWidget(new Hairline(Qt::Horizontal, content));

    auto* oneLinerBlock = new QWidget(content);
    auto* oneLinerColumn = infoSheetField(oneLinerBlock, QStringLiteral("Short description"));
    m_oneLiner = new InputField(QStringLiteral("What the app does, in one sentence"),
                                {QString(), true, false, true}, oneLinerBlock);
    m_oneLiner->setLabel(QStringLiteral("Short description"));
    // Filled once, here, and not in refresh(), so a change signal that arrives while the user
    // types cannot overwrite the edit.
    m_oneLiner->setText(m_app->oneLiner());
    oneLinerColumn->addWidget(m_oneLiner);
    oneLinerColumn->addWidget(infoSheetHint(
        QStringLiteral("Every search is judged against this sentence, so a full sentence gives "
                       "sharper judgments."),
        oneLinerBlock));
    column->addWidget(oneLinerBlock);

    auto* subtitleBlock = new QWidget(content);
    auto* subtitleColumn = infoSheetField(subtitleBlock, QStringLiteral("Subtitle"));
    // The choice holds for the sheet's lifetime: if the connection changes while it is open, the
    // form stays as built, and save() checks the app's state again.
    if (m_app->ascConnected()) {
        m_liveSubtitle = new ReadOnlyField(QString(), subtitleBlock);
        subtitleColumn->addWidget(m_liveSubtitle);
    } else {
        m_subtitle = new InputField(QStringLiteral("The App Store subtitle, if any"),
                                    {QString(), false, false, false}, subtitleBlock);
        m_subtitle->setLabel(QStringLiteral("Subtitle"));
        m_subtitle->setText(m_app->subtitle());
        subtitleColumn->addWidget(m_subtitle);
        subtitleColumn->addWidget(infoSheetHint(
            QStringLiteral("The plan leaves words already in the subtitle out of the keyword "
                           "field. Apple's public lookup does not expose the subtitle, so type it "
                           "here."),
            subtitleBlock));
    }
    column->addWidget(subtitleBlock);

    if (m_app->ascConnected()) {
        m_connection = new QWidget(content);
        auto* connectionColumn = infoSheetField(m_connection, QStringLiteral("App Store Connect"));
        auto* well = new WellFrame(8, Palette::well(), Palette::clear(), m_connection);
        auto* wellRow = new QHBoxLayout(well);
        wellRow->setContentsMargins(12, 8, 12, 8);
        wellRow->setSpacing(8);
        m_dot = new StatusDot(hueSolid(Hue::success), hueSolid(Hue::neutral), well);
        wellRow->addWidget(m_dot);
        m_status = new KitLabel(QString(), TextStyle::body, Palette::textPrimary(), well);
        wellRow->addWidget(m_status, 1);
        m_spinner = new MiniSpinner(12, well);
        wellRow->addWidget(m_spinner);
        m_refresh = new PillButton(QStringLiteral("Refresh"), PillButton::Kind::secondary, well);
        setButtonSymbol(m_refresh, QStringLiteral("arrow.clockwise"));
        m_refresh->setCompact(true);
        wellRow->addWidget(m_refresh);
        connectionColumn->addWidget(well);
        // An empty holder keeps the error's place between the well and the hint; refresh() fills
        // and empties it.
        m_errorHost = new QWidget(m_connection);
        auto* errorLayout = new QVBoxLayout(m_errorHost);
        errorLayout->setContentsMargins(0, 0, 0, 0);
        connectionColumn->addWidget(m_errorHost);
        connectionColumn->addWidget(infoSheetHint(
            QStringLiteral("Title, subtitle and keyword field are read from App Store Connect. "
                           "Change them there and refresh."),
            m_connection));
        column->addWidget(m_connection);
        connect(m_refresh, &QAbstractButton::clicked, this, [this] {
            // The refresh belongs to the session: it goes on if the sheet closes meanwhile.
            fireAndForget(m_asc.refreshListing(m_app->appId(), true));
        });
    }
    sheet->addWidget(content);

    auto* buttons = new QWidget(this);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    m_cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, buttons);
    m_save = new PillButton(QStringLiteral("Save"), PillButton::Kind::prominent, buttons);
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_save);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_save, &QAbstractButton::clicked, this, &AppInfoSheet::save);
    sheet->addWidget(new SheetFooter(nullptr, buttons, this));

    connect(m_app.get(), &Observable::changed, this, &AppInfoSheet::refresh);
    connect(&m_asc, &Observable::changed, this, &AppInfoSheet::refresh);
    // Runs last because it writes to the widgets made above; it gives the labels their first text.
    refresh();
}

QString AppInfoSheet::nameText() const {
    return m_name->text();
}

QString AppInfoSheet::readOnlySubtitle() const {
    return m_liveSubtitle != nullptr ? m_liveSubtitle->text() : QString();
}

QString AppInfoSheet::statusText() const {
    return m_status != nullptr ? m_status->text() : QString();
}

// Tests isHidden() rather than isVisible(), so the answer is also right before the sheet itself is
// on screen.
QString AppInfoSheet::refreshErrorText() const {
    return m_errorHost != nullptr && !m_errorHost->isHidden() ? m_shownError : QString();
}

// Runs once at construction and again on every change signal from the app or the session, so it
// must be harmless to repeat. Once the app is deleted, the labels keep their last values.
void AppInfoSheet::refresh() {
    if (m_app->isDeleted()) {
        return;
    }
    const QString storefront = m_app->storefront();
    PlainText::setLabel(m_name, m_app->displayName(storefront));
    PlainText::setLabel(m_seller, m_app->seller());
    const auto live = m_app->liveSnapshot(storefront);
    if (m_liveSubtitle != nullptr) {
        const QString subtitle = live ? live->subtitle() : QString();
        // A missing snapshot and an empty subtitle read the same here, and readOnlySubtitle() then
        // returns this placeholder too.
        m_liveSubtitle->setText(subtitle.isEmpty() ? QStringLiteral("No subtitle") : subtitle);
    }
    // Without the connection block, the dot, status, spinner and button used below do not exist.
    if (m_connection == nullptr) {
        return;
    }
    const QString appId = m_app->appId();
    const bool refreshing = m_asc.refreshing().contains(appId);
    m_dot->setOn(m_asc.isConnected());
    m_status->setText(InfoSheetTexts::listingStatus(
        live ? std::optional<QString>(live->locale()) : std::nullopt, m_app->listingSyncedAt(),
        m_asc.isConnected(), Clock::current().now()));
    m_spinner->setVisible(refreshing);
    // While this app's refresh is running the spinner shows and the button is disabled, so a
    // second click cannot start another; without a session connection it is disabled as well.
    m_refresh->setEnabled(m_asc.isConnected() && !refreshing);
    const auto error = m_asc.refreshErrors().constFind(appId);
    const QString text = error != m_asc.refreshErrors().constEnd() ? *error : QString();
    // The line is rebuilt only when its text differs, since many change signals leave the error as
    // it was.
    if (text != m_shownError) {
        m_shownError = text;
        auto* layout = m_errorHost->layout();
        clearLayout(layout);
        if (!text.isEmpty()) {
            layout->addWidget(new StatusLine(text, QStringLiteral("exclamationmark.triangle"),
                                             hueSolid(Hue::warning), m_errorHost));
        }
    }
    // A hidden holder takes no room in the column, so no gap is left when there is no error.
    m_errorHost->setVisible(!text.isEmpty());
}

// Reached from the Save button and from Return or Enter. The sheet closes in every case, even when
// nothing is written.
void AppInfoSheet::save() {
    // An app deleted in another window while the sheet was open takes no edits.
    if (!m_app->isDeleted()) {
        // Trimming turns an entry of only spaces or line breaks into an empty one.
        m_app->setOneLiner(TextForms::trimWhitespaceAndNewlines(m_oneLiner->text()));
        // Both tests count: an app connected since the sheet opened still has an input field here,
        // but its typed subtitle is dropped; one disconnected since then has no field to read.
        if (!m_app->ascConnected() && m_subtitle != nullptr) {
            m_app->setSubtitle(TextForms::trimWhitespaceAndNewlines(m_subtitle->text()));
        }
    }
    accept();
}

// Handles Return and Enter before QDialog can look for a default button. Other keys go on to it,
// so Escape still cancels.
void AppInfoSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AppInfoSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved against the palette at each paint, so a changed palette shows at the
    // next one.
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
}

} // namespace vantora
