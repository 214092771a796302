/*
 * Shows the suggested metadata options for one locale as a column of cards, below a card with the
 * live listing to compare them to, and stores a chosen option as a draft. rebuild() throws the
 * whole column away and builds it again from m_source, m_saved and m_failure; it runs at
 * construction, when the app reports a change and after an attempt to store a draft. Validation is
 * computed afresh both for drawing and for saving, against the live listing known at that moment.
 * save() records the outcome in m_saved or m_failure and leaves the display to rebuild().
 */
#include "ui/publish/MetadataOptionsList.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "plan/MetadataTools.h"
#include "platform/Graphemes.h"
#include "platform/TextForms.h"
#include "publish/DraftStore.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/WellFrame.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/PublishLook.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

// Gives the first latest snapshot in the locale, or null when there is none. Callers must handle
// null: rebuild() then leaves out the live card, and validation() falls back to the app's display
// name.
std::shared_ptr<ListingSnapshot> optionsLive(const TrackedApp& app, const QString& locale) {
    for (const std::shared_ptr<ListingSnapshot>& snapshot : app.latestSnapshots(true)) {
        if (snapshot->locale() == locale) {
            return snapshot;
        }
    }
    return nullptr;
}

// Tells two kinds of missing text apart. An absent value means the option does not touch the
// field, so it reads "unchanged" and gets no counter; a present but empty value is drawn as a dash
// and does get one.
void optionsGridRow(QGridLayout* grid, int row, const QString& label,
                    const std::optional<QString>& value, qint64 limit, bool liveRow,
                    QWidget* parent) {
    grid->addWidget(new KitLabel(label, TextStyle::caption, Palette::textSecondary(), parent), row, 0,
                    Qt::AlignTop);
    if (!value) {
        grid->addWidget(new KitLabel(QStringLiteral("unchanged"), TextStyle::body,
                                     Palette::textTertiary(), parent),
                        row, 1, Qt::AlignTop);
        return;
    }
    const QString shown = value->isEmpty() ? QStringLiteral("\u2014") : *value;
    grid->addWidget(new CommaWrappingText(shown, TextStyle::body,
                                          liveRow ? Palette::textSecondary() : Palette::textPrimary(),
                                          parent),
                    row, 1, Qt::AlignTop);
    // Counts the value and not the text shown, so an empty field reads 0 and not the 1 its dash
    // would give.
    grid->addWidget(new CharacterCounter(Graphemes::count(*value), limit, parent), row, 2,
                    Qt::AlignTop | Qt::AlignRight);
}

} // namespace

MetadataOptionsList::MetadataOptionsList(DraftStore& drafts, std::shared_ptr<TrackedApp> app,
                                         Source source, QWidget* parent)
    : QWidget(parent)
    , m_drafts(drafts)
    , m_app(std::move(app))
    , m_source(std::move(source)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // A change in the app can bring another live listing, which affects both the live card and the
    // verdicts, so everything is rebuilt. The app must not be null, here or in the methods below.
    connect(m_app.get(), &Observable::changed, this, &MetadataOptionsList::rebuild);
    rebuild();
}

// Expects an index within the options and does not check it: rebuild() passes its loop counter,
// and save() tests the range first.
MetadataValidation MetadataOptionsList::validation(qsizetype index) const {
    const LocaleChange change = m_source.options.at(index).change(m_source.locale);
    if (const std::shared_ptr<ListingSnapshot> live = optionsLive(*m_app, m_source.locale)) {
        return MetadataTools::validateMetadata(change, live->name(), live->subtitle(),
                                               live->keywords());
    }
    return MetadataTools::validateMetadata(change, m_app->displayName(m_app->storefront()),
                                           QString(), QString());
}

void MetadataOptionsList::rebuild() {
    // Nothing in the column outlives a rebuild, so state that has to last belongs in the members,
    // not in the widgets.
    PublishLook::clearChildren(this);
    if (!m_failure.isEmpty()) {
        layout()->addWidget(new StatusLine(m_failure, Hue::warning, this));
    }
    if (const std::shared_ptr<ListingSnapshot> live = optionsLive(*m_app, m_source.locale)) {
        auto* card = new WellFrame(10, Palette::well(), Palette::well(), this);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(6);
        auto* header = new QHBoxLayout();
        header->setSpacing(8);
        header->addWidget(new KitLabel(QStringLiteral("Live now"), TextStyle::subheadline,
                                       Palette::textSecondary(), card));
        QString chip = m_source.locale;
        // For locale en-US and version 2.1 the badge reads "en-US · version 2.1"; without a
        // version it shows the locale alone.
        if (!live->versionString().isEmpty()) {
            chip += QStringLiteral(" \u00B7 version ") + live->versionString();
        }
        header->addWidget(
            new Chip(ChipLook::badge(chip, Palette::textSecondary(), Palette::neutralWash()), card));
        header->addStretch(1);
        column->addLayout(header);
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(4);
        // The middle column takes the spare width, which gives the values room to wrap and keeps
        // the counters at the right edge.
        grid->setColumnStretch(1, 1);
        // The limits in these rows feed the counters alone. Whether an option may be saved is
        // decided by validation(), so changing a number here would not change the rule.
        optionsGridRow(grid, 0, QStringLiteral("Title"), live->name(), 30, true, card);
        optionsGridRow(grid, 1, QStringLiteral("Subtitle"), live->subtitle(), 30, true, card);
        optionsGridRow(grid, 2, QStringLiteral("Keywords"), live->keywords(), 100, true, card);
        column->addLayout(grid);
        layout()->addWidget(card);
    }
    for (qsizetype i = 0; i < m_source.options.size(); ++i) {
        const MetadataOption& option = m_source.options[i];
        const LocaleChange change = option.change(m_source.locale);
        const MetadataValidation checked = validation(i);
        auto* card = new WellFrame(10, Palette::well(), Palette::separator(), this);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(6);
        auto* header = new QHBoxLayout();
        header->addWidget(new KitLabel(QStringLiteral("Option ") + QString::number(i + 1),
                                       TextStyle::subheadline, Palette::textPrimary(), card));
        header->addStretch(1);
        // m_saved holds positions in m_source.options, so it stays meaningful as long as the
        // options keep their order. A saved option loses its button and cannot be stored again
        // from its card.
        if (m_saved.contains(i)) {
            auto* saved = new StatusLine(QStringLiteral("Saved as draft"),
                                         QStringLiteral("checkmark"), hueColor(Hue::success), card);
            saved->setTextPixelSize(12);
            header->addWidget(saved);
        } else {
            auto* save = new PillButton(QStringLiteral("Save as Draft"), PillButton::Kind::prominent,
                                        card);
            save->setCompact(true);
            // Any issue blocks saving here, and the tooltip switches to say why the button is
            // disabled.
            save->setEnabled(checked.issues.isEmpty());
            save->setToolTip(checked.issues.isEmpty()
                                 ? QStringLiteral("Save it next to the Plan; publish it from there")
                                 : QStringLiteral("Fix the issues first"));
            // The index is captured, not the option or its verdict, so save() looks both up again
            // when clicked. The explicit this-> is needed because the local button named save
            // hides the method.
            connect(save, &QAbstractButton::clicked, this, [this, i] { this->save(i); });
            header->addWidget(save);
        }
        column->addLayout(header);
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(1, 1);
        optionsGridRow(grid, 0, QStringLiteral("Title"), change.name, 30, false, card);
        optionsGridRow(grid, 1, QStringLiteral("Subtitle"), change.subtitle, 30, false, card);
        optionsGridRow(grid, 2, QStringLiteral("Keywords"), change.keywords, 100, false, card);
        column->addLayout(grid);
        if (!option.why.isEmpty()) {
            auto* why = new KitLabel(option.why, TextStyle::caption, Palette::textSecondary(), card);
            why->setWordWrap(true);
            column->addWidget(why);
        }
        // The verdict lines are set a size below the field values they judge.
        if (checked.issues.isEmpty()) {
            auto* passes = new StatusLine(QStringLiteral("Passes every rule."), Hue::success, card);
            passes->setTextPixelSize(12);
            column->addWidget(passes);
        }
        // Runs zero times for an option that passes, so a card shows either the success line or
        // its issues, never both.
        for (const MetadataIssue& issue : checked.issues) {
            auto* line = new StatusLine(ReviewTexts::issueText(issue), Hue::danger, card);
            line->setTextPixelSize(12);
            column->addWidget(line);
        }
        layout()->addWidget(card);
    }
}

// Ignores an index out of range and an option already saved, so a repeated call cannot add the
// same draft twice.
void MetadataOptionsList::save(qsizetype index) {
    if (index < 0 || index >= m_source.options.size() || m_saved.contains(index)) {
        return;
    }
    // Checked again instead of relying on the disabled button. As issues end the method here, the
    // validation stored with the draft has none.
    const MetadataValidation checked = validation(index);
    if (!checked.issues.isEmpty()) {
        return;
    }
    const MetadataOption& option = m_source.options[index];
    const LocaleChange change = option.change(m_source.locale);
    // An InvalidDraftError raised anywhere in this block skips the insert into m_saved, so the
    // card keeps its Save button and the message appears at the top.
    try {
        const PlanDraft draft = PlanDraft::create(
            m_app->appId(), m_source.storefront, m_source.locale, TextForms::trimmedOrAbsent(change.name),
            TextForms::trimmedOrAbsent(change.subtitle), TextForms::trimmedOrAbsent(change.keywords),
            TextForms::trimWhitespaceAndNewlines(option.why), m_source.origin, checked,
            QDateTime::currentDateTimeUtc(), m_source.presentationId);
        // False means the write to disk failed, not that the draft was refused: the store still
        // holds it and writes it with the next change.
        if (!m_drafts.add(draft)) {
            m_failure = QStringLiteral("The drafts could not be saved to disk: %1 The draft is "
                                       "kept while Vantora is open and saved with the next "
                                       "change.")
                            .arg(m_drafts.saveError().value_or(QString()));
        }
        // Marked as saved even after a failed write, since the draft is already in the store and
        // offering the button again would invite a duplicate.
        m_saved.insert(index);
    } catch (const InvalidDraftError& error) {
        m_failure = error.message();
    }
    // Runs after success and failure alike, either to replace the button with the saved line or to
    // show the message.
    rebuild();
}

} // namespace vantora
