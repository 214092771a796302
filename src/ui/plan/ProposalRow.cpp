/*
 * Builds one subtitle offer as a row, with the text, its count and its covered searches on the
 * left and two buttons on the right. The applied state is taken once in the constructor, where it
 * picks the margins, button style and tooltip, and paintEvent reads it again for the background. A
 * click on Apply changes nothing here: it goes out as applyClicked, and SubtitleCard turns it into
 * a request. Copy is handled within the row.
 */
#include "ui/plan/ProposalRow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/TextForms.h"
#include "ui/kit/Hue.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/PlanBits.h"
#include "ui/kit/ToastCenter.h"

namespace vantora {

ProposalRow::ProposalRow(const QString& text, const QString& covers, int limit, bool isApplied,
                         QWidget* parent)
    : QWidget(parent)
    , m_applied(isApplied)
    , m_apply(new PillButton(isApplied ? QStringLiteral("Applied") : QStringLiteral("Apply"),
                             isApplied ? PillButton::Kind::tinted : PillButton::Kind::secondary))
    , m_copy(new PillButton(QStringLiteral("Copy"), PillButton::Kind::secondary)) {
    auto* row = new QHBoxLayout(this);
    // An applied row is inset by 10 at the sides so its content stays clear of the rounded wash,
    // which fills the whole widget. Other rows have no wash and sit flush with the column.
    row->setContentsMargins(isApplied ? 10 : 0, 10, isApplied ? 10 : 0, 10);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    KitLabel* subtitle = PlanBits::label(text, 13, QFont::Medium, Palette::textPrimary());
    subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(subtitle);
    const qsizetype length = TextForms::graphemeCount(text);
    // A text exactly at the limit still counts as fitting: 30/30 stays neutral and 31/30 turns to
    // the danger colour.
    line->addWidget(PlanBits::label(QStringLiteral("%1/%2").arg(length).arg(limit), 11,
                                    QFont::Normal,
                                    length > limit ? hueColor(Hue::danger)
                                                   : hueSolid(Hue::neutral)),
                    0, Qt::AlignBaseline);
    line->addStretch(1);
    texts->addLayout(line);
    texts->addWidget(PlanBits::label(covers, 12, QFont::Normal, hueColor(Hue::neutral), true));
    row->addLayout(texts, 1);

    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setCompact(true);
    m_apply->setSymbol(PlanBits::drawable(isApplied ? QStringLiteral("checkmark")
                                                : QStringLiteral("arrow.down.left")));
    m_apply->setToolTip(isApplied
                            ? QStringLiteral("Take it back and keep your live subtitle")
                            : QStringLiteral("Use this subtitle: the keyword field is rebuilt "
                                             "around it, and Review and Publish writes both"));
    connect(m_apply, &QAbstractButton::clicked, this, &ProposalRow::applyClicked);
    row->addWidget(m_apply);

    m_copy->setCompact(true);
    const QString copySymbol = PlanBits::drawable(QStringLiteral("doc.on.doc"));
    m_copy->setSymbol(copySymbol, !copySymbol.isEmpty());
    m_copy->setToolTip(QStringLiteral("Copy this subtitle"));
    m_copy->setAccessibleName(QStringLiteral("Copy"));
    // The text is captured by value because the constructor's reference may be gone by the time of
    // a click.
    connect(m_copy, &QAbstractButton::clicked, this, [text] { copyToPasteboard(text); });
    row->addWidget(m_copy);
}

void ProposalRow::paintEvent(QPaintEvent*) {
    // Only the applied row has a background, so any other leaves what is behind it showing.
    if (!m_applied) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, hueWash(Hue::accent).resolve(palette()));
}

} // namespace vantora
