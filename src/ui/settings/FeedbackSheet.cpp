/*
 * Lets the user write a report and send it through a mail program or the clipboard. The widgets
 * hold the typed text; report() reads them afresh each time, and refresh() derives labels, hint,
 * preview, button states and height from them. Edits, the diagnostics box, the kind picker and a
 * copy all end in refresh(), so display rules belong there. Opening in mail closes the sheet on
 * success and falls back to copying otherwise. However the dialog finishes, the window model's
 * feedback is cleared.
 */
#include "ui/settings/FeedbackSheet.h"

#include <algorithm>

#include <QShowEvent>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "account/AccountSession.h"
#include "app/AppServices.h"
#include "app/RunTab.h"
#include "model/TrackedApp.h"
#include "ui/kit/FirstField.h"
#include "ui/kit/FieldLabel.h"
#include "ui/kit/GlassSegmented.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InputField.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/ToastCenter.h"
#include "ui/kit/LineLimitedLabel.h"

namespace vantora {

// Builds the widgets with empty texts where the wording depends on the kind; the refresh() at the
// end fills those in. The model and the account are kept as references and must outlive the sheet.
FeedbackSheet::FeedbackSheet(WindowModel& model, AccountSession& account, FeedbackKind kind,
                             MailHandler mail, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_account(account)
    , m_kind(kind)
    , m_mail(std::move(mail))
    , m_summaryLabel(new FieldLabel(QString(), std::nullopt, this))
    , m_summary(new InputField(QString(), {.autofocus = true}, this))
    , m_detailsBox(new InputField(QString(), {.multiline = true, .fitsText = false}, this))
    , m_details(static_cast<QPlainTextEdit*>(m_detailsBox->editor()))
    , m_detailsHint(new KitLabel(QString(), TextStyle::body, Palette::textTertiary(),
                                 m_details->viewport()))
    , m_include(new QCheckBox(QStringLiteral("Include Vantora's version, the system and what's "
                                             "on screen"),
                              this))
    , m_preview(new LineLimitedLabel(QString(), 2, TextStyle::footnote, Palette::textSecondary(),
                                     this))
    , m_copy(new PillButton(QStringLiteral("Copy"), PillButton::Kind::secondary, this))
    , m_copiedLine(new StatusLine(QStringLiteral("Copied. Paste it into an email to %1.")
                                      .arg(FeedbackReport::supportAddress()),
                                  Hue::success, this))
    , m_open(new PillButton(QStringLiteral("Open in Mail…"), PillButton::Kind::prominent, this)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(FeedbackReport::title(kind));
    setFixedWidth(500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* form = new QVBoxLayout();
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);
    // Each segment carries its kind as an int, and picked hands that int back in a QVariant. The
    // picker has to exist before the first refresh(), which sets its selection.
    m_kinds = new GlassSegmented(
        {{int(FeedbackKind::Feature), FeedbackReport::title(FeedbackKind::Feature), {}, {}, {}},
         {int(FeedbackKind::Bug), FeedbackReport::title(FeedbackKind::Bug), {}, {}, {}}},
        true, this);
    m_kinds->setSelection(int(kind));
    connect(m_kinds, &GlassSegmented::picked, this, [this](const QVariant& value) {
        m_kind = FeedbackKind(value.toInt());
        refresh();
    });
    form->addWidget(m_kinds);
    auto* summaryColumn = new QVBoxLayout();
    summaryColumn->setSpacing(6);
    m_summaryLabel->setObjectName(QStringLiteral("feedbackSummaryLabel"));
    summaryColumn->addWidget(m_summaryLabel);
    m_summary->setObjectName(QStringLiteral("feedbackSummary"));
    summaryColumn->addWidget(m_summary);
    form->addLayout(summaryColumn);
    auto* detailsColumn = new QVBoxLayout();
    detailsColumn->setSpacing(6);
    detailsColumn->addWidget(new FieldLabel(QStringLiteral("Details"), std::nullopt, this));
    // The kit's box of several lines: a rounded surface with a hairline edge that turns to the
    // focus ring while typing goes into it.
    m_details->setObjectName(QStringLiteral("feedbackDetails"));
    m_detailsBox->setLabel(QStringLiteral("Details"));
    // The editor fills the box, which is 120 pixels high with its padding.
    m_detailsBox->setFixedHeight(120);
    // The hint is a label of its own over the editor rather than the editor's placeholder: the
    // editor repaints its placeholder only when it empties or fills, so a hint changed with the
    // kind would keep showing the old words.
    m_detailsHint->setObjectName(QStringLiteral("feedbackDetailsHint"));
    // A click on the hint goes through to the editor beneath and places the caret there, as if the
    // label were not in the way.
    m_detailsHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detailsHint->setWordWrap(true);
    // The hint is a child of the viewport and takes its width from it, so the viewport's resizes
    // are the ones to follow, not those of the editor or the box.
    m_details->viewport()->installEventFilter(this);
    detailsColumn->addWidget(m_detailsBox);
    form->addLayout(detailsColumn);
    // Ticked before toggled is connected further down, so this does not run refresh() on a
    // half-built sheet.
    m_include->setChecked(true);
    auto* diagnosticsColumn = new QVBoxLayout();
    diagnosticsColumn->setSpacing(4);
    diagnosticsColumn->addWidget(m_include);
    m_preview->setObjectName(QStringLiteral("feedbackPreview"));
    m_preview->setContentsMargins(20, 0, 0, 0);
    diagnosticsColumn->addWidget(m_preview);
    form->addLayout(diagnosticsColumn);
    auto* note = new KitLabel(QStringLiteral("Vantora opens an email to %1 in your mail app, so "
                                             "you can read it before it goes and get the reply "
                                             "there.")
                                  .arg(FeedbackReport::supportAddress()),
                              TextStyle::footnote, Palette::textSecondary(), this);
    note->setWordWrap(true);
    form->addWidget(note);
    layout->addLayout(form);

    auto* leading = new QWidget(this);
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    m_copy->setObjectName(QStringLiteral("copyFeedback"));
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    m_copy->setToolTip(QStringLiteral("Copy the report instead of opening your mail app"));
    m_copiedLine->setObjectName(QStringLiteral("feedbackCopied"));
    m_copiedLine->setTextPixelSize(12);
    leadingRow->addWidget(m_copy);
    // The stretch of 1 gives the confirmation the width left over in the row, since it is far
    // longer than the button it replaces.
    leadingRow->addWidget(m_copiedLine, 1);
    auto* trailing = new QWidget(this);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, trailing);
    trailingRow->addWidget(cancel);
    m_open->setObjectName(QStringLiteral("openFeedbackInMail"));
    trailingRow->addWidget(m_open);
    layout->addWidget(new SheetFooter(leading, trailing, this));

    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_copy, &QAbstractButton::clicked, this, &FeedbackSheet::copyReport);
    connect(m_open, &QAbstractButton::clicked, this, &FeedbackSheet::openInMail);
    connect(m_summary, &InputField::edited, this, &FeedbackSheet::refresh);
    connect(m_details, &QPlainTextEdit::textChanged, this, &FeedbackSheet::refresh);
    connect(m_include, &QCheckBox::toggled, this, &FeedbackSheet::refresh);
    // QDialog emits finished after both accept() and reject(), so opening in mail, Cancel and
    // Escape all clear the model's request here. The handler holds the model's pointer and does
    // not touch the sheet, and with the model as context the connection ends if the model goes
    // first.
    connect(this, &QDialog::finished, &m_model, [model = &m_model] {
        model->setFeedback(std::nullopt);
    });
    // Runs after every child widget and connection is in place, because it reads and writes nearly
    // all of them.
    refresh();
}

// Collects the rows afresh on each call, so the screen named is the one the model shows at that
// moment. The order here is the order in both the report and the preview. The box that includes
// them plays no part: report() checks it, while the preview needs the rows either way.
QList<std::pair<QString, QString>> FeedbackSheet::diagnostics() const {
    QList<std::pair<QString, QString>> rows;
    rows.append({QStringLiteral("Vantora"), AppServices::version() + QStringLiteral(" (") +
                                                AppServices::build() + QLatin1Char(')')});
    rows.append({QStringLiteral("System"), QSysInfo::prettyProductName()});
    // Without an email in the session the Account row is left out rather than written with an
    // empty value.
    if (const auto& email = m_account.email()) {
        rows.append({QStringLiteral("Account"), *email});
    }
    // An exploration shows over the watched apps, so it is named first.
    if (m_model.exploring()) {
        rows.append({QStringLiteral("Screen"), QStringLiteral("Explore")});
    } else if (m_model.watching()) {
        rows.append({QStringLiteral("Screen"), QStringLiteral("Watch")});
    } else if (const auto app = m_model.selectedApp()) {
        // All four values go into a single arg() call, which fills the markers in one pass.
        // Chained calls would take a "%2" inside an app's name for a marker. With no exploration,
        // no watch view and no selected app there is no Screen row at all.
        rows.append({QStringLiteral("Screen"),
                     QStringLiteral("%1 (%2), %3, %4")
                         .arg(app->displayName(app->storefront()), app->appId(),
                              runTabTitle(m_model.section()), app->storefront().toUpper())});
    }
    return rows;
}

FeedbackReport FeedbackSheet::report() const {
    FeedbackReport report;
    report.kind = m_kind;
    report.summary = m_summary->text();
    report.details = m_details->toPlainText();
    // Left unticked, the list stays empty, and the report's body then has no dash and no
    // diagnostics section.
    if (m_include->isChecked()) {
        report.diagnostics = diagnostics();
    }
    return report;
}

// Puts the report on the clipboard as plain text and swaps the Copy button for the confirmation
// line. The flag is set before refresh() because that is where the swap takes place. A blank
// report changes neither the clipboard nor the flag.
void FeedbackSheet::copyReport() {
    const FeedbackReport current = report();
    if (current.isBlank()) {
        return;
    }
    copyToPasteboard(current.pasteboardText(FeedbackReport::supportAddress()));
    m_copied = true;
    refresh();
}

void FeedbackSheet::openInMail() {
    const FeedbackReport current = report();
    // The disabled button alone would not be enough: Return calls this method directly from
    // keyPressEvent().
    if (current.isBlank()) {
        return;
    }
    const auto url = current.mailtoURL(FeedbackReport::supportAddress());
    // An address that does not form a valid link gives no URL, and the mail handler is then not
    // called. Both that and a handler that returns false lead to the copy below.
    if (url && m_mail.open(*url)) {
        // Accepting also emits finished, which clears the feedback in the model.
        accept();
        return;
    }
    // No mail program took it: the report goes to the clipboard and the sheet stays open.
    copyReport();
}

// Brings everything that depends on the kind, the typed text, the box or the copied flag up to
// date, and can be called at any time. It never writes the typed text itself, so switching between
// the kinds keeps what was entered.
void FeedbackSheet::refresh() {
    const bool bug = m_kind == FeedbackKind::Bug;
    setWindowTitle(FeedbackReport::title(m_kind));
    m_kinds->setSelection(int(m_kind));
    m_summaryLabel->setText(bug ? QStringLiteral("What went wrong")
                                : QStringLiteral("What you'd like"));
    m_summary->setLabel(m_summaryLabel->text());
    m_summary->setPlaceholder(bug ? QStringLiteral("Popularity stays empty for every search")
                                  : QStringLiteral("Track keywords for Android apps too"));
    m_detailsHint->setText(bug ? QStringLiteral("The steps that lead to it, what you expected, "
                                                "and what happened instead.")
                               : QStringLiteral("What it would help you do, and how you work "
                                                "around it today."));
    // Tests for an empty document, not a blank one: a single space hides the hint, while the
    // buttons stay disabled because the report still counts as blank.
    m_detailsHint->setVisible(m_details->document()->isEmpty());
    // The description stays on the editor after typing has hidden the label, so assistive tools
    // can still read it.
    m_details->setAccessibleDescription(m_detailsHint->text());
    // Comes after the new wording, because the label's height depends on how its text wraps.
    placeDetailsHint();
    QStringList values;
    // Only the values are shown, without their keys, so the preview reads as version, system,
    // account and screen with dots between. It is filled even while hidden and is therefore
    // current when the box is ticked again.
    for (const auto& row : diagnostics()) {
        values.append(row.second);
    }
    m_preview->setFullText(values.join(QStringLiteral(" · ")));
    m_preview->setVisible(m_include->isChecked());
    const bool blank = report().isBlank();
    m_copy->setVisible(!m_copied);
    m_copy->setEnabled(!blank);
    m_copiedLine->setVisible(m_copied);
    m_open->setEnabled(!blank);
    // The sheet is as high as its content: a preview that wraps onto its second line, or the
    // copied line in place of Copy, makes it taller rather than pressing the rows together.
    if (layout()->hasHeightForWidth()) {
        // Measured last, since the height depends on the texts and on which widgets are visible,
        // both set above. The width it measures for is the fixed 500 from the constructor.
        setFixedHeight(layout()->totalHeightForWidth(width()));
    }
}

void FeedbackSheet::paintEvent(QPaintEvent*) {
    // The sheet is one raised surface from edge to edge, footer included.
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surface().resolve(palette()));
}

void FeedbackSheet::placeDetailsHint() {
    // Where typed text begins: the caret of the empty editor.
    const QRect caret = m_details->cursorRect(QTextCursor(m_details->document()));
    // The caret's left offset serves as the margin on both sides: a viewport 440 wide with the
    // caret at 4 leaves 432 for the hint. The floor of 0 covers a viewport narrower than the two
    // margins.
    const int width = std::max(0, m_details->viewport()->width() - 2 * caret.left());
    m_detailsHint->setGeometry(caret.left(), caret.top(), width,
                               m_detailsHint->heightForWidth(width));
}

bool FeedbackSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_details->viewport() && event->type() == QEvent::Resize) {
        placeDetailsHint();
    }
    // The filter only watches. Passing on the base class's answer lets the viewport still receive
    // its resize.
    return QDialog::eventFilter(watched, event);
}

void FeedbackSheet::keyPressEvent(QKeyEvent* event) {
    // Return is the sheet's default action wherever the focus is, except in the details, where
    // it starts a new line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A blank report makes this do nothing, yet the key still counts as handled. Returning
        // early also skips QDialog's own handling of Return, which looks for a default push
        // button.
        openInMail();
        event->accept();
        return;
    }
    // Escape arrives here, and QDialog rejects the sheet just as Cancel does.
    QDialog::keyPressEvent(event);
}

void FeedbackSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing starts in the sheet's first field, not on a control above it.
    if (!event->spontaneous()) {
        // Spontaneous show events come from the window system, such as when a minimised window
        // returns; focus then stays where the user left it.
        focusFirstField(this);
    }
}

} // namespace vantora
