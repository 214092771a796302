/*
 * Draws one locale's review as a card: a header, a source line, warnings, an editable row per
 * metadata field, and the findings against those fields. The model holds the texts, while the card
 * keeps widgets and the keys they were made from. An edit, a pressed repair and a chosen subtitle
 * all go to the model through setFieldText, and the card shows the outcome when refresh() or
 * refreshFields() next reads the model back. Warnings, live lines and finding rows are remade only
 * when their content key changes, so typing in a field leaves most of the card standing.
 */
#include "ui/publish/ReviewLocaleCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/ListingSnapshot.h"
#include "plan/KeywordPieces.h"
#include "plan/LiveFieldReview.h"
#include "plan/MetadataTools.h"
#include "plan/Packer.h"
#include "platform/Graphemes.h"
#include "platform/RefreshLog.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/PublishLook.h"
#include "ui/publish/PublishReviewModel.h"
#include "ui/publish/GrowingFieldEditor.h"
#include "ui/publish/WordChipLine.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

// Gives the last part of an editor's object name, which is the locale, a dot and this key.
QString cardFieldKey(MetadataField field) {
    return rawValue(field);
}

// Lines a finding or its hint takes at most; the whole text is in the tooltip.
constexpr int issueLines = 3;

// Hidden rows kept for findings to come.
constexpr qsizetype spareIssueRowsMost = 4;

} // namespace

// Builds the fixed frame once; what varies is filled in by the refresh methods. The model is kept
// by reference and not owned, so it has to be alive whenever the card refreshes or passes on an
// edit.
ReviewLocaleCard::ReviewLocaleCard(PublishReviewModel& model, QString locale, QWidget* parent)
    : WellFrame(10, Palette::well(), Palette::separator(), parent)
    , m_model(model)
    , m_locale(std::move(locale)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new KitLabel(ReviewTexts::localeName(m_locale), TextStyle::headline,
                                   Palette::textPrimary(), this));
    header->addWidget(new Chip(ChipLook::badge(m_locale, Palette::textSecondary(),
                                               Palette::neutralWash()),
                               this));
    header->addStretch(1);
    m_nothingChanges = new KitLabel(QStringLiteral("Nothing changes"), TextStyle::caption,
                                    Palette::textTertiary(), this);
    header->addWidget(m_nothingChanges);
    column->addLayout(header);

    m_source = new KitLabel(QString(), TextStyle::footnote, Palette::textTertiary(), this);
    m_source->setWordWrap(true);
    column->addWidget(m_source);

    // Starts hidden because a visible empty box would still cost the column its spacing of 12.
    // refreshNotices() relies on this start: with no warnings its key matches at once and it
    // returns without touching the box.
    m_notices = new QWidget(this);
    auto* notices = new QVBoxLayout(m_notices);
    notices->setContentsMargins(0, 0, 0, 0);
    notices->setSpacing(6);
    m_notices->hide();
    column->addWidget(m_notices);

    for (const MetadataField field : allMetadataFields) {
        buildFieldRow(field, column);
    }

    // buildIssueRows() casts this box's layout to QVBoxLayout to insert rows by position, so the
    // layout has to stay of that type.
    m_issues = new QWidget(this);
    auto* issues = new QVBoxLayout(m_issues);
    issues->setContentsMargins(0, 0, 0, 0);
    issues->setSpacing(10);
    m_issues->hide();
    column->addWidget(m_issues);
    setAccessibleName(ReviewTexts::localeName(m_locale));
    // Comes last because it reaches into every label, box and field row made above.
    refresh();
}

// Rows are indexed by the enum's numeric value, here and in buildFieldRow() and refreshField(), so
// a new field needs a value that fits within m_rows.
GrowingFieldEditor* ReviewLocaleCard::editor(MetadataField field) const {
    return m_rows[static_cast<size_t>(field)].editor;
}

// Makes the widgets of one field and stores them in its m_rows slot. The editor starts without
// text; the refresh() at the end of the constructor fills it from the model.
void ReviewLocaleCard::buildFieldRow(MetadataField field, QVBoxLayout* column) {
    FieldRow& row = m_rows[static_cast<size_t>(field)];
    auto* box = new QVBoxLayout();
    box->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    auto* title = new KitLabel(label(field), TextStyle::caption, Palette::textSecondary(), this);
    title->setPixelFont(12, QFont::DemiBold);
    header->addWidget(title);
    row.unchanged = new KitLabel(QStringLiteral("unchanged"), TextStyle::footnote,
                                 Palette::textTertiary(), this);
    header->addWidget(row.unchanged);
    header->addStretch(1);
    // Uses the same measure as refreshField(), so the number does not jump on the first refresh.
    // QString::size() would not do, since it counts UTF-16 units and gives 2 for a single emoji
    // outside the basic plane.
    row.counter = new CharacterCounter(Graphemes::count(m_model.fieldText(m_locale, field)),
                                       characterLimit(field), this);
    header->addWidget(row.counter);
    box->addLayout(header);

    row.editor = new GrowingFieldEditor(this);
    row.editor->setAccessibleName(label(field));
    row.editor->setObjectName(m_locale + QLatin1Char('.') + cardFieldKey(field));
    applyTextStyle(row.editor, field == MetadataField::keywords ? TextStyle::code : TextStyle::body);
    // Only the model is told. The counter, the "unchanged" mark and the findings follow when the
    // card is refreshed, so they are worked out from the stored text.
    connect(row.editor, &GrowingFieldEditor::edited, this, [this, field](const QString& text) {
        m_model.setFieldText(m_locale, field, text);
    });
    box->addWidget(row.editor);

    // Holds the live line and, for keywords, the words to add and drop. refreshField() makes those
    // on first need and inserts the live line at position 0, which needs a QVBoxLayout here.
    row.extras = new QWidget(this);
    auto* extras = new QVBoxLayout(row.extras);
    extras->setContentsMargins(0, 0, 0, 0);
    extras->setSpacing(2);
    row.extras->hide();
    box->addWidget(row.extras);
    column->addLayout(box);
}

// Brings the whole card in line with the model, including the header mark, the source line and the
// warnings that refreshFields() leaves alone.
void ReviewLocaleCard::refresh() {
    logRefresh(*this, m_locale);
    const std::optional<LocalePreview> preview = m_model.localePreview(m_locale);
    // Having no changes is not enough: the locale must have a preview and a localization, with no
    // blockers and no findings. A locale whose texts match but which has a blocker therefore does
    // not get this mark.
    m_nothingChanges->setVisible(preview && preview->hasLocalization &&
                                 preview->blockers.isEmpty() &&
                                 preview->validation.issues.isEmpty() &&
                                 preview->changes().isEmpty());
    // The note of the locale's plan row wins. The draft wording is used when no row matches or its
    // note is empty, and with neither the line is hidden.
    QString source;
    for (const PublishLocaleRow& row : m_model.localeRows().plans) {
        if (row.code == m_locale) {
            source = row.note;
            break;
        }
    }
    if (source.isEmpty() && m_model.draft()) {
        source = QStringLiteral("From the draft");
    }
    m_source->setText(source);
    m_source->setVisible(!source.isEmpty());
    refreshNotices();
    refreshFields();
}

// Goes through all fields even if just one was edited, and checks the findings afterwards. The
// header, source line and warnings stay as they were; those need refresh().
void ReviewLocaleCard::refreshFields() {
    // The keyword row's words to add and drop read the title and subtitle too.
    for (const MetadataField field : allMetadataFields) {
        refreshField(field);
    }
    refreshIssues();
}

// Warnings are gathered only when the model's preview has a version. Without one the list is
// empty, so lines shown earlier are cleared and the box is hidden.
void ReviewLocaleCard::refreshNotices() {
    const std::optional<LocalePreview> preview = m_model.localePreview(m_locale);
    const bool hasVersion = m_model.preview() && m_model.preview()->version;
    QStringList warnings;
    if (preview && hasVersion) {
        if (!preview->hasLocalization) {
            warnings.append(ReviewTexts::missingLocalization(m_locale));
        }
        warnings.append(preview->blockers);
    }
    // The separator keeps the boundaries between warnings in the key, so the two warnings "a" and
    // "b" do not look like the single warning "ab".
    const QString key = warnings.join(QLatin1Char('\x1e'));
    if (key == m_noticesKey) {
        return;
    }
    m_noticesKey = key;
    // The old lines have to go first, or each changed set of warnings would be added below the
    // previous one.
    PublishLook::clearChildren(m_notices);
    for (const QString& warning : warnings) {
        m_notices->layout()->addWidget(new StatusLine(warning, Hue::warning, m_notices));
    }
    m_notices->setVisible(!warnings.isEmpty());
}

// Compares the field's text in the model with the live text and updates its row. Widgets for the
// comparison are made the first time the two differ and are then kept.
void ReviewLocaleCard::refreshField(MetadataField field) {
    FieldRow& row = m_rows[static_cast<size_t>(field)];
    const QString text = m_model.fieldText(m_locale, field);
    const std::shared_ptr<ListingSnapshot> snapshot = m_model.liveSnapshot(m_locale);
    // Stays empty when there is no live snapshot, so any text at all counts as changed and an
    // empty field counts as unchanged.
    QString live;
    if (snapshot) {
        live = field == MetadataField::name       ? snapshot->name()
               : field == MetadataField::subtitle ? snapshot->subtitle()
                                                  : snapshot->keywords();
    }
    // The comparison is exact: "budget, planner" differs from a live "budget,planner" by its space
    // alone and counts as changed.
    const bool changed = text != live;
    // After a keystroke the editor already holds this text; setting it again would disturb the
    // editor in the middle of typing. Only a change from elsewhere, such as a pressed repair, gets
    // written in.
    if (row.editor->text() != text) {
        row.editor->setText(text);
    }
    // Texts can be edited only in a review that comes from a Plan; otherwise the editors just
    // display them.
    row.editor->setEnabled(m_model.fromPlan());
    row.unchanged->setVisible(!changed);
    row.counter->setCount(Graphemes::count(text));

    // Filled in only for changed keywords. The words are split from the edited text and weighed
    // against the live field together with the current title and subtitle, so an edit to either of
    // those can change the result.
    LiveFieldReview review;
    if (changed && field == MetadataField::keywords) {
        Packer::Result planned;
        planned.field = text;
        planned.words = Packer::tokenize(text);
        review = LiveFieldReview(live, planned, m_model.fieldText(m_locale, MetadataField::name),
                                 m_model.fieldText(m_locale, MetadataField::subtitle));
    }
    row.extras->setVisible(changed);
    // The hidden live line and word lines are left in place and reused if the text differs from
    // the live one again.
    if (!changed) {
        return;
    }
    // The live line is made again only when the live text changes; the words to add and drop
    // follow the edit in place.
    if (!row.liveLine || row.liveText != live) {
        // Hidden straight away because deleteLater() waits for the event loop, and until then the
        // old line would take up room beside the new one.
        if (row.liveLine) {
            row.liveLine->hide();
            row.liveLine->deleteLater();
        }
        row.liveText = live;
        row.liveLine = new QWidget(row.extras);
        auto* liveRow = new QHBoxLayout(row.liveLine);
        liveRow->setContentsMargins(0, 0, 0, 0);
        liveRow->setSpacing(6);
        liveRow->addWidget(new KitLabel(QStringLiteral("Live"), TextStyle::footnote,
                                        Palette::textTertiary(), row.liveLine),
                           0, Qt::AlignTop);
        // A dash stands for an empty live text, so that the "Live" label is not followed by a
        // blank.
        const QString shown = live.isEmpty() ? QStringLiteral("\u2014") : live;
        if (field == MetadataField::keywords) {
            liveRow->addWidget(new CommaWrappingText(shown, TextStyle::footnote,
                                                     Palette::textSecondary(), row.liveLine),
                               1);
        } else {
            auto* value =
                new KitLabel(shown, TextStyle::footnote, Palette::textSecondary(), row.liveLine);
            value->setWordWrap(true);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            liveRow->addWidget(value, 1);
        }
        // Goes to the top because the word lines may already exist from an earlier refresh and
        // belong below it.
        static_cast<QVBoxLayout*>(row.extras->layout())->insertWidget(0, row.liveLine);
        row.liveLine->show();
    }
    if (field != MetadataField::keywords) {
        return;
    }
    if (!row.words) {
        // The words to add and drop hang just under the live line they are measured against.
        row.words = new QWidget(row.extras);
        auto* wordColumn = new QVBoxLayout(row.words);
        wordColumn->setContentsMargins(0, 0, 0, 0);
        wordColumn->setSpacing(6);
        row.adds = new WordChipLine(QStringLiteral("Adds"), WordChipKind::Role::add, row.words);
        row.drops = new WordChipLine(QStringLiteral("Drops"), WordChipKind::Role::drop, row.words);
        wordColumn->addWidget(row.adds);
        wordColumn->addWidget(row.drops);
        row.extras->layout()->addWidget(row.words);
    }
    // Each line hides when it has no words, and the box around them hides when both are empty, so
    // no gap is left under the live line.
    row.adds->setWords(review.toAdd);
    row.adds->setVisible(!review.toAdd.isEmpty());
    row.drops->setWords(review.toDrop);
    row.drops->setVisible(!review.toDrop.isEmpty());
    row.words->setVisible(!review.toAdd.isEmpty() || !review.toDrop.isEmpty());
}

// Lists the findings, matches them to rows and writes their words. The shown list, rowKeys and
// m_issueRows share one order, so an index means the same finding in all three.
void ReviewLocaleCard::refreshIssues() {
    const QList<MetadataIssue> blocking = m_model.blockingIssues(m_locale);
    const QString name = m_model.fieldText(m_locale, MetadataField::name);
    const QString subtitle = m_model.fieldText(m_locale, MetadataField::subtitle);
    const QString keywords = m_model.fieldText(m_locale, MetadataField::keywords);
    // Findings that do not block. One that is also in the blocking list is left out here so it
    // appears once, and a locale the model has no fields for is not checked at all.
    QList<MetadataIssue> others;
    if (m_model.fields().contains(m_locale)) {
        for (const MetadataIssue& issue :
             MetadataTools::validateFields(name, subtitle, keywords).issues) {
            if (!blocking.contains(issue)) {
                others.append(issue);
            }
        }
    }
    // Blocking findings come first. The flag decides the row's colour and which wording it gets,
    // and it becomes the 'b' or 'o' in the row's key.
    QList<std::pair<MetadataIssue, bool>> shown;
    for (const MetadataIssue& issue : blocking) {
        shown.append({issue, true});
    }
    for (const MetadataIssue& issue : others) {
        shown.append({issue, false});
    }
    const bool editable = m_model.fromPlan();
    const QStringList passing = editable ? passingSubtitles(name, subtitle) : QStringList();

    // A row is made again only when what it holds changes (its finding's kind, its repair and
    // the subtitles to try); a keystroke that only changes its words, such as a count in a
    // too-long title, rewrites those words in place, and a finding that comes or goes leaves the
    // other rows as they are.
    const QString passingKey = passing.join(QLatin1Char('\x1f'));
    QStringList rowKeys;
    // Split once for every finding: a field of repeated words has a finding for each.
    const KeywordPieces pieces(keywords);
    for (const auto& [issue, isBlocking] : shown) {
        const bool repairable = ReviewTexts::repairTitle(issue).has_value() && pieces.repairs(issue);
        // A blocking finding that can be repaired ends in "br", another without a repair in "o-".
        // Colour and button are fixed when a row is made, so a change in either must give a
        // different key. Findings alike in all parts share a key and take matching rows in turn.
        rowKeys.append(MetadataIssue::rawValue(issue.kind) + QLatin1Char('\x1f') +
                       rawValue(issue.field) + QLatin1Char('\x1f') +
                       QLatin1Char(isBlocking ? 'b' : 'o') + QLatin1Char(repairable ? 'r' : '-'));
    }
    // Set before any row is built, since buildIssueRows() and makeIssueRow() read it, and set even
    // if no row changes, since a repair button looks up its finding here when pressed.
    m_shownIssues = shown;
    QStringList madeKeys;
    for (const IssueRow& row : m_issueRows) {
        madeKeys.append(row.key);
    }
    if (passingKey != m_passingKey || madeKeys != rowKeys) {
        // The suggested subtitles are built into the rows as buttons but are not part of a row's
        // own key, so a new list makes every old row stale, spares included.
        if (passingKey != m_passingKey) {
            dropIssueRows();
        }
        m_passingKey = passingKey;
        buildIssueRows(passing, rowKeys);
    }
    // Runs on every refresh: kept rows may carry old words, and new rows are made with empty ones.
    for (qsizetype i = 0; i < shown.size() && i < m_issueRows.size(); ++i) {
        const auto& [issue, isBlocking] = shown[i];
        IssueRow& row = m_issueRows[i];
        row.line->setText(isBlocking ? ReviewTexts::issueText(issue)
                                     : ReviewTexts::liveIssueText(issue));
        if (row.repair) {
            row.repair->setText(ReviewTexts::repairTitle(issue).value_or(QString()));
        }
        if (row.hint) {
            row.hint->setFullText(issue.field == MetadataField::name
                                      ? ReviewTexts::titleHint(issue)
                                      : ReviewTexts::subtitleHint(issue));
        }
    }
    m_issues->setVisible(!shown.isEmpty());
}

// Gives the Plan's subtitle ideas that raise no finding together with the current title. The
// result is kept until the title, the subtitle or the ideas change, so an edit to the keywords
// does not validate every idea again.
QStringList ReviewLocaleCard::passingSubtitles(const QString& name, const QString& subtitle) {
    const QStringList ideas = m_model.subtitleIdeas(m_locale);
    QStringList inputs{name, subtitle};
    inputs.append(ideas);
    // The inputs always hold at least the title and subtitle, even if empty, so they differ from
    // the initial empty list and the first call does the work.
    if (m_passingInputs != inputs) {
        m_passing.clear();
        for (const QString& idea : ideas) {
            // The subtitle already in use is not offered again. Keywords are left out of the
            // check.
            if (idea != subtitle &&
                MetadataTools::validateFields(name, idea, std::nullopt).issues.isEmpty()) {
                m_passing.append(idea);
            }
        }
        m_passingInputs = std::move(inputs);
    }
    return m_passing;
}

// Discards both shown and spare rows. They are hidden at once but deleted later, because a press
// on a suggestion may lead here while that very button is still handling its click.
void ReviewLocaleCard::dropIssueRows() {
    for (QList<IssueRow>* rows : {&m_issueRows, &m_spareIssueRows}) {
        for (const IssueRow& row : std::as_const(*rows)) {
            row.box->hide();
            row.box->deleteLater();
        }
        rows->clear();
    }
}

// For example, with rows A and B shown and only B still found, B moves to position 0 and A is
// hidden as a spare. If A returns, its spare is moved back to the front and nothing is made anew.
void ReviewLocaleCard::buildIssueRows(const QStringList& passing, const QStringList& rowKeys) {
    logRefresh(*this, m_locale + QStringLiteral(" issues"));
    // Each finding takes the first row left that was made for its kind, a shown one before a
    // spare; the rows no finding takes are hidden and kept, up to a few.
    QList<IssueRow> made = std::move(m_issueRows);
    made.append(std::move(m_spareIssueRows));
    // Cleared explicitly because a moved-from list should not be relied on to be empty, and both
    // lists are appended to below.
    m_issueRows.clear();
    m_spareIssueRows.clear();
    auto* column = static_cast<QVBoxLayout*>(m_issues->layout());
    for (qsizetype index = 0; index < m_shownIssues.size(); ++index) {
        const auto reused = std::find_if(made.begin(), made.end(), [&](const IssueRow& row) {
            return row.key == rowKeys.value(index);
        });
        if (reused != made.end()) {
            m_issueRows.append(*reused);
            made.erase(reused);
        } else {
            m_issueRows.append(makeIssueRow(index, passing, rowKeys.value(index)));
        }
        QWidget* box = m_issueRows.last().box;
        // A new box is not in the layout yet, so indexOf() gives -1 and it is inserted here too.
        // Placing shown rows at 0, 1, 2 and so on pushes the hidden spares behind them.
        if (column->indexOf(box) != index) {
            column->removeWidget(box);
            column->insertWidget(int(index), box);
        }
        // Shown with the key that made it, not at the loop's next turn.
        box->show();
    }
    for (const IssueRow& row : std::as_const(made)) {
        row.box->hide();
        // Rows that were shown until now come before older spares in this list, so they are kept
        // first. With seven left over, four stay and three are deleted.
        if (m_spareIssueRows.size() < spareIssueRowsMost) {
            m_spareIssueRows.append(row);
        } else {
            row.box->deleteLater();
        }
    }
}

// Makes the widgets for the finding at index, which must be a valid place in m_shownIssues. The
// box is not yet in the layout and its line, repair and hint have no words; buildIssueRows()
// places it and refreshIssues() writes the words.
ReviewLocaleCard::IssueRow ReviewLocaleCard::makeIssueRow(qsizetype index,
                                                          const QStringList& passing,
                                                          const QString& key) {
    const bool editable = m_model.fromPlan();
    // This reference is good only while the row is being built, as the next refresh replaces the
    // list. The click handler below therefore must not capture it.
    const MetadataIssue& issue = m_shownIssues[index].first;
    const bool isBlocking = m_shownIssues[index].second;
    IssueRow row;
    auto* box = new QWidget(m_issues);
    row.box = box;
    row.key = key;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    // The findings quote what the user typed, which may be one long word: it breaks and
    // ends in an ellipsis rather than widen the sheet.
    row.line = new StatusLine(QString(), isBlocking ? Hue::danger : Hue::warning, box);
    row.line->setMaxLines(issueLines);
    line->addWidget(row.line, 1);
    // This test has to agree with the one behind the 'r' in the key; otherwise a reused row could
    // show a repair button its finding has no use for, or lack one it needs.
    if (ReviewTexts::repairTitle(issue) &&
        MetadataTools::fixedKeywords(m_model.fieldText(m_locale, MetadataField::keywords),
                                     issue)) {
        row.repair = new PillButton(QString(), PillButton::Kind::secondary, box);
        row.repair->setCompact(true);
        row.repair->setEnabled(editable);
        // The repair is worked out when pressed, from the finding the row shows then and the
    // field as it is then; rows are kept across edits, so the row looks its place up.
    connect(row.repair, &QAbstractButton::clicked, this, [this, box] {
            // The row is found by its box, since its position can change while it is kept. The
            // place found is also the finding's index in m_shownIssues. A row that has become a
            // spare is not found, and the press does nothing.
            const auto place = std::find_if(
                m_issueRows.cbegin(), m_issueRows.cend(),
                [box](const IssueRow& shown) { return shown.box == box; });
            const qsizetype at = place - m_issueRows.cbegin();
            if (place == m_issueRows.cend() || at >= m_shownIssues.size()) {
                return;
            }
            if (const std::optional<QString> fixed = MetadataTools::fixedKeywords(
                    m_model.fieldText(m_locale, MetadataField::keywords),
                    m_shownIssues[at].first)) {
                applyKeywords(*fixed);
            }
        });
        line->addSpacing(8);
        line->addWidget(row.repair, 0, Qt::AlignTop);
    }
    column->addLayout(line);

    // A subtitle finding gets buttons for the passing subtitles if there are any and the review
    // can be edited. Other title and subtitle findings get a written hint, and keyword findings
    // get neither.
    QWidget* hint = nullptr;
    if (issue.field == MetadataField::subtitle && !passing.isEmpty() && editable) {
        auto* tries = new QWidget(box);
        auto* tryRow = new QHBoxLayout(tries);
        tryRow->setContentsMargins(0, 0, 0, 0);
        tryRow->setSpacing(6);
        tryRow->addWidget(new KitLabel(QStringLiteral("Try"), TextStyle::footnote,
                                       Palette::textTertiary(), tries),
                          0, Qt::AlignTop);
        auto* buttons = new QWidget(tries);
        auto* flow = new FlowLayout(6, 6, buttons);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& idea : passing) {
            auto* button = new PillButton(idea, PillButton::Kind::secondary, buttons);
            button->setCompact(true);
            button->setToolTip(QStringLiteral(
                "Use this subtitle from the Plan; it passes every rule with the title"));
            // The idea is captured by value because the button outlives the list passed in.
            connect(button, &QAbstractButton::clicked, this,
                    [this, idea] { applySubtitle(idea); });
            flow->addWidget(button);
        }
        tryRow->addWidget(buttons, 1);
        hint = tries;
    } else if (issue.field == MetadataField::name || issue.field == MetadataField::subtitle) {
        row.hint = new LineLimitedLabel(QString(), issueLines, TextStyle::footnote,
                                        Palette::textTertiary(), box);
        hint = row.hint;
    }
    if (hint) {
        auto* indent = new QHBoxLayout();
        indent->setContentsMargins(22, 0, 0, 0);
        indent->addWidget(hint, 1);
        column->addLayout(indent);
    }
    return row;
}

// Takes the same way as typing: the model gets the text, and the editor picks it up at the next
// refreshField() because its own text then differs.
void ReviewLocaleCard::applyKeywords(const QString& keywords) {
    m_model.setFieldText(m_locale, MetadataField::keywords, keywords);
}

// Once applied, the idea equals the current subtitle, so passingSubtitles() drops it from the
// suggestions and the finding rows are remade at the next refresh.
void ReviewLocaleCard::applySubtitle(const QString& subtitle) {
    m_model.setFieldText(m_locale, MetadataField::subtitle, subtitle);
}

} // namespace vantora
