/*
 * Lays out the publish review once and then keeps it in step with its model. User actions go to
 * the model, whose changed() signal comes back into refresh(): that picks a mode from the model's
 * state, rebuilds the mode box when the mode differs from the last one, and updates the editing
 * section, status row and footer. A keystroke takes the narrower path through refreshAfterEdit().
 * Sections that are costly or hold user state compare a key or text with the last one shown and
 * leave their widgets alone when it is equal. Creating a version and confirming analyses open
 * sheets of their own, driven by state in the model.
 */
#include "ui/publish/PublishReviewSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/AnalysisSession.h"
#include "connect/PublishError.h"
#include "model/LocaleTable.h"
#include "model/Storefront.h"
#include "model/TrackedApp.h"
#include "platform/Async.h"
#include "platform/RefreshLog.h"
#include "plan/TextRules.h"
#include "ui/domain/LocalePicker.h"
#include "ui/kit/AfterFirstPaint.h"
#include "ui/kit/AlertSheet.h"
#include "ui/kit/Chip.h"
#include "ui/kit/CursorWarmup.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hue.h"
#include "ui/kit/HeadingLabel.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LayoutBeforeExpose.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/SearchField.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/WellFrame.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/CreateVersionSheet.h"
#include "ui/publish/PublishLook.h"
#include "ui/publish/PublishReviewModel.h"
#include "ui/publish/ReviewLocaleCard.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

// The layout must stay a QVBoxLayout: rebuildBody() and refreshPicker() cast the layouts of boxes
// made here to that type without a check.
QWidget* sheetColumn(int spacing, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return box;
}

// A locale without a storefront code adds no name, so the list can be shorter than the locales
// passed in.
QString sheetStorefrontNames(const QStringList& locales) {
    QStringList names;
    for (const QString& locale : locales) {
        if (const std::optional<QString> code = storefrontCodeForPublishLocale(locale)) {
            names.append(storefrontForCode(*code).name());
        }
    }
    return ReviewTexts::conjunctionList(names);
}

} // namespace

PublishReviewSheet::PublishReviewSheet(PublishReviewModel* model, QWidget* parent)
    : QDialog(parent)
    , m_model(model) {
    // The presenter creates the model without a parent; adopting it here makes the sheet its
    // owner, so the model lives as long as the sheet does.
    m_model->setParent(this);
    setWindowTitle(QStringLiteral("Review and Publish"));
    setWindowModality(Qt::WindowModal);
    resize(760, 720);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_scroll = new QScrollArea(this);
    // The content takes the viewport's width and cannot scroll sideways, so long texts have to
    // wrap, which is why the longer labels turn word wrap on.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(22);

    auto* header = sheetColumn(6, content);
    m_title = new HeadingLabel(QString(), TextStyle::largeTitle, header);
    header->layout()->addWidget(m_title);
    m_headerLine = new KitLabel(QString(), TextStyle::body, Palette::textSecondary(), header);
    m_headerLine->setWordWrap(true);
    header->layout()->addWidget(m_headerLine);
    column->addWidget(header);

    if (m_model->request().source == PublishSource::mcp) {
        column->addWidget(
            new StatusLine(ReviewTexts::sourceNotice(m_model->fromPlan()), Hue::accent, content));
    }
    // Read once while the sheet is built: no refresh touches this summary, so the age in its saved
    // line is the one at opening and does not advance while the sheet stays open.
    if (const std::optional<PlanDraft> draft = m_model->draft()) {
        auto* summary = sheetColumn(6, content);
        auto* origin = new KitLabel(PlanDraft::label(draft->origin), TextStyle::subheadline,
                                    Palette::textPrimary(), summary);
        summary->layout()->addWidget(origin);
        if (!draft->rationale.isEmpty()) {
            auto* why = new KitLabel(draft->rationale, TextStyle::body, Palette::textSecondary(),
                                     summary);
            why->setWordWrap(true);
            summary->layout()->addWidget(why);
        }
        auto* saved = new KitLabel(ReviewTexts::draftSavedLine(draft->createdAt,
                                                              QDateTime::currentDateTimeUtc(),
                                                              draft->locale),
                                   TextStyle::footnote, Palette::textTertiary(), summary);
        saved->setWordWrap(true);
        summary->layout()->addWidget(saved);
        column->addWidget(summary);
    }

    // The body has two halves that are not shown together: this box holds the reading, already and
    // finished modes and is emptied on each mode change, while m_editing below keeps its widgets
    // and is just hidden.
    m_modeBox = sheetColumn(10, content);
    column->addWidget(m_modeBox);

    m_editing = sheetColumn(16, content);
    m_localeSection = sheetColumn(6, m_editing);
    m_analysisLine = new QWidget(m_localeSection);
    auto* analysis = new QHBoxLayout(m_analysisLine);
    analysis->setContentsMargins(0, 0, 0, 0);
    analysis->setSpacing(8);
    // Hidden from the start because refreshAnalysisLine() returns before it touches visibility
    // when the text equals the one last shown.
    m_analysisLine->hide();
    m_localeSection->layout()->addWidget(m_analysisLine);
    m_missingLocales = new KitLabel(QString(), TextStyle::footnote, Palette::textTertiary(),
                                    m_localeSection);
    m_missingLocales->setWordWrap(true);
    m_missingLocales->hide();
    m_localeSection->layout()->addWidget(m_missingLocales);
    m_editing->layout()->addWidget(m_localeSection);
    m_versionNotice = sheetColumn(6, m_editing);
    m_versionNotice->hide();
    m_editing->layout()->addWidget(m_versionNotice);
    auto* cards = new QWidget(m_editing);
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(16);
    m_editing->layout()->addWidget(cards);
    column->addWidget(m_editing);
    // Takes the spare height, so that short content such as the reading line stays at the top
    // instead of being spread over the sheet.
    column->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    // Added to the outer layout, not to the scrolled content, so the reason Write is off stays in
    // view above the footer however far the cards are scrolled.
    m_statusRow = new QWidget(this);
    auto* status = new QHBoxLayout(m_statusRow);
    status->setContentsMargins(24, 8, 24, 8);
    status->setSpacing(6);
    m_statusSpinner = new MiniSpinner(12, m_statusRow);
    status->addWidget(m_statusSpinner);
    m_status = new KitLabel(QString(), TextStyle::caption, Palette::textSecondary(), m_statusRow);
    status->addWidget(m_status, 1);
    outer->addWidget(m_statusRow);

    auto* trailing = new QWidget(this);
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, trailing);
    m_edit = new PillButton(QStringLiteral("Edit"), PillButton::Kind::secondary, trailing);
    m_edit->setToolTip(QStringLiteral("Change these fields again before the version is released"));
    m_done = new PillButton(QStringLiteral("Done"), PillButton::Kind::prominent, trailing);
    m_write = new PillButton(QString(), PillButton::Kind::prominent, trailing);
    m_write->setObjectName(QStringLiteral("writeButton"));
    m_write->setToolTip(QStringLiteral(
        "Writes each locale's fields to the version being prepared. The live version is never "
        "changed and nothing is submitted for review."));
    // A layout inside the button centers the spinner where the title was. The spinner ignores the
    // mouse, so a press on it lands on the button beneath.
    auto* writeLabel = new QHBoxLayout(m_write);
    writeLabel->setContentsMargins(0, 0, 0, 0);
    m_writeSpinner = new MiniSpinner(12, m_write);
    m_writeSpinner->setObjectName(QStringLiteral("writeSpinner"));
    m_writeSpinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_writeSpinner->hide();
    writeLabel->addWidget(m_writeSpinner, 0, Qt::AlignCenter);
    for (PillButton* button : {m_cancel, m_edit, m_done, m_write}) {
        buttons->addWidget(button);
    }
    // Both buttons go through reject(), which ends the review in the model as well as closing the
    // dialog; hiding the sheet alone would leave the request in place.
    connect(m_cancel, &QAbstractButton::clicked, this, &PublishReviewSheet::reject);
    connect(m_done, &QAbstractButton::clicked, this, &PublishReviewSheet::reject);
    connect(m_edit, &QAbstractButton::clicked, this, [this] { m_model->editAgain(); });
    connect(m_write, &QAbstractButton::clicked, this, [this] { m_model->write(); });
    outer->addWidget(new SheetFooter(nullptr, trailing, this));

    // Connected before start(), so that whatever start() changes is already heard. The refresh()
    // after it fills the sheet even when start() signals nothing.
    connect(m_model, &Observable::changed, this, &PublishReviewSheet::refresh);
    connect(m_model, &PublishReviewModel::fieldEdited, this, &PublishReviewSheet::refreshAfterEdit);
    m_model->start();
    refresh();
    // A keystroke changes chips, counts and findings a few levels deep in the cards, which Qt
    // lays out a level a turn: the sheet repaints once they are all laid out, not at each level.
    layOutBeforeRepaint(*this);
    PublishLook::clearFocusSoon(this);
    // While the opening read is out, the locales' fields are made hidden before its answer, so
    // that the answer only fills and shows them: a frame later while the sheet waits to be
    // shown, so that what asked for the sheet is repainted first, else once it is on screen.
    auto* drawn = new AfterFirstPaint(this);
    connect(drawn, &AfterFirstPaint::firstPaintPassed, this, &PublishReviewSheet::prepareEditing);
    auto* waiting = new QTimer(this);
    waiting->setSingleShot(true);
    // Covers a sheet that is still not visible when the time is up. If it is visible by then, the
    // first-paint signal above does the work, and the timer merely removes itself.
    connect(waiting, &QTimer::timeout, this, [this, waiting] {
        waiting->deleteLater();
        if (!isVisible()) {
            prepareEditing();
        }
    });
    waiting->start(prepareAfterMs);
}

void PublishReviewSheet::prepareEditing() {
    // Two triggers can lead here, and the flag lets the first one through alone. Outside the
    // reading mode there is nothing to prepare: in editing, refresh() fills the section itself,
    // and the other modes do not show it.
    if (m_mode != Mode::reading || m_editingPrepared) {
        return;
    }
    m_editingPrepared = true;
    // The locale section and the cards take a turn each, so neither turn is long beside what
    // else the sheet's opening does.
    refreshLocaleSection();
    refreshVersionNotice();
    QTimer::singleShot(0, this, [this] {
        // Asked again because a turn of the event loop has passed: the read may have been answered
        // meanwhile, and refresh() has then already made the cards. With the sheet as context
        // object, the call is dropped if the sheet is destroyed first.
        if (m_mode == Mode::reading) {
            refreshCards();
            // Applies the style to the section while it is still hidden, work that showing it
            // would otherwise have to do.
            m_editing->ensurePolished();
            // The fields show the text pointer: loaded in a turn of its own now, the click into
            // a field does not read it from the cursor theme.
            QTimer::singleShot(0, this, [] { CursorWarmup::load(Qt::IBeamCursor); });
        }
    });
}

void PublishReviewSheet::keyPressEvent(QKeyEvent* event) {
    // Done is visible in the finished and already modes, where Return simply closes the sheet. In
    // the other modes the key goes to QDialog, as does Escape, which ends in reject().
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_done->isVisible()) {
        m_done->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PublishReviewSheet::reject() {
    // The model's review is ended before the dialog closes. Cancel, Done and Escape all arrive
    // here, so this one call covers them.
    m_model->close();
    QDialog::reject();
}

QString PublishReviewSheet::statusText() const {
    // isVisible() also depends on the ancestors, so the result is empty while the sheet itself is
    // not shown, even if the row has a text.
    return m_statusRow->isVisible() ? m_status->text() : QString();
}

// The order of the tests is the rule: a write's result wins over the preview, and a version that
// already holds the values wins over reading. Reading needs changes but neither a preview nor an
// error, so a failed read leads to editing, where Retry is offered, and a review without changes
// goes straight to editing. Once a preview is held, a further read does not bring the reading mode
// back.
PublishReviewSheet::Mode PublishReviewSheet::mode() const {
    if (m_model->result()) {
        return Mode::finished;
    }
    if (m_model->alreadyInVersion()) {
        return Mode::already;
    }
    if (!m_model->preview() && !m_model->loadError() && !m_model->changes().isEmpty()) {
        return Mode::reading;
    }
    return Mode::editing;
}

void PublishReviewSheet::refresh() {
    logRefresh(*this);
    const PublishReviewModel& model = *m_model;
    const bool already = model.alreadyInVersion();
    m_title->setText(ReviewTexts::headerTitle(already, model.fromPlan()));
    const std::optional<PublishPreview>& preview = model.preview();
    m_headerLine->setText(ReviewTexts::headerLine(already, preview ? preview->version : std::nullopt,
                                                  preview ? preview->versionState : std::nullopt,
                                                  model.appName()));
    const Mode now = mode();
    // The mode box is built on entering a mode and not updated afterwards, so what the finished
    // and already modes list has to be complete in the model by the time the mode is entered.
    if (now != m_mode) {
        m_mode = now;
        rebuildBody(now);
    }
    m_editing->setVisible(now == Mode::editing);
    if (now == Mode::editing) {
        refreshEditing();
    }
    refreshStatus();
    refreshFooter();
    // The model's flag stays set while the create sheet is open and refresh() can run many times
    // meanwhile; the pointer check keeps a second sheet from opening.
    if (model.showCreateVersion() && !m_createVersion) {
        showCreateVersion();
    }
    refreshFetchConfirmation();
}

void PublishReviewSheet::refreshAfterEdit(const QString& locale) {
    // Compared with the mode last built, not with a fixed one: an edit can change which changes
    // exist and so move the sheet to another mode, and that needs the body rebuilt.
    if (mode() != m_mode) {
        refresh();
        return;
    }
    // A locale without a card yields null and is skipped. Just the edited locale's card is
    // refreshed; the picker, the version notice and the other cards are left as they are.
    if (ReviewLocaleCard* card = m_cards.value(locale)) {
        card->refreshFields();
    }
    refreshStatus();
    refreshFooter();
}

void PublishReviewSheet::refreshStatus() {
    const PublishReviewModel& model = *m_model;
    const std::optional<QString> reason = model.writeBlockReason();
    // Before the first answer there is neither a preview nor an error, so the row stays hidden
    // although a reason may exist; the body shows its own reading line then. With a preview held
    // and a new read under way, the row appears with its spinner.
    const bool statusShown = !model.result() && !model.alreadyInVersion() &&
                             (model.preview() || model.loadError()) && reason.has_value();
    m_statusRow->setVisible(statusShown);
    m_statusSpinner->setVisible(statusShown && model.loading());
    m_status->setText(reason.value_or(QString()));
}

void PublishReviewSheet::rebuildBody(Mode mode) {
    PublishLook::clearChildren(m_modeBox);
    // The outcome of a write lists its lines closer than the cards of the version's values.
    static_cast<QVBoxLayout*>(m_modeBox->layout())->setSpacing(10);
    const PublishReviewModel& model = *m_model;
    if (mode == Mode::finished) {
        // mode() gives finished only while a result is held, so the dereference is valid; a caller
        // passing a mode of its own would have to keep that rule.
        const PublishLogEntry& entry = *model.result();
        const ReviewTexts::Line headline = ReviewTexts::resultHeadline(entry);
        m_modeBox->layout()->addWidget(
            new StatusLine(headline.text, PublishLook::hue(headline.tone), m_modeBox));
        for (const ReviewTexts::Line& line : ReviewTexts::localeResultLines(entry)) {
            m_modeBox->layout()->addWidget(new StatusLine(line.text, PublishLook::hue(line.tone), m_modeBox));
        }
        for (const QString& failure : model.saveFailures()) {
            m_modeBox->layout()->addWidget(new StatusLine(failure, Hue::warning, m_modeBox));
        }
    } else if (mode == Mode::already) {
        static_cast<QVBoxLayout*>(m_modeBox->layout())->setSpacing(14);
        // Relies on alreadyInVersion() being true only while a preview is held, since the optional
        // is not checked again here.
        const PublishPreview& preview = *model.preview();
        m_modeBox->layout()->addWidget(new StatusLine(
            ReviewTexts::alreadyInVersionLine(preview.version.value_or(QString()),
                                              preview.versionState),
            Hue::success, m_modeBox));
        for (const LocalePreview& locale : preview.locales) {
            auto* card = new WellFrame(10, Palette::well(), Palette::separator(), m_modeBox);
            auto* column = new QVBoxLayout(card);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(10);
            auto* header = new QHBoxLayout();
            header->setSpacing(8);
            auto* name = new KitLabel(ReviewTexts::localeName(locale.locale), TextStyle::headline,
                                      Palette::textPrimary(), card);
            header->addWidget(name);
            header->addWidget(new Chip(
                ChipLook::badge(locale.locale, Palette::textSecondary(), Palette::neutralWash()),
                card));
            header->addStretch(1);
            column->addLayout(header);
            auto* grid = new QVBoxLayout();
            grid->setSpacing(6);
            column->addLayout(grid);
            for (const FieldDiff& field : locale.fields) {
                // An absent live value counts as empty. With no live value and an empty new one
                // the field is skipped as unchanged; a live "a" and a new "b" make a row, and so
                // does a live "a" with an empty new value.
                const QString live = field.live.value_or(QString());
                if (field.newValue == live) {
                    continue;
                }
                auto* row = new QHBoxLayout();
                row->setSpacing(12);
                // The namespace is spelled out because the variable being declared is already in
                // scope in its own initializer and hides the function of the same name.
                auto* label = new KitLabel(vantora::label(field.field), TextStyle::caption,
                                           Palette::textSecondary(), card);
                label->setPixelFont(12, QFont::DemiBold);
                // The same width in each row makes the values line up in one column, whatever the
                // length of the field's name.
                label->setFixedWidth(90);
                row->addWidget(label, 0, Qt::AlignTop);
                auto* values = new QVBoxLayout();
                values->setSpacing(2);
                if (field.field == MetadataField::keywords) {
                    values->addWidget(new CommaWrappingText(field.newValue, TextStyle::body,
                                                            Palette::textPrimary(), card));
                } else {
                    auto* value = new KitLabel(field.newValue, TextStyle::body,
                                               Palette::textPrimary(), card);
                    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
                    value->setWordWrap(true);
                    values->addWidget(value);
                }
                auto* liveLine = new QHBoxLayout();
                liveLine->setSpacing(6);
                liveLine->addWidget(new KitLabel(QStringLiteral("Live"), TextStyle::footnote,
                                                 Palette::textTertiary(), card),
                                    0, Qt::AlignTop);
                // An empty live value is drawn as a dash, so the line does not look as if its
                // value failed to load.
                auto* liveValue = new KitLabel(live.isEmpty() ? QStringLiteral("\u2014") : live,
                                               TextStyle::footnote, Palette::textSecondary(), card);
                liveValue->setWordWrap(true);
                liveLine->addWidget(liveValue, 1);
                values->addLayout(liveLine);
                row->addLayout(values, 1);
                grid->addLayout(row);
            }
            m_modeBox->layout()->addWidget(card);
        }
    } else if (mode == Mode::reading) {
        auto* row = new QWidget(m_modeBox);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new MiniSpinner(12, row));
        line->addWidget(new KitLabel(ReviewTexts::reading(), TextStyle::body,
                                     Palette::textSecondary(), row),
                        1);
        m_modeBox->layout()->addWidget(row);
    }
    // In editing the box is empty, but a visible empty widget would still take the column's
    // spacing; hiding it removes the gap above the editing section.
    m_modeBox->setVisible(mode != Mode::editing);
}

void PublishReviewSheet::refreshEditing() {
    refreshLocaleSection();
    refreshVersionNotice();
    refreshCards();
}

void PublishReviewSheet::refreshLocaleSection() {
    PublishReviewModel& model = *m_model;
    m_localeSection->setVisible(model.fromPlan());
    // A draft review has no choice of locales, so its section is hidden and the picker is not even
    // created.
    if (!model.fromPlan()) {
        return;
    }
    refreshPicker();
    refreshAnalysisLine();
    const std::optional<PublishPreview>& preview = model.preview();
    // Without a version in the preview the line stays hidden even if locales are listed, as there
    // is nothing they could be missing from.
    const bool missing = preview && preview->version && !preview->missingLocales.isEmpty();
    m_missingLocales->setVisible(missing);
    m_missingLocales->setText(missing ? ReviewTexts::missingLocales(preview->missingLocales)
                                      : QString());
}

void PublishReviewSheet::refreshPicker() {
    PublishReviewModel& model = *m_model;
    const PublishLocaleGroups rows = model.localeRows();
    // Rows are told apart by code and note; a rebuild keeps what the user searched for.
    QString key;
    // The bar after each group makes a move between groups visible in the key. Leaving out notes
    // and separators, en with a Plan and de still to be analysed give "en|de||"; once de has a
    // Plan as well the key is "ende|||", and the picker is rebuilt.
    for (const QList<PublishLocaleRow>* group : {&rows.plans, &rows.fetchable, &rows.unavailable}) {
        for (const PublishLocaleRow& row : *group) {
            key += row.code + QLatin1Char('\x1f') + row.note + QLatin1Char('\x1e');
        }
        key += QLatin1Char('|');
    }
    if (key != m_pickerKey || !m_picker) {
        m_pickerKey = key;
        QString search;
        bool showUnavailable = false;
        // What the user was doing is carried over to the new picker: the search text, or, with no
        // search, whether the unavailable group was open. The old picker is deleted later, not at
        // once, because the refresh can stem from one of its own signals, and destroying a sender
        // in the middle of its signal would crash.
        if (m_picker) {
            search = m_pickerSearch;
            showUnavailable = search.isEmpty() && m_picker->unavailableOpen();
            m_picker->hide();
            m_picker->deleteLater();
        }
        m_picker = new LocalePicker(rows.plans, rows.fetchable, rows.unavailable,
                                    model.pickerFetch(), m_localeSection);
        // Index 0 keeps a rebuilt picker above the analysis line and the missing-locales line,
        // which were added when the sheet was built.
        static_cast<QVBoxLayout*>(m_localeSection->layout())->insertWidget(0, m_picker);
        // Selection, search and open group are restored before the signals are connected, so
        // nothing the picker tells while being filled is taken for a choice of the user.
        m_picker->setSelection(model.locales());
        if (!search.isEmpty()) {
            m_picker->setSearch(search);
        }
        if (showUnavailable) {
            m_picker->setShowUnavailable(true);
        }
        if (SearchField* field = m_picker->searchField()) {
            connect(field, &SearchField::edited, this,
                    [this](const QString& text) { m_pickerSearch = text; });
        }
        connect(m_picker, &LocalePicker::selectionChanged, this,
                [this](const QSet<QString>& chosen) { m_model->setLocales(chosen); });
        connect(m_picker, &LocalePicker::analysesRequested, m_model,
                &PublishReviewModel::requestFetch);
    }
    // Needed also when the picker was kept: neither the selection nor the state of the analyses is
    // part of the key, so a change in either would otherwise not reach the existing rows.
    m_picker->setSelection(model.locales());
    m_picker->setDisabled(model.result().has_value());
    m_picker->refreshFetchStates();
}

void PublishReviewSheet::refreshAnalysisLine() {
    const PublishReviewModel& model = *m_model;
    const AnalysisSession* session = model.session();
    // Shown only when the running analysis is for this app and for a storefront other than the
    // app's own. Case is ignored: for an app in "us", a run in "US" gives no line, while a run in
    // "de" gives one.
    const bool analysing = session && session->isRunning() && session->runningAppKey() &&
                           *session->runningAppKey() == model.app().appId() &&
                           session->runningStorefront() &&
                           session->runningStorefront()->toLower() != model.app().storefront().toLower();
    qsizetype queued = 0;
    if (session) {
        // Entries of other apps are not counted. The count goes into the text, so a change in the
        // queue can alter the text and get the line rebuilt.
        for (const auto& entry : session->queued()) {
            if (entry.appId == model.app().appId()) {
                ++queued;
            }
        }
    }
    const QString text =
        analysing ? ReviewTexts::analysisLine(storefrontForCode(*session->runningStorefront()).name(),
                                              queued)
                  : QString();
    // Refreshes are frequent while an analysis runs; returning on an equal text keeps the Stop
    // button alive, so a press on it is not lost to a rebuild.
    if (text == m_analysisText) {
        return;
    }
    m_analysisText = text;
    PublishLook::clearChildren(m_analysisLine);
    m_analysisLine->setVisible(analysing);
    if (!analysing) {
        return;
    }
    auto* row = static_cast<QHBoxLayout*>(m_analysisLine->layout());
    row->addWidget(new StatusLine(text, QStringLiteral("hourglass"), Palette::textSecondary(),
                                  m_analysisLine),
                   1);
    auto* stop = new LinkButton(QStringLiteral("Stop"), m_analysisLine, 12);
    stop->setToolTip(QStringLiteral("Stop this analysis and empty the queue"));
    connect(stop, &QAbstractButton::clicked, this, [this] {
        if (m_model->session()) {
            m_model->session()->cancel();
        }
    });
    row->addWidget(stop);
}

void PublishReviewSheet::refreshFetchConfirmation() {
    const std::optional<QStringList>& pending = m_model->pendingFetch();
    // The request stays pending until the box is answered, so each refresh in between comes past
    // here; the second test keeps it from opening another box.
    if (!pending || m_fetchBox) {
        return;
    }
    const QStringList locales = *pending;
    const QString title = ReviewTexts::findKeywordsTitle(sheetStorefrontNames(locales));
    auto* box = AlertSheet::confirmation(title, ReviewTexts::findKeywordsMessage(locales.size()),
                                         ReviewTexts::findKeywordsButton(locales.size()), false,
                                         this);
    // Decided once the sheet closes: the pending storefronts are queued or dropped, never
    // dropped before the Find button could queue them.
    connect(box, &QDialog::finished, this, [this, box] {
        if (box->confirmed()) {
            m_model->confirmFetch();
        } else {
            m_model->clearPendingFetch();
        }
    });
    m_fetchBox = box;
    box->open();
}

void PublishReviewSheet::refreshVersionNotice() {
    const PublishReviewModel& model = *m_model;
    QString key;
    // An error takes precedence over a problem found in the preview. The prefixes keep the two
    // apart even if their texts are equal, because an error gets a Retry button and a problem does
    // not.
    if (model.loadError()) {
        key = QStringLiteral("error:") + *model.loadError();
    } else if (model.preview() && model.preview()->versionProblem) {
        key = QStringLiteral("problem:") + *model.preview()->versionProblem;
    }
    if (key == m_versionKey) {
        return;
    }
    m_versionKey = key;
    PublishLook::clearChildren(m_versionNotice);
    if (key.isEmpty()) {
        m_versionNotice->hide();
        return;
    }
    m_versionNotice->show();
    auto* row = new QWidget(m_versionNotice);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    if (model.loadError()) {
        line->addWidget(new StatusLine(*model.loadError(), Hue::danger, row), 1);
        auto* retry = new PillButton(QStringLiteral("Retry"), PillButton::Kind::secondary, row);
        retry->setCompact(true);
        connect(retry, &QAbstractButton::clicked, this, [this] { m_model->retry(); });
        line->addWidget(retry, 0, Qt::AlignTop);
    } else if (*model.preview()->versionProblem == PublishError::noEditableVersion().message()) {
        // This case is recognised by the wording of the problem, so the preview must carry exactly
        // the message PublishError gives. Any other text falls through to the plain warning below,
        // without the Create Version button.
        line->addWidget(new StatusLine(QStringLiteral("There's no version being prepared to write "
                                                      "to. Apple only takes these changes on one."),
                                       Hue::warning, row),
                        1);
        auto* create = new PillButton(QStringLiteral("Create Version"), PillButton::Kind::prominent,
                                      row);
        create->setCompact(true);
        // Sets the flag in the model instead of opening the sheet directly; refresh() opens it
        // when it sees the flag, so a request made by the model itself takes the same path.
        connect(create, &QAbstractButton::clicked, this,
                [this] { m_model->setShowCreateVersion(true); });
        line->addWidget(create, 0, Qt::AlignTop);
    } else {
        line->addWidget(new StatusLine(*model.preview()->versionProblem, Hue::warning, row), 1);
    }
    m_versionNotice->layout()->addWidget(row);
}

void PublishReviewSheet::refreshCards() {
    const PublishReviewModel& model = *m_model;
    QStringList wanted;
    // Cards follow the order of the target locales. A target without texts gets no card, as there
    // would be nothing to edit in it.
    for (const QString& locale : model.targetLocales()) {
        if (model.fields().contains(locale)) {
            wanted.append(locale);
        }
    }
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!wanted.contains(it.key())) {
            // Hidden at once so that it leaves the screen in this pass, but deleted later, since a
            // signal from the card may still be running. erase() returns the next entry, which is
            // why the loop does not step forward itself.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        ReviewLocaleCard* card = m_cards.value(wanted[i]);
        if (!card) {
            card = new ReviewLocaleCard(*m_model, wanted[i], m_editing);
            m_cards.insert(wanted[i], card);
        } else {
            card->refresh();
        }
        // Only cards in the wrong place are moved. With de and fr shown and en, de, fr wanted, the
        // new en card has index -1 and is inserted at 0; that pushes de to 1 and fr to 2, where
        // both already belong.
        if (m_cardColumn->indexOf(card) != i) {
            m_cardColumn->removeWidget(card);
            m_cardColumn->insertWidget(int(i), card);
        }
    }
}

void PublishReviewSheet::refreshFooter() {
    const PublishReviewModel& model = *m_model;
    const bool finished = model.result().has_value();
    // A result outranks the already state, as in mode(). So a finished write shows Done alone, the
    // already state shows Edit and Done, and reading and editing show Cancel and Write.
    const bool already = !finished && model.alreadyInVersion();
    const bool editing = !finished && !already;
    m_cancel->setVisible(editing);
    m_write->setVisible(editing);
    m_edit->setVisible(already);
    m_done->setVisible(!editing);
    if (model.writing()) {
        // The spinner takes the title's place; the button keeps its width so the footer stays put.
        if (!m_write->text().isEmpty()) {
            // Measured while the title is still set. Later refreshes during the same write find
            // the text empty and skip this; otherwise the narrower hint of the untitled button
            // would replace the width.
            m_write->setMinimumWidth(m_write->sizeHint().width());
            m_write->setText(QString());
        }
    } else {
        // Lifts the width held during the write, so the button fits its new title even when that
        // is shorter.
        m_write->setMinimumWidth(0);
        m_write->setText(model.writeTitle());
    }
    // Told only when it changes: each telling reaches assistive technology, and a keystroke
    // rarely changes what Write says.
    const QString name = model.writing() ? QStringLiteral("Writing\u2026") : model.writeTitle();
    if (m_write->accessibleName() != name) {
        m_write->setAccessibleName(name);
    }
    m_writeSpinner->setVisible(model.writing());
    m_write->setEnabled(model.canWrite());
}

void PublishReviewSheet::showCreateVersion() {
    PublishReviewModel* model = m_model;
    TrackedApp& app = model->app();
    m_createVersion = new CreateVersionSheet(brandPart(app.displayName(app.storefront())),
                                             model->liveVersion(), this);
    // The version is handed to a coroutine that takes it by value: the signal's argument is a
    // reference that may no longer be valid once the coroutine has suspended.
    connect(m_createVersion, &CreateVersionSheet::createRequested, this,
            [this](const QString& version) { fireAndForget(createVersion(version)); });
    m_createVersion->setAttribute(Qt::WA_DeleteOnClose);
    // Clears the flag however the sheet ends. If it stayed set, the next refresh() after the sheet
    // is gone would open another one.
    connect(m_createVersion, &QDialog::finished, this,
            [this] { m_model->setShowCreateVersion(false); });
    m_createVersion->open();
}

// Makes the version the create sheet asked for and answers it; only the sheet, held by a
// QPointer, is touched once the request returns.
QCoro::Task<void> PublishReviewSheet::createVersion(QString version) {
    const QPointer<CreateVersionSheet> sheet(m_createVersion);
    std::optional<QString> failure;
    try {
        co_await m_model->createVersion(std::move(version));
    } catch (...) {
        // Converted inside the handler, because std::current_exception() returns null once the
        // handler is left.
        failure = PublishError::from(std::current_exception()).message();
    }
    // Null when the create sheet was closed during the request, as it deletes itself on closing;
    // the outcome is then not shown there. An empty failure tells the sheet that the version was
    // created.
    if (sheet) {
        sheet->finishCreating(failure);
    }
}

} // namespace vantora
