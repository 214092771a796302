#include "ui/publish/WordChipLine.h"

#include <algorithm>

#include <QHBoxLayout>

#include "ui/domain/ChipLooks.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"

namespace vantora {

namespace {

// The box the chips flow in, hinting at its narrowest width, its widest chip, rather than every
// chip on one line: the line takes its column's width whatever it hints, and a hint as wide as all
// the words had the sheet measure each of its wrapped lines again at a new width at every key.
class ChipBox : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return minimumSizeHint(); }
};

} // namespace

WordChipLine::WordChipLine(const QString& title, WordChipKind::Role role, QWidget* parent)
    : QWidget(parent)
    , m_role(role) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new KitLabel(title, TextStyle::footnote, Palette::textTertiary(), this);
    label->setFixedWidth(40);
    // Level with the words of the first line of chips, which sit inside 2 points of padding.
    label->setContentsMargins(0, 2, 0, 0);
    row->addWidget(label, 0, Qt::AlignTop);
    m_chipBox = new ChipBox(this);
    m_flow = new FlowLayout(6, 6, m_chipBox);
    m_flow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_chipBox, 1);
}

void WordChipLine::setWords(const QStringList& words) {
    const qsizetype kept = std::min(words.size(), m_chips.size());
    for (qsizetype i = 0; i < kept; ++i) {
        m_chips[i]->setLook(ChipLooks::word(words[i], WordChipKind::of(m_role)));
    }
    while (m_chips.size() > words.size()) {
        Chip* chip = m_chips.takeLast();
        // A chip takes no input, so it is never inside an event of its own here.
        m_flow->removeWidget(chip);
        delete chip;
    }
    for (qsizetype i = m_chips.size(); i < words.size(); ++i) {
        auto* chip = new Chip(ChipLooks::word(words[i], WordChipKind::of(m_role)), m_chipBox);
        m_flow->addWidget(chip);
        if (isVisible()) {
            chip->show();
        }
        m_chips.append(chip);
    }
}

QStringList WordChipLine::words() const {
    QStringList shown;
    for (const Chip* chip : m_chips) {
        shown.append(chip->look().text);
    }
    return shown;
}

} // namespace vantora
