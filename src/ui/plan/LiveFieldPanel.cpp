#include "ui/plan/LiveFieldPanel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/kit/ChipLook.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/StatusLine.h"
#include "platform/TextForms.h"
#include "ui/plan/LiveFieldMarkup.h"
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
        // The field as App Store Connect has it, each wasted piece marked.
        auto* text = new QWidget;
        auto* flow = new FlowLayout(0, 4, text);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(13);
        for (const LiveFieldMarkup::Piece& piece :
             LiveFieldMarkup::pieces(review.field, inputs.title, inputs.subtitle)) {
            KitLabel* label = PlanBits::label(piece.text, 13, QFont::Normal,
                                              piece.wasted ? hueColor(Hue::warning)
                                                           : Palette::textPrimary());
            label->setFont(mono);
            if (piece.wasted) {
                label->setContentsMargins(1, 0, 1, 0);
                label->setAutoFillBackground(true);
                QPalette wash = label->palette();
                wash.setColor(QPalette::Window, hueWash(Hue::warning).resolve(palette()));
                label->setPalette(wash);
            }
            flow->addWidget(label);
        }
        column->addWidget(text);
        const qint64 length = TextForms::graphemeCount(review.field);
        if (review.wastedChars > 0) {
            column->addWidget(PlanBits::statusRow(
                QStringLiteral("%1 of %2 characters add nothing Apple does not already index.")
                    .arg(review.wastedChars)
                    .arg(length),
                QStringLiteral("exclamationmark.triangle"), hueSolid(Hue::warning)));
            auto* grid = new QGridLayout;
            grid->setContentsMargins(22, 0, 0, 0);
            grid->setHorizontalSpacing(16);
            grid->setVerticalSpacing(8);
            const QList<std::pair<QString, QStringList>> rows{
                {QStringLiteral("Already in title or subtitle"), review.inTitle},
                {QStringLiteral("Repeated or plural"), review.repeated},
                {QStringLiteral("Filler"), review.filler},
            };
            for (const auto& [heading, words] : rows) {
                if (words.isEmpty()) {
                    continue;
                }
                const int row = grid->rowCount();
                grid->addWidget(PlanBits::label(heading, 12, QFont::Normal, hueColor(Hue::neutral)),
                                row, 0, Qt::AlignTop);
                auto* chips = new QWidget;
                auto* chipFlow = new FlowLayout(6, 6, chips);
                for (const QString& word : words) {
                    chipFlow->addWidget(new Chip(
                        ChipLook::word(word, WordChipKind::of(WordChipKind::Role::wasted))));
                }
                grid->addWidget(chips, row, 1);
            }
            if (review.spaceChars > 0) {
                const int row = grid->rowCount();
                grid->addWidget(PlanBits::label(QStringLiteral("Spaces after commas"), 12,
                                                QFont::Normal, hueColor(Hue::neutral)),
                                row, 0);
                grid->addWidget(PlanBits::label(QStringLiteral("%1 character").arg(review.spaceChars) +
                                                    (review.spaceChars == 1 ? QString()
                                                                            : QStringLiteral("s")),
                                                12, QFont::Normal, Palette::textPrimary()),
                                row, 1);
            }
            grid->setColumnStretch(1, 1);
            column->addLayout(grid);
        }
        if (100 - length >= 5) {
            column->addWidget(PlanBits::statusRow(PlanTexts::unusedCharacters(100 - length),
                                                  QStringLiteral("square.dashed"),
                                                  hueColor(Hue::neutral)));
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
