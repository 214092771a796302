/*
 * Builds the sheet that edits the name, subtitle and keywords of one stored draft, checks them
 * against the listing rules and writes them back. An edit in a field runs refresh(), which
 * recounts the characters, rebuilds the lines of findings and decides whether Save can be pressed.
 * The findings, the state of Save and the stored values come from change(), so they agree on what
 * counts as blank. save() closes the sheet once the store reports the draft written; a refusal or
 * a failed write leaves it open with the message in m_failure.
 */
#include "ui/publish/DraftEditSheet.h"

#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/MetadataTools.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"
#include "publish/DraftStore.h"
#include "ui/kit/FirstField.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/StatusLine.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/publish/PublishLook.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

DraftEditSheet::DraftEditSheet(DraftStore& drafts, PlanDraft draft,
                               std::shared_ptr<TrackedApp> app, QWidget* parent)
    : QDialog(parent)
    , m_drafts(drafts)
    , m_draft(std::move(draft))
    , m_app(std::move(app)) {
    setWindowTitle(QStringLiteral("Edit draft"));
    setWindowModality(Qt::WindowModal);
    resize(560, 460);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QVBoxLayout();
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(14);
    content->addWidget(new KitLabel(QStringLiteral("Edit draft \u00B7 ") + m_draft.locale,
                                    TextStyle::largeTitle, Palette::textPrimary(), this));
    content->addWidget(new KitLabel(
        QStringLiteral("Leave a field empty to keep what App Store Connect has."), TextStyle::body,
        Palette::textSecondary(), this));
    // Held in the order name, subtitle, keywords, which must match the numeric values of
    // MetadataField, because the loop below picks the start text by that value.
    const std::array<std::optional<QString>, 3> start{m_draft.name, m_draft.subtitle,
                                                      m_draft.keywords};
    for (const MetadataField field : allMetadataFields) {
        const auto index = size_t(field);
        auto* header = new QHBoxLayout();
        header->addWidget(new KitLabel(label(field), TextStyle::caption, Palette::textSecondary(),
                                       this));
        header->addStretch(1);
        m_counters[index] = new CharacterCounter(0, characterLimit(field), this);
        header->addWidget(m_counters[index]);
        auto* box = new QVBoxLayout();
        box->setSpacing(4);
        box->addLayout(header);
        auto* editor = new GrowingFieldEditor(this);
        // An absent field opens as an empty editor, and change() turns empty back into absent, so
        // saving without touching it leaves it absent.
        editor->setText(start[index].value_or(QString()));
        editor->setPlaceholderText(label(field));
        editor->setAccessibleName(label(field));
        applyTextStyle(editor, field == MetadataField::keywords ? TextStyle::code : TextStyle::body);
        // Connected after the start text is set, and edited() is silent for text set by code, so
        // refresh() cannot run while later editors and the Save button are still null.
        connect(editor, &GrowingFieldEditor::edited, this, &DraftEditSheet::refresh);
        m_editors[index] = editor;
        box->addWidget(editor);
        content->addLayout(box);
    }
    m_findings = new QWidget(this);
    auto* findings = new QVBoxLayout(m_findings);
    findings->setContentsMargins(0, 0, 0, 0);
    findings->setSpacing(6);
    content->addWidget(m_findings);
    outer->addLayout(content);
    outer->addStretch(1);

    auto* trailing = new QWidget(this);
    auto* buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* cancel = new PillButton(QStringLiteral("Cancel"), PillButton::Kind::secondary, trailing);
    // Cancel leaves the store untouched: the edits live in the editors until save() hands them
    // over.
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_save = new PillButton(QStringLiteral("Save"), PillButton::Kind::prominent, trailing);
    connect(m_save, &QAbstractButton::clicked, this, &DraftEditSheet::save);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    outer->addWidget(new SheetFooter(nullptr, trailing, this));
    // Must come after the loop, m_findings and m_save, since refresh() dereferences them. It gives
    // the counters their first real numbers in place of the 0 they were built with.
    refresh();
    PublishLook::clearFocusSoon(this);
}

// Reads the editors by the fixed positions 0, 1 and 2, so a reordering of MetadataField would swap
// values here without a compile error. The draft's locale fills both locale fields, as this sheet
// cannot move a draft to another one.
LocaleChange DraftEditSheet::change() const {
    LocaleChange edited;
    edited.locale = m_draft.locale;
    edited.planLocale = m_draft.locale;
    edited.name = TextForms::trimmedOrAbsent(m_editors[0]->text());
    edited.subtitle = TextForms::trimmedOrAbsent(m_editors[1]->text());
    edited.keywords = TextForms::trimmedOrAbsent(m_editors[2]->text());
    return edited;
}

namespace {

// Judges the change beside the first latest snapshot in the same locale. Without one it falls back
// to the app's display name in its storefront, with an empty subtitle and empty keywords. The
// findings on screen and the validation stored by save() both come from here.
MetadataValidation draftEditValidation(const LocaleChange& change, const TrackedApp& app) {
    for (const std::shared_ptr<ListingSnapshot>& snapshot : app.latestSnapshots(true)) {
        if (snapshot->locale() == change.locale) {
            return MetadataTools::validateMetadata(change, snapshot->name(), snapshot->subtitle(),
                                                   snapshot->keywords());
        }
    }
    return MetadataTools::validateMetadata(change, app.displayName(app.storefront()), QString(),
                                           QString());
}

} // namespace

QStringList DraftEditSheet::findingTexts() const {
    QStringList texts;
    for (const MetadataIssue& issue : draftEditValidation(change(), *m_app).issues) {
        texts.append(ReviewTexts::issueText(issue));
    }
    return texts;
}

// The counters take the text as typed, while the findings and Save use the trimmed change(): "
// Maps " counts as 6 characters but is checked and stored as the 4 of "Maps".
void DraftEditSheet::refresh() {
    for (const MetadataField field : allMetadataFields) {
        m_counters[size_t(field)]->setCount(Graphemes::count(m_editors[size_t(field)]->text()));
    }
    // The old lines go first, otherwise each keystroke would add another set below them.
    PublishLook::clearChildren(m_findings);
    for (const QString& text : findingTexts()) {
        m_findings->layout()->addWidget(new StatusLine(text, Hue::danger, m_findings));
    }
    // A failure from the last save stays visible while the user types, until a later save replaces
    // or clears it.
    if (!m_failure.isEmpty()) {
        m_findings->layout()->addWidget(new StatusLine(m_failure, Hue::warning, m_findings));
    }
    const LocaleChange edited = change();
    // Findings do not block Save here: a draft with issues can be stored along with them. What
    // disables the button is having all three fields blank.
    m_save->setEnabled(edited.name || edited.subtitle || edited.keywords);
}

void DraftEditSheet::save() {
    const LocaleChange edited = change();
    // Repeats the button's condition because Return calls save() directly, even while the button
    // is disabled.
    if (!edited.name && !edited.subtitle && !edited.keywords) {
        return;
    }
    bool saved = false;
    try {
        saved = m_drafts.update(m_draft.id, edited.name, edited.subtitle, edited.keywords,
                                draftEditValidation(edited, *m_app));
        // Reached when the store accepted the values, so an earlier refusal no longer applies,
        // whether or not the write to disk worked.
        m_failure.clear();
    } catch (const InvalidDraftError& error) {
        m_failure = error.message();
        refresh();
        return;
    }
    if (!saved) {
        // The store keeps the change in memory; say so rather than pretend it is on disk.
        m_failure = QStringLiteral("The draft could not be saved to disk: %1 The change is kept "
                                   "while Vantora is open and saved with the next change.")
                        .arg(m_drafts.saveError().value_or(QString()));
        refresh();
        return;
    }
    accept();
}

// The field editors ignore Return, which is how it reaches the sheet. It is taken before QDialog,
// whose own handling would click the default button; other keys, such as Escape to cancel, go on
// to QDialog.
void DraftEditSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DraftEditSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Typing starts in the sheet's first field, not on a control above it.
    if (!event->spontaneous()) {
        // A spontaneous show comes from the window system, such as restoring a minimised window,
        // and then the focus stays where the user had it.
        focusFirstField(this);
    }
}

} // namespace vantora
