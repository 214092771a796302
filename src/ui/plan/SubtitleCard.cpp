/*
 * Shows the subtitle the plan counts on in the left column, with its source and a verdict, and
 * ready-made alternatives or single words in the right one. New data comes in through setInputs,
 * which updates the counter and calls rebuild only when something differs; rebuild refills the
 * left body and ends with buildRight. Both columns are made anew from m_inputs and share the same
 * pending and applied flags. Clicks on Apply, Undo and Add Subtitle only emit signals, so the card
 * shows their effect once new inputs arrive. Showing the other subtitles is the one choice it
 * keeps itself.
 */
#include "ui/plan/SubtitleCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "platform/TextForms.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/FieldWell.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StatusLine.h"
#include "ui/plan/CardHeader.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"
#include "ui/plan/ProposalRow.h"
#include "ui/plan/PlanColumns.h"
#include "ui/plan/SuggestionRow.h"
#include "ui/plan/TitleCard.h"

namespace vantora {

namespace {

// Decides whether a rebuild can be skipped. A field that rebuild or buildRight reads has to be
// compared here too, or a change in it alone would leave the old widgets on screen.
bool subtitleCardSameInputs(const SubtitleCard::Inputs& a, const SubtitleCard::Inputs& b) {
    return a.subtitle == b.subtitle && a.pending == b.pending && a.isConnected == b.isConnected &&
           a.applied == b.applied && sameSuggestions(a.suggestions, b.suggestions) &&
           a.diagnosis == b.diagnosis && a.proposals == b.proposals;
}

} // namespace

SubtitleCard::SubtitleCard(QWidget* parent)
    : CardFrame(20, parent)
    , m_counter(new CharacterCounter(0, 30))
    , m_body(new QVBoxLayout)
    , m_columns(makePlanColumns()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_columns);
    // The header and its counter sit outside m_body, so clearing the body on a rebuild leaves them
    // in place and the counter can roll from its last value.
    m_columns->column(0)->addWidget(
        new CardHeader(QStringLiteral("Subtitle"), std::nullopt, m_counter));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    m_columns->column(0)->addLayout(m_body);
    m_columns->column(1)->setSpacing(4);
    setAccessibleName(QStringLiteral("Subtitle"));
}

// The applied subtitle wins over the pending one, and that over the live one. With "A" live, "B"
// pending and "C" applied the result is "C". A pending or applied subtitle that is present but
// empty still wins, since presence is tested and not the text.
QString SubtitleCard::planSubtitle(const Inputs& inputs) {
    if (inputs.applied) {
        return *inputs.applied;
    }
    return inputs.pending ? inputs.pending->subtitle : inputs.subtitle;
}

// A pending subtitle is hidden only by a different applied one. With "B" pending, applying "C"
// gives false, while applying "B" itself still gives true, as that text is already in the version.
bool SubtitleCard::pendingShown(const Inputs& inputs) {
    return inputs.pending && (!inputs.applied || *inputs.applied == inputs.pending->subtitle);
}

// Excludes the pending case, so at most one of the two flags is true and the badge and status line
// cannot disagree.
bool SubtitleCard::appliedShown(const Inputs& inputs) {
    return inputs.applied && !pendingShown(inputs);
}

void SubtitleCard::setInputs(const Inputs& inputs) {
    const QString planned = planSubtitle(inputs);
    // The first count shows at once; later ones roll.
    const bool reduced = m_motion && m_motion->reduced();
    // The flag is forced on for the first count only, then set back to the user's preference after
    // the count is in. Without a motion preference object, motion counts as allowed.
    m_counter->setReduceMotion(!m_hasInputs || reduced);
    m_counter->setCount(TextForms::graphemeCount(planned));
    m_counter->setReduceMotion(reduced);
    // The m_hasInputs test matters for a first call whose inputs equal the default ones: without
    // it the body would never be built.
    if (m_hasInputs && subtitleCardSameInputs(inputs, m_inputs)) {
        return;
    }
    m_inputs = inputs;
    m_hasInputs = true;
    rebuild();
}

void SubtitleCard::rebuild() {
    clearLayout(m_body);
    const Inputs& in = m_inputs;
    const QString planned = planSubtitle(in);
    const bool pending = pendingShown(in);
    const bool applied = appliedShown(in);

    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    std::optional<FieldBadge> badge;
    // The order matches planSubtitle, so the badge names the source of the text in the well. A
    // true pending flag also guarantees that in.pending holds a value to read.
    if (pending) {
        badge = FieldBadge{FieldBadge::Kind::inVersion, in.pending->version};
    } else if (applied) {
        badge = FieldBadge{FieldBadge::Kind::applied, {}};
    } else if (in.isConnected) {
        badge = FieldBadge{FieldBadge::Kind::live, {}};
    } else {
        badge = FieldBadge{FieldBadge::Kind::typedByYou, {}};
    }
    auto* well = new FieldWell(planned.isEmpty() ? QStringLiteral("—") : planned, badge);
    if (planned.isEmpty()) {
        well->valueLabel()->setColour(hueSolid(Hue::neutral));
    }
    field->addWidget(well);
    // The live text gets its own line only when the plan differs from it, with a dash if the
    // listing has none. An applied subtitle equal to the live one adds no line.
    if (planned != in.subtitle) {
        auto* live = new QHBoxLayout;
        live->setContentsMargins(12, 0, 0, 0);
        live->setSpacing(6);
        live->addWidget(PlanBits::label(QStringLiteral("Live"), 11, QFont::Normal,
                                        hueSolid(Hue::neutral)));
        live->addWidget(PlanBits::label(in.subtitle.isEmpty() ? QStringLiteral("—") : in.subtitle,
                                        12, QFont::Normal, hueColor(Hue::neutral)));
        live->addStretch(1);
        field->addLayout(live);
    }
    m_body->addLayout(field);

    if (pending) {
        m_body->addWidget(PlanBits::statusRow(PlanTexts::writtenToVersion(in.pending->version),
                                         QStringLiteral("clock"), hueColor(Hue::neutral)));
    } else if (applied) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(PlanBits::statusRow(QStringLiteral("Applied in Vantora. Review and Publish "
                                                     "writes it with the keyword field below."),
                                      QStringLiteral("checkmark.circle.fill"),
                                      hueSolid(Hue::accent)));
        LinkButton* undo = new LinkButton(QStringLiteral("Undo"));
        // An absent value asks for the applied subtitle to be withdrawn; an empty string would be
        // a subtitle of its own.
        connect(undo, &QAbstractButton::clicked, this,
                [this] { emit applyRequested(std::nullopt); });
        row->addWidget(undo);
        row->addStretch(1);
        m_body->addLayout(row);
    }

    if (!planned.isEmpty()) {
        // The verdict is on the planned text, not the live one, and a single repeated word is
        // enough to turn it into a warning.
        const bool repeats = !in.diagnosis.repeatedWords.isEmpty();
        m_body->addWidget(PlanBits::statusRow(
            PlanTexts::subtitleVerdict(in.diagnosis, planned),
            repeats ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.circle"),
            hueSolid(repeats ? Hue::warning : Hue::success)));
    } else if (in.isConnected) {
        m_body->addWidget(PlanBits::statusRow(
            QStringLiteral("This listing has no subtitle in App Store Connect. After the title it "
                           "is the field Apple weighs most, so one of the proposals below is "
                           "worth adding."),
            QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning)));
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(PlanBits::statusRow(QStringLiteral("Add your subtitle so the plan can judge it."),
                                      QStringLiteral("info.circle"), hueSolid(Hue::accent)));
        LinkButton* add = new LinkButton(QStringLiteral("Add Subtitle…"));
        connect(add, &QAbstractButton::clicked, this, &SubtitleCard::editInfoRequested);
        row->addWidget(add);
        row->addStretch(1);
        m_body->addLayout(row);
    }
    // Comes last and takes the flags worked out above, so both columns describe the same state.
    buildRight(pending, applied);
}

// Fills the right column with one of three things: the pending notice, the words to add, or the
// list of proposals. The column is shown only when there is a proposal or a suggestion.
void SubtitleCard::buildRight(bool pending, bool applied) {
    QVBoxLayout* right = m_columns->column(1);
    clearLayout(right);
    const Inputs& in = m_inputs;
    m_columns->setColumnShown(1, !in.proposals.isEmpty() || !in.suggestions.isEmpty());
    // Once the user has asked for the other subtitles, m_showProposals skips this notice on later
    // rebuilds as well.
    if (pending && !m_showProposals) {
        right->addWidget(PlanBits::label(QStringLiteral("A new subtitle is on its way"), 13,
                                         QFont::DemiBold, Palette::textPrimary()));
        right->addWidget(PlanBits::label(PlanTexts::pendingNote(in.pending->version), 12,
                                         QFont::Normal, hueColor(Hue::neutral), true));
        if (!in.proposals.isEmpty()) {
            right->addSpacing(4);
            LinkButton* show = new LinkButton(QStringLiteral("Show Other Subtitles"));
            connect(show, &QAbstractButton::clicked, this, [this] {
                m_showProposals = true;
                rebuild();
            });
            right->addWidget(show, 0, Qt::AlignLeft);
        }
        return;
    }
    // Single words are offered only when there is no whole subtitle to propose.
    if (in.proposals.isEmpty()) {
        right->addWidget(PlanBits::statusRow(QStringLiteral("Add these words:"),
                                             QStringLiteral("plus.circle.fill"),
                                             hueSolid(Hue::accent), QFont::Medium));
        right->addSpacing(4);
        for (const PlanSuggestion& suggestion : in.suggestions) {
            right->addWidget(new SuggestionRow(suggestion.text, suggestion.fit, suggestion.why,
                                               QStringLiteral("plus.circle.fill"), 130));
        }
        return;
    }
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(PlanBits::label(
        PlanTexts::proposalsHeading(pending || applied, !in.diagnosis.repeatedWords.isEmpty()), 13,
        QFont::DemiBold, Palette::textPrimary()));
    header->addWidget(new InfoButton(QStringLiteral(
        "Each proposal fits in 30 characters, repeats no word from your title, and covers the "
        "strong searches listed under it. Apply one and the keyword field is rebuilt around it; "
        "Review and Publish then writes both to App Store Connect. Apple matches words in any "
        "order, so rewrite it in your own voice.")));
    header->addStretch(1);
    right->addLayout(header);
    right->addSpacing(4);
    // The applied row is found before any row is made, because the hairline rule below needs its
    // position in advance. It stays -1 when no proposal matches.
    qsizetype appliedIndex = -1;
    for (qsizetype index = 0; index < in.proposals.size(); ++index) {
        if (in.applied && *in.applied == in.proposals[index].text) {
            appliedIndex = index;
        }
    }
    for (qsizetype index = 0; index < in.proposals.size(); ++index) {
        const SubtitleAdvisor::Proposal& proposal = in.proposals[index];
        // No hairline touches the applied row, whose wash already sets it apart. With four
        // proposals and index 1 applied, only row 3 gets a line above it; with none applied, rows
        // 1 to 3 each do.
        if (index > 0 && index != appliedIndex && index != appliedIndex + 1) {
            right->addWidget(new Hairline);
        }
        const bool isApplied = index == appliedIndex;
        const QString text = proposal.text;
        auto* row = new ProposalRow(text, PlanTexts::coversLine(proposal.covers), 30, isApplied);
        // The text is copied into the handler, so a click does not depend on m_inputs still
        // holding this proposal. The same button applies the text or, on the applied row,
        // withdraws it.
        connect(row, &ProposalRow::applyClicked, this, [this, text, isApplied] {
            emit applyRequested(isApplied ? std::nullopt : std::optional(text));
        });
        right->addWidget(row);
    }
}

} // namespace vantora
