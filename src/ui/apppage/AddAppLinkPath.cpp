/*
 * Builds the link form once and from then on mirrors the request into it. Edits, the storefront,
 * the purpose and "Look up" go straight to AddAppRequest, and its changed signal brings the result
 * back through refresh, which is the one place that decides what is shown. The parts that need a
 * found app sit under m_found and appear and vanish together. The facts and the error lines are
 * rebuilt only when their content differs from what was last shown.
 */
#include "ui/apppage/AddAppLinkPath.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "model/Storefront.h"
#include "platform/TextForms.h"
#include "ui/apppage/AddAppRequest.h"
#include "ui/kit/AccessibilityHidden.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/domain/StorefrontPicker.h"
#include "ui/kit/FactRows.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/WellFrame.h"

namespace vantora {

namespace {

// The layout is installed on the host itself, which linkPathShowError and rebuildFacts count on
// when they call host->layout().
QVBoxLayout* linkPathBlock(QWidget* host) {
    auto* block = new QVBoxLayout(host);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    return block;
}

// Keeps at most one error line in the host, and remembers its text in shown so that a refresh with
// the same error leaves the existing line in place. The host must already have a layout.
void linkPathShowError(QWidget* host, const std::optional<QString>& text, QString& shown) {
    const QString wanted = text.value_or(QString());
    // An absent error and an empty one both give an empty wanted, so the text alone cannot tell
    // them apart. The count does: with no text and an empty layout both sides are false and
    // nothing is rebuilt, while an error with an empty text still gets its line.
    if (wanted == shown && (host->layout()->count() > 0) == text.has_value()) {
        host->setVisible(text.has_value());
        return;
    }
    shown = wanted;
    clearLayout(host->layout());
    if (text) {
        auto* line = new StatusLine(*text, QStringLiteral("xmark.circle"), hueSolid(Hue::danger), host);
        // The line may quote a whole pasted text; it stays inside the sheet, whole in its tooltip.
        line->setMaxLines(3);
        host->layout()->addWidget(line);
    }
    host->setVisible(text.has_value());
}

} // namespace

AddAppLinkPath::AddAppLinkPath(AddAppRequest& request, QWidget* parent)
    : QWidget(parent)
    , m_request(request) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Read once, so the request must have its initial values before this widget is built. A
    // non-empty m_trailing afterwards also serves as the sign of a dropped link when refresh
    // decides about the focus.
    const bool dropped = request.initialLink() && !request.initialLink()->isEmpty();
    m_trailing = dropped ? QStringLiteral("From the link you dropped") : QString();

    auto* linkBlock = new QWidget(this);
    auto* linkColumn = linkPathBlock(linkBlock);
    linkColumn->addWidget(new FieldLabel(QStringLiteral("App Store link or id"),
                                         dropped ? std::optional<QString>(m_trailing)
                                                 : std::nullopt,
                                         linkBlock));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    m_linkField = new InputField(QStringLiteral("https://apps.apple.com/us/app/…/id123456789"),
                                 {QStringLiteral("link"), false, false, false}, linkBlock);
    m_linkField->setLabel(QStringLiteral("App Store link or id"));
    // The text is set before the edited signal is connected, so filling the field cannot write
    // back into the request.
    m_linkField->setText(request.link());
    // The filter goes on the inner editor, since that is the object that receives the key presses.
    m_linkField->editor()->installEventFilter(this);
    connect(m_linkField, &InputField::edited, this,
            [this](const QString& text) { m_request.setLink(text); });
    fieldRow->addWidget(m_linkField, 1);
    m_picker = new StorefrontPicker(request.storefront(), false, linkBlock);
    connect(m_picker, &StorefrontPicker::chosen, this,
            [this](const QString& code) { m_request.setStorefront(code); });
    fieldRow->addWidget(m_picker);
    m_lookUp = new PillButton(QStringLiteral("Look up"), PillButton::Kind::secondary, linkBlock);
    m_lookUp->setCompact(true);
    connect(m_lookUp, &QAbstractButton::clicked, this, [this] {
        // The button's enabled state dates from the last refresh; the click asks for the request's
        // state as it is now.
        if (m_request.canLookUp()) {
            m_request.lookUp();
        }
    });
    fieldRow->addWidget(m_lookUp);
    m_spinner = new MiniSpinner(14, linkBlock);
    fieldRow->addWidget(m_spinner);
    linkColumn->addLayout(fieldRow);
    // Starts empty and hidden; linkPathShowError fills and shows it when the request has a lookup
    // error.
    m_errorHost = new QWidget(linkBlock);
    linkPathBlock(m_errorHost);
    m_errorHost->hide();
    linkColumn->addWidget(m_errorHost);
    column->addWidget(linkBlock);

    // Everything below that depends on a fetched app is a child of m_found, so refresh needs a
    // single setVisible to hide it all.
    m_found = new QWidget(this);
    auto* foundColumn = new QVBoxLayout(m_found);
    foundColumn->setContentsMargins(0, 0, 0, 0);
    foundColumn->setSpacing(12);
    m_factsHost = new QWidget(m_found);
    linkPathBlock(m_factsHost);
    foundColumn->addWidget(m_factsHost);

    auto* purposeBlock = new QWidget(m_found);
    auto* purposeColumn = linkPathBlock(purposeBlock);
    purposeColumn->addWidget(new FieldLabel(QStringLiteral("Whose app is it?"), std::nullopt,
                                            purposeBlock));
    // Each segment carries its purpose as an int in a QVariant. The picked handler casts that int
    // back, and refresh has to build the same kind of value for its comparison to match.
    m_purpose = new GlassSegmented(
        {{QVariant::fromValue(static_cast<int>(AddAppPurpose::Mine)),
          addAppPurposeLabel(AddAppPurpose::Mine), std::nullopt, {}, {}},
         {QVariant::fromValue(static_cast<int>(AddAppPurpose::Watch)),
          addAppPurposeLabel(AddAppPurpose::Watch), std::nullopt, {}, {}}},
        true, purposeBlock);
    connect(m_purpose, &GlassSegmented::picked, this, [this](const QVariant& value) {
        m_request.setPurpose(static_cast<AddAppPurpose>(value.toInt()));
    });
    purposeColumn->addWidget(m_purpose);
    foundColumn->addWidget(purposeBlock);

    // The form and the notice further down share the place under the purpose control: refresh
    // shows the form for Mine and the notice for Watch.
    m_form = new QWidget(m_found);
    auto* formColumn = new QVBoxLayout(m_form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(12);
    auto* oneLinerBlock = new QWidget(m_form);
    auto* oneLinerColumn = linkPathBlock(oneLinerBlock);
    oneLinerColumn->addWidget(new FieldLabel(QStringLiteral("Short description"), std::nullopt,
                                             oneLinerBlock));
    m_oneLiner = new InputField(QStringLiteral("What the app does, in one sentence"),
                                {QString(), true, false, false}, oneLinerBlock);
    m_oneLiner->setLabel(QStringLiteral("Short description"));
    m_oneLiner->setText(request.oneLiner());
    connect(m_oneLiner, &InputField::edited, this,
            [this](const QString& text) { m_request.setOneLiner(text); });
    oneLinerColumn->addWidget(m_oneLiner);
    formColumn->addWidget(oneLinerBlock);
    auto* subtitleBlock = new QWidget(m_form);
    auto* subtitleColumn = linkPathBlock(subtitleBlock);
    subtitleColumn->addWidget(new FieldLabel(QStringLiteral("Subtitle"), std::nullopt,
                                             subtitleBlock));
    m_subtitle = new InputField(QStringLiteral("The App Store subtitle, if any"),
                                {QString(), false, false, false}, subtitleBlock);
    m_subtitle->setLabel(QStringLiteral("Subtitle"));
    m_subtitle->setText(request.subtitle());
    connect(m_subtitle, &InputField::edited, this,
            [this](const QString& text) { m_request.setSubtitle(text); });
    subtitleColumn->addWidget(m_subtitle);
    formColumn->addWidget(subtitleBlock);
    auto* note = new KitLabel(
        QStringLiteral("The short description and subtitle are what the AI classifier judges "
                       "keywords against. Apple's public lookup does not expose the subtitle, so "
                       "paste it here, or add the app from App Store Connect to read it "
                       "automatically."),
        TextStyle::footnote, Palette::textSecondary(), m_form);
    note->setWordWrap(true);
    formColumn->addWidget(note);
    foundColumn->addWidget(m_form);

    m_notice = new QWidget(m_found);
    auto* noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    noticeRow->setSpacing(10);
    auto* eye = new WellFrame(14, hueWash(Hue::accent), Palette::clear(), m_notice);
    eye->setFixedSize(28, 28);
    eye->setObjectName(QStringLiteral("badge"));
    // The eye only decorates the notice beside it, which says it all.
    hideFromAccessibility(*eye);
    auto* eyeLayout = new QVBoxLayout(eye);
    eyeLayout->setContentsMargins(0, 0, 0, 0);
    eyeLayout->addWidget(new SymbolGlyph(QStringLiteral("eye"), 13, hueSolid(Hue::accent), eye),
                         0, Qt::AlignCenter);
    noticeRow->addWidget(eye, 0, Qt::AlignTop);
    // Empty for now, because the wording depends on the storefront and on whether the app is
    // already watched; refresh fills it in when the purpose is Watch.
    m_noticeText = new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), m_notice);
    m_noticeText->setWordWrap(true);
    noticeRow->addWidget(m_noticeText, 1);
    foundColumn->addWidget(m_notice);
    column->addWidget(m_found);

    // A child of the whole widget and not of m_found, so an add error has its own place and its
    // own remembered text, apart from the lookup error above.
    m_addErrorHost = new QWidget(this);
    linkPathBlock(m_addErrorHost);
    m_addErrorHost->hide();
    column->addWidget(m_addErrorHost);

    // Connected last because refresh touches nearly every widget made above. The signal reports
    // only later changes, so the first state is brought in by the direct call.
    connect(&m_request, &Observable::changed, this, &AddAppLinkPath::refresh);
    refresh();
}

// Depends on its arguments alone, so the wording can be had without a widget or a request. The
// already watched case wins and leaves out the explanation of what watching does.
QString AddAppLinkPath::watchNoticeFor(const QString& storefront, bool alreadyWatched) {
    const QString name = storefrontForCode(storefront).storefrontNameInSentence();
    if (alreadyWatched) {
        return QStringLiteral("You already watch it in ") + name + QStringLiteral(".");
    }
    return QStringLiteral("It goes to Watch, not to your apps: no Plan and no analysis. Once a "
                          "day Vantora records its rating, chart positions, listing and "
                          "screenshots in ") +
           name + QStringLiteral(", and where it ranks for the searches you track.");
}

QString AddAppLinkPath::watchNoticeText() const {
    return m_noticeText->text();
}

QString AddAppLinkPath::linkLabelTrailing() const {
    return m_trailing;
}

// Copies the whole request state into the widgets and may run any number of times, as it does
// after each change and each show. The top part is updated in every case; the rest only with a
// fetched app.
void AddAppLinkPath::refresh() {
    m_linkField->setText(m_request.link());
    m_picker->setSelection(m_request.storefront());
    m_lookUp->setEnabled(m_request.canLookUp());
    m_spinner->setVisible(m_request.isLooking());
    linkPathShowError(m_errorHost, m_request.error(), m_shownError);
    linkPathShowError(m_addErrorHost, m_request.addError(), m_shownAddError);

    const bool hasApp = m_request.fetched().has_value();
    m_found->setVisible(hasApp);
    if (!hasApp) {
        // Forgetting the id makes the next found app rebuild its facts, even if it is the same app
        // again. The return is needed as well, since rebuildFacts dereferences the fetched app.
        m_shownTrackId = -1;
        return;
    }
    rebuildFacts();
    const auto purpose = QVariant::fromValue(static_cast<int>(m_request.purpose()));
    // Sets the control only on a real difference, so a pick that came from the control itself is
    // not set a second time.
    if (m_purpose->selection() != purpose) {
        m_purpose->setSelection(purpose);
    }
    const bool mine = m_request.purpose() == AddAppPurpose::Mine;
    m_form->setVisible(mine);
    m_notice->setVisible(!mine);
    m_oneLiner->setText(m_request.oneLiner());
    m_subtitle->setText(m_request.subtitle());
    if (!mine) {
        m_noticeText->setText(watchNoticeFor(m_request.storefront(), m_request.alreadyWatched()));
    }
    // A dropped link was looked up on its own; the description is the next thing to type.
    if (mine && !m_trailing.isEmpty() && !m_focusedForm && isVisible()) {
        m_focusedForm = true;
        m_oneLiner->setFocus();
    }
}

// Must only be called with a fetched app. Facts are compared by track id alone: a second refresh
// for the same id keeps the existing rows, and a different id replaces them.
void AddAppLinkPath::rebuildFacts() {
    const ITunesApp& app = *m_request.fetched();
    if (app.trackId == m_shownTrackId && m_factsHost->layout()->count() > 0) {
        return;
    }
    m_shownTrackId = app.trackId;
    clearLayout(m_factsHost->layout());
    // The seller name comes first, then the artist name, then an empty text. Genres such as
    // "Games" and "Puzzle" become "Games, Puzzle".
    const QString seller = app.sellerName.value_or(app.artistName.value_or(QString()));
    const QString genres = app.genres ? app.genres->join(QStringLiteral(", ")) : QString();
    m_factsHost->layout()->addWidget(new FactRows({{QStringLiteral("Name"), app.trackName},
                                                   {QStringLiteral("Seller"), seller},
                                                   {QStringLiteral("Genres"), genres}},
                                                  m_factsHost));
}

// The refresh made in the constructor runs before the widget is visible and so cannot place the
// focus; this one can, if the dropped link's app has already arrived.
void AddAppLinkPath::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Everything except Return and Enter in the link editor passes on to the base class, so normal
// typing is unaffected.
bool AddAppLinkPath::eventFilter(QObject* watched, QEvent* event) {
    // Return in the link field looks the app up; it never reaches the sheet's main button.
    if (watched == m_linkField->editor() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Unlike the button, the key does not ask canLookUp. Pressed during a running lookup
            // it starts a newer one, and the request then drops the older answer.
            m_request.lookUp();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantora
