/*
 * Shows the kept searches as a single row of chips, with a "+N" label for those left out. The
 * constructor makes the chips and measures them once; each resize then has placeChips() ask
 * fittingCount() how many to show, and chips are hidden or shown again rather than rebuilt.
 * Copying takes the whole list, whatever the row shows.
 */
#include "ui/explore/KeptBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "ui/kit/Chip.h"
#include "ui/domain/ChipLooks.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

KeptBar::KeptBar(QStringList searches, const std::optional<QString>& followTitle, QWidget* parent)
    : QWidget(parent)
    , m_searches(std::move(searches))
    , m_more(new KitLabel(QString(), TextStyle::footnote, Palette::textTertiary()))
    , m_chipRow(new QHBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 14, 14);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new KitLabel(QStringLiteral("Kept"), TextStyle::subheadline, Palette::textPrimary()));
    header->addWidget(new KitLabel(QString::number(m_searches.size()), TextStyle::caption,
                                   Palette::textTertiary()));
    header->addWidget(new InfoButton(QStringLiteral("The searches you ticked in this exploration. "
                                                    "Copy them for your notes, or for the title, "
                                                    "subtitle and keyword field when your app is ready."),
                                     QStringLiteral("Kept")));
    header->addStretch(1);
    auto* copyButton = new PillButton(QStringLiteral("Copy"), PillButton::Kind::secondary);
    copyButton->setSymbol(QStringLiteral("doc.on.doc"));
    copyButton->setCompact(true);
    copyButton->setToolTip(QStringLiteral("Copy the kept searches, one per line"));
    connect(copyButton, &QAbstractButton::clicked, this, &KeptBar::copy);
    header->addWidget(copyButton);
    if (followTitle) {
        auto* follow = new PillButton(*followTitle, PillButton::Kind::prominent);
        follow->setSymbol(QStringLiteral("plus"));
        follow->setCompact(true);
        follow->setToolTip(QStringLiteral("Follow the kept searches on your app's Rankings, where "
                                          "their ranks are checked every day"));
        connect(follow, &QAbstractButton::clicked, this, &KeptBar::followRequested);
        header->addWidget(follow);
    }
    column->addLayout(header);

    m_chipRow->setSpacing(chipSpacing);
    // Fourteen is the largest count fittingCount() can return, so further chips would never be
    // seen.
    for (qsizetype index = 0; index < std::min<qsizetype>(m_searches.size(), 14); ++index) {
        auto* chip = new Chip(ChipLooks::word(m_searches[index], WordChipKind::of(WordChipKind::Role::search)));
        m_chipWidths << chip->sizeHint().width();
        m_chips << chip;
        m_chipRow->addWidget(chip);
    }
    m_chipRow->addWidget(m_more);
    m_chipRow->addStretch(1);
    column->addLayout(m_chipRow);
    // A provisional width until the first resize event brings the real one. m_shown starts at -1,
    // which no count equals, so this call sets up chips and label even for an empty list.
    placeChips(800);
}

// For 20 chips of 60 and a label of 30 in 800: fourteen take 14 * 60 + 13 * 6 + 6 + 30 = 954, too
// wide; ten take 600 + 54 + 36 = 690, so ten show. A list shorter than the candidate is tried
// whole, without room for the label.
qsizetype KeptBar::fittingCount(const QList<int>& chipWidths, int plusWidth, int available) {
    for (const qsizetype candidate : {14, 10, 7, 4}) {
        const qsizetype shown = std::min<qsizetype>(candidate, chipWidths.size());
        int width = 0;
        for (qsizetype index = 0; index < shown; ++index) {
            width += chipWidths[index] + (index > 0 ? chipSpacing : 0);
        }
        if (shown < chipWidths.size()) {
            width += chipSpacing + plusWidth;
        }
        if (width <= available) {
            return shown;
        }
    }
    // Four chips show even when they are too wide, so the row is empty only if the list is.
    return std::min<qsizetype>(4, chipWidths.size());
}

QString KeptBar::copyText(const QStringList& searches) {
    return searches.join(QLatin1Char('\n'));
}

QString KeptBar::moreText() const {
    return m_more->isHidden() ? QString() : m_more->text();
}

void KeptBar::copy() const {
    copyToPasteboard(copyText(m_searches));
}

void KeptBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 30 is the sum of the column's left and right margins, 16 and 14, and has to change with
    // them.
    placeChips(event->size().width() - 30);
}

void KeptBar::placeChips(int available) {
    // Widths beyond the first fourteen never matter: at most fourteen chips show.
    QList<int> widths = m_chipWidths;
    // The zeros are there for the list's length, which fittingCount() compares with the count
    // shown to decide whether the label needs room.
    for (qsizetype index = widths.size(); index < m_searches.size(); ++index) {
        widths << 0;
    }
    const qsizetype shown = fittingCount(widths, m_more->sizeHint().width(), available);
    // Hiding or showing chips makes the layout run again, so an unchanged count ends here.
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    for (qsizetype index = 0; index < m_chips.size(); ++index) {
        m_chips[index]->setHidden(index >= shown);
    }
    // With 20 kept and 10 shown the label reads "+10"; with none left over it is hidden.
    const qsizetype left = m_searches.size() - shown;
    m_more->setText(QStringLiteral("+") + QString::number(left));
    m_more->setHidden(left <= 0);
}

void KeptBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlass(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 18, isDarkPalette(palette()), false);
}

} // namespace vantora
