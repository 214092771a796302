/*
 * Shows an app's pending drafts as rows that compare live, planned and drafted texts. The
 * constructor ties rebuild() to the draft store and the app, and each change recreates the rows
 * instead of updating them. The Plan's fields are fetched on first use through planChange() and
 * then kept. Row buttons lead to edit(), discard() and review(): the first opens a sheet, the
 * second writes to the store and keeps a failure message for the next rebuild, the third hands a
 * request to the publish center.
 */
#include "ui/publish/AIDraftsSection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "model/ListingSnapshot.h"
#include "model/TrackedApp.h"
#include "publish/DraftStore.h"
#include "publish/PublishCenter.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/StatusLine.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"
#include "ui/kit/WellFrame.h"
#include "ui/publish/CommaWrappingText.h"
#include "ui/publish/DraftEditSheet.h"
#include "ui/publish/PublishLook.h"
#include "ui/domain/ReviewTexts.h"

namespace vantora {

namespace {

QString draftsNotSaved(const QString& reason) {
    return QStringLiteral("The drafts could not be saved: %1 The change is kept while Vantora is "
                          "open and saved with the next change.")
        .arg(reason);
}

// A missing value and an empty one both show as a dash, so that a cell is never blank.
QWidget* draftsValue(const std::optional<QString>& value, DynamicColor colour, QWidget* parent) {
    const QString text = value && !value->isEmpty() ? *value : QStringLiteral("\u2014");
    return new CommaWrappingText(text, TextStyle::caption, colour, parent);
}

} // namespace

// Wraps the ready value in a source, so that planChange() has one path whether the fields are
// known or must be worked out.
AIDraftsSection::AIDraftsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                 LocaleChange planChange, QWidget* parent)
    : AIDraftsSection(
          context, std::move(app), [planChange] { return planChange; }, parent) {}

AIDraftsSection::AIDraftsSection(ScreenContext context, std::shared_ptr<TrackedApp> app,
                                 PlanChangeSource workOutPlanChange, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_app(std::move(app))
    , m_workOutPlanChange(std::move(workOutPlanChange)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Both matter to the rows: the store supplies the drafts, the app its live texts and whether
    // publishing is possible.
    connect(&m_context.services.drafts(), &Observable::changed, this, &AIDraftsSection::rebuild);
    connect(m_app.get(), &Observable::changed, this, &AIDraftsSection::rebuild);
    rebuild();
}

void AIDraftsSection::setPlanChange(const LocaleChange& change) {
    // An unset optional differs from any value, so the first call stores the change and redraws.
    // From then on the source is not asked again.
    if (change != m_planChange) {
        m_planChange = change;
        rebuild();
    }
}

const LocaleChange& AIDraftsSection::planChange() {
    // The source runs at most once. A rebuild reuses the stored answer, which only setPlanChange()
    // replaces.
    if (!m_planChange) {
        m_planChange = m_workOutPlanChange();
    }
    return *m_planChange;
}

void AIDraftsSection::rebuild() {
    PublishLook::clearChildren(this);
    const QList<PlanDraft> drafts = m_context.services.drafts().pending(m_app->appId());
    // Added before the check for drafts, because discarding the last one can leave a failure to
    // report and no row to show.
    if (!m_saveFailure.isEmpty()) {
        layout()->addWidget(new StatusLine(m_saveFailure, Hue::warning, this));
    }
    setVisible(!drafts.isEmpty() || !m_saveFailure.isEmpty());
    if (drafts.isEmpty()) {
        return;
    }
    auto* rule = new Hairline(Qt::Horizontal, this);
    rule->setContentsMargins(0, 2, 0, 2);
    layout()->addWidget(rule);
    layout()->addWidget(new KitLabel(QStringLiteral("Drafts from your AI"), TextStyle::subheadline,
                                     Palette::textPrimary(), this));
    for (const PlanDraft& draft : drafts) {
        layout()->addWidget(draftRow(draft, this));
    }
}

QWidget* AIDraftsSection::draftRow(const PlanDraft& draft, QWidget* parent) {
    auto* row = new WellFrame(10, Palette::well(), Palette::separator(), parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    if (SymbolProvider::has(QStringLiteral("sparkles"))) {
        header->addWidget(new SymbolGlyph(QStringLiteral("sparkles"), 13, hueSolid(Hue::accent), row));
    }
    auto* origin = new KitLabel(PlanDraft::label(draft.origin), TextStyle::body,
                                Palette::textPrimary(), row);
    origin->setPixelFont(13, QFont::Medium);
    header->addWidget(origin);
    header->addWidget(
        new Chip(ChipLook::badge(draft.locale, Palette::textSecondary(), Palette::neutralWash()), row));
    const qsizetype issues = draft.validation.issues.size();
    if (issues > 0) {
        header->addWidget(new Chip(ChipLook::badge(ReviewTexts::issueCount(issues),
                                                   hueColor(Hue::danger), hueWash(Hue::danger)),
                                   row));
    }
    header->addStretch(1);
    header->addWidget(new KitLabel(ReviewTexts::relativeDate(draft.createdAt,
                                                            QDateTime::currentDateTimeUtc()),
                                   TextStyle::footnote, Palette::textTertiary(), row));
    column->addLayout(header);

    if (!draft.rationale.isEmpty()) {
        auto* why = new KitLabel(draft.rationale, TextStyle::caption, Palette::textSecondary(), row);
        why->setWordWrap(true);
        column->addWidget(why);
    }

    // The first snapshot in the draft's locale wins. With none, live stays null and the whole Live
    // column shows dashes.
    std::shared_ptr<ListingSnapshot> live;
    for (const std::shared_ptr<ListingSnapshot>& snapshot : m_app->latestSnapshots(true)) {
        if (snapshot->locale() == draft.locale) {
            live = snapshot;
            break;
        }
    }
    const QString storefront = m_app->storefront();
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    const QStringList headings{QStringLiteral("Live"), QStringLiteral("Plan"), QStringLiteral("Draft")};
    for (int i = 0; i < headings.size(); ++i) {
        grid->addWidget(new KitLabel(headings[i], TextStyle::footnote,
                                     i == 2 ? hueColor(Hue::accent) : Palette::textTertiary(), row),
                        0, i + 1);
    }
    // An optional without a value means something different per column: no live snapshot or
    // nothing planned gives a dash, while a field the draft does not touch reads "unchanged".
    struct DraftGridRow {
        QString label;
        std::optional<QString> live;
        std::optional<QString> plan;
        std::optional<QString> draft;
    };
    const std::optional<QString> liveName = live ? std::optional(live->name()) : std::nullopt;
    const std::optional<QString> liveSubtitle =
        live ? std::optional(live->subtitle()) : std::nullopt;
    const std::optional<QString> liveKeywords =
        live ? std::optional(live->keywords()) : std::nullopt;
    // The Plan column takes its title from the app: the live name in its storefront, or else the
    // display name. A Plan without a subtitle shows the live one, whereas its keywords are shown
    // as they are.
    const QList<DraftGridRow> rows{
        {QStringLiteral("Title"), liveName,
         m_app->liveName(storefront).value_or(m_app->displayName(storefront)), draft.name},
        {QStringLiteral("Subtitle"), liveSubtitle,
         planChange().subtitle ? planChange().subtitle : liveSubtitle, draft.subtitle},
        {QStringLiteral("Keywords"), liveKeywords, planChange().keywords, draft.keywords},
    };
    // Row 0 holds the headings and column 0 the field names, so field i sits in row i + 1 and its
    // values in columns 1 to 3.
    for (int i = 0; i < rows.size(); ++i) {
        const DraftGridRow& entry = rows[i];
        grid->addWidget(new KitLabel(entry.label, TextStyle::caption, Palette::textSecondary(), row),
                        i + 1, 0, Qt::AlignTop);
        grid->addWidget(draftsValue(entry.live, Palette::textSecondary(), row), i + 1, 1, Qt::AlignTop);
        grid->addWidget(draftsValue(entry.plan, Palette::textSecondary(), row), i + 1, 2, Qt::AlignTop);
        if (!entry.draft) {
            grid->addWidget(new KitLabel(QStringLiteral("unchanged"), TextStyle::caption,
                                         Palette::textTertiary(), row),
                            i + 1, 3, Qt::AlignTop);
        } else {
            auto* value = new CommaWrappingText(*entry.draft, TextStyle::caption,
                                                Palette::textPrimary(), row);
            // Medium weight marks a drafted value that differs from the live one, such as "a,b,c"
            // against "a,b". Without a live snapshot each drafted field counts as different. The
            // Plan plays no part in this.
            if (!entry.live || *entry.live != *entry.draft) {
                value->setFontWeight(QFont::Medium);
            }
            grid->addWidget(value, i + 1, 3, Qt::AlignTop);
        }
    }
    // The three value columns share the spare width equally; the field names keep to what they
    // need.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);

    for (const MetadataIssue& issue : draft.validation.issues) {
        auto* line = new StatusLine(ReviewTexts::issueText(issue), Hue::danger, row);
        line->setTextPixelSize(12);
        column->addWidget(line);
    }

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    auto* edit = new PillButton(QStringLiteral("Edit"), PillButton::Kind::secondary, row);
    auto* discard = new PillButton(QStringLiteral("Discard"), PillButton::Kind::secondary, row);
    auto* publish =
        new PillButton(QStringLiteral("Review and Publish"), PillButton::Kind::prominent, row);
    for (PillButton* button : {edit, discard, publish}) {
        button->setCompact(true);
    }
    // A single finding is enough to block publishing. The state is fixed when the row is built and
    // follows later changes because the app's and the store's signals rebuild the rows.
    publish->setEnabled(m_app->ascConnected() && issues == 0);
    // The handlers keep the id and ask the store at the click, so they act on the draft as it is
    // then; if it is gone, Edit and Review do nothing.
    const QUuid id = draft.id;
    connect(edit, &QAbstractButton::clicked, this, [this, id] {
        if (const std::optional<PlanDraft> found = m_context.services.drafts().draft(id)) {
            // The local button named edit hides the method of that name, so this-> is required;
            // the same goes for discard below.
            this->edit(*found);
        }
    });
    connect(discard, &QAbstractButton::clicked, this, [this, id] { this->discard(id); });
    connect(publish, &QAbstractButton::clicked, this, [this, id] {
        if (const std::optional<PlanDraft> found = m_context.services.drafts().draft(id)) {
            review(*found);
        }
    });
    actions->addWidget(edit);
    actions->addWidget(discard);
    actions->addStretch(1);
    actions->addWidget(publish);
    column->addLayout(actions);
    return row;
}

void AIDraftsSection::discard(const QUuid& id) {
    DraftStore& drafts = m_context.services.drafts();
    // If the store signals the change during this call, that rebuild still sees the old failure
    // text. Hence the second rebuild below when the text differs; a successful save clears an
    // earlier message the same way.
    const bool saved = drafts.setStatus(id, PlanDraft::Status::discarded);
    const QString failure =
        saved ? QString() : draftsNotSaved(drafts.saveError().value_or(QString()));
    if (failure != m_saveFailure) {
        m_saveFailure = failure;
        rebuild();
    }
}

void AIDraftsSection::review(const PlanDraft& draft) {
    ReviewRequest request;
    // A fresh id makes two reviews of the same draft two distinct requests.
    request.id = QUuid::createUuid();
    request.appId = m_app->appId();
    request.draftId = draft.id;
    request.source = PublishSource::app;
    request.locales = QStringList{draft.locale};
    m_context.services.publishCenter().setReviewRequest(request);
}

void AIDraftsSection::edit(const PlanDraft& draft) {
    // One edit sheet at a time. The pointer is a QPointer and the sheet is deleted on closing, so
    // it turns null by itself and the next click can open another.
    if (m_editSheet) {
        return;
    }
    // Parented to the window and not to this section, so that clearing the section's children in a
    // rebuild leaves an open sheet alone.
    auto* sheet = new DraftEditSheet(m_context.services.drafts(), draft, m_app, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_editSheet = sheet;
    sheet->open();
}

} // namespace vantora
