#include "ui/plan/LiveFieldPanel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StatusLine.h"
#include "ui/plan/PlanBits.h"
#include "ui/plan/PlanTexts.h"

namespace vantora {

namespace {

QWidget* liveFieldChips(const QString& heading, const QStringList& words, WordChipKind::Role role) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(PlanBits::label(heading, 12, QFont::DemiBold, hueColor(Hue::neutral)));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(6, 6, chips);
    if (words.isEmpty()) {
        flow->addWidget(PlanBits::label(QStringLiteral("nothing"), 12, QFont::Normal,
                                        Palette::textTertiary()));
    }
    for (const QString& word : words) {
        flow->addWidget(new Chip(ChipLook::word(word, WordChipKind::of(role))));
    }
    column->addWidget(chips);
    return block;
}

} // namespace

LiveFieldPanel::LiveFieldPanel(const Inputs& inputs, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const LiveFieldReview& review = inputs.review;

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(PlanBits::label(QStringLiteral("Live in App Store Connect"), 13,
                                      QFont::DemiBold, Palette::textPrimary()));
    QString source = QStringLiteral("Read from App Store Connect: the ") + inputs.locale +
                     QStringLiteral(" listing");
    if (!inputs.version.isEmpty()) {
        source += QStringLiteral(" of version ") + inputs.version;
    }
    source += u'.';
    if (inputs.isFallback) {
        source += QStringLiteral(" There is no localization of its own, so this storefront shows "
                                 "your ") +
                  inputs.locale + QStringLiteral(" listing.");
    }
    source += QStringLiteral(" Apple indexes the title, subtitle and this field together, so a "
                             "word repeated here adds nothing.");
    header->addWidget(new InfoButton(source, QStringLiteral("Live in App Store Connect")));
    header->addStretch(1);
    column->addLayout(header);

    if (review.field.isEmpty()) {
        column->addWidget(PlanBits::statusRow(
            QStringLiteral("Your keyword field is empty in App Store Connect."),
            QStringLiteral("square.dashed"), hueColor(Hue::neutral)));
    } else {
        KitLabel* field = PlanBits::label(review.field, 13, QFont::Normal, Palette::textPrimary(), true);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(13);
        field->setFont(mono);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(field);
        if (review.wastedChars > 0) {
            column->addWidget(PlanBits::statusRow(PlanTexts::unusedCharacters(review.wastedChars),
                                             QStringLiteral("exclamationmark.triangle"),
                                             hueSolid(Hue::warning)));
        }
    }

    if (review.toAdd.isEmpty() && review.toDrop.isEmpty()) {
        column->addWidget(PlanBits::statusRow(QStringLiteral("Your live field already matches the plan."),
                                         QStringLiteral("checkmark.circle"), hueSolid(Hue::success)));
    } else {
        column->addWidget(PlanBits::label(
            PlanTexts::pastingSummary(review.toAdd.size(), review.toDrop.size()), 15,
            QFont::DemiBold, Palette::textPrimary(), true));
        if (inputs.previewing) {
            column->addWidget(PlanBits::label(
                QStringLiteral("Compared with the field built around the new subtitle."), 12,
                QFont::Normal, hueColor(Hue::neutral)));
        }
        column->addWidget(liveFieldChips(QStringLiteral("Adds"), review.toAdd, WordChipKind::Role::add));
        column->addWidget(liveFieldChips(QStringLiteral("Drops"), review.toDrop, WordChipKind::Role::drop));
        column->addWidget(liveFieldChips(QStringLiteral("Keeps"), review.kept, WordChipKind::Role::keep));
    }
    for (const CoverageLoss& loss : inputs.losses) {
        column->addWidget(PlanBits::statusRow(PlanTexts::lossSentence(loss.search, loss.rank, loss.missing),
                                         QStringLiteral("exclamationmark.triangle"),
                                         hueSolid(Hue::warning)));
    }
}

} // namespace vantora
