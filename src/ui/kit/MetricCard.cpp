/*
 * Builds a column of caption, value row, note and accessory, then keeps pointers to the parts that
 * can change. The constructor picks the value's widgets by its kind, so setValue and setContent
 * only refill them and turn down content that would need other widgets. resizeEvent turns the
 * value row between side by side and stacked, and moves the waiting blocks, which lie outside the
 * layout. The accessible name is built from valueTexts, so m_content has to be updated before the
 * name is.
 */
#include "ui/kit/MetricCard.h"

#include <utility>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/CardFrame.h"
#include "ui/kit/LineLimitedLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/RollingFigure.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

// Value texts hold to one line and shrink to three quarters of their size before they are cut.
RollingFigure* valueFace(const QString& text, DynamicColor colour, int size) {
    auto* label = new RollingFigure(text, TextStyle::numeralLarge, std::move(colour), 0.75);
    label->setPixelFont(size, QFont::DemiBold);
    label->setKeptWhole(true);
    return label;
}

} // namespace

// The content is moved into m_content first, so the body reads the member and not the emptied
// parameter. The trailing view and the accessory become children of the card through the layouts,
// which then owns them.
MetricCard::MetricCard(Content content, QWidget* trailing, QWidget* accessory, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
    , m_valueRow(new QWidget) {
    const bool tile = m_content.style == Style::tile;
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    if (tile) {
        column->setContentsMargins(16, 16, 16, 16);
    } else {
        // The padding of 20 and 18 is counted from the painted surface, not from the widget's
        // edge: paintEvent takes the same shadow margins off before it draws the card.
        const QMargins shadow = CardFrame::shadowMargins();
        column->setContentsMargins(shadow.left() + 20, shadow.top() + 18, shadow.right() + 20,
                                   shadow.bottom() + 18);
    }
    auto* label = new KitLabel(m_content.label, TextStyle::subheadline, Palette::textSecondary());
    label->setPixelFont(tile ? 12 : 13, QFont::DemiBold);
    // A caption wraps rather than hold a row of cards wider than a narrow window.
    label->setWordWrap(true);
    column->addWidget(label);

    const int size = tile ? 26 : 30;
    auto* valueView = new QWidget;
    auto* values = new QHBoxLayout(valueView);
    values->setContentsMargins(0, 0, 0, 0);
    switch (m_content.value.kind) {
    case MetricValue::Kind::plain:
        m_figure = valueFace(m_content.value.text, Palette::textPrimary(), size);
        values->addWidget(m_figure);
        break;
    case MetricValue::Kind::ofTotal: {
        values->setSpacing(6);
        m_figure = valueFace(m_content.value.text, Palette::textPrimary(), size);
        values->addWidget(m_figure, 0, Qt::AlignBaseline);
        m_other = new KitLabel(QStringLiteral("of ") + m_content.value.other, TextStyle::headline,
                               Palette::textSecondary());
        m_other->setPixelFont(17, QFont::Medium);
        values->addWidget(m_other, 0, Qt::AlignBaseline);
        break;
    }
    case MetricValue::Kind::change: {
        values->setSpacing(8);
        // The old value is a RollingFigure too, though m_other is declared as a KitLabel; setValue
        // casts it back for this kind.
        m_other = valueFace(m_content.value.other,
                            changeFromColour(m_content.value.other, tile), size);
        values->addWidget(m_other, 0, Qt::AlignBaseline);
        auto* arrow = valueFace(QStringLiteral("→"), Palette::textTertiary(), 0);
        // Replaces the size 0 passed above. The arrow is a little smaller than the figures: 30
        // gives 22 and 26 gives 19.
        arrow->setPixelFont(int(std::lround(size * 0.73)), QFont::DemiBold);
        values->addWidget(arrow, 0, Qt::AlignBaseline);
        m_figure = valueFace(m_content.value.text, changeToColour(tile), size);
        values->addWidget(m_figure, 0, Qt::AlignBaseline);
        break;
    }
    case MetricValue::Kind::empty:
        // Neither m_figure nor m_other is set here, so code that uses them has to look at the kind
        // first.
        values->addWidget(valueFace(QStringLiteral("–"), Palette::textTertiary(), size));
        break;
    }
    // A plain QBoxLayout, since resizeEvent changes its direction; resizeEvent and valueRowStacked
    // cast the row's layout to this type.
    auto* arrangement = new QBoxLayout(QBoxLayout::LeftToRight, m_valueRow);
    arrangement->setContentsMargins(0, 0, 0, 0);
    arrangement->setSpacing(10);
    arrangement->addWidget(valueView, 0, Qt::AlignVCenter);
    if (trailing) {
        arrangement->addWidget(trailing, 0, Qt::AlignVCenter);
        m_trailing = trailing;
    }
    arrangement->addStretch(1);
    m_valueView = valueView;
    // The row gives up its width freely: when it cannot hold both views they stack instead.
    m_valueRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // ...but never below what the value needs at its smallest: a value is not cut.
    m_valueRow->setMinimumWidth(valueView->minimumSizeHint().width());
    column->addWidget(m_valueRow);

    // A note symbol given without a note is not shown, so m_noteSymbol is set only where m_note
    // is.
    if (m_content.note) {
        auto* noteRow = new QHBoxLayout;
        noteRow->setSpacing(6);
        if (m_content.noteSymbol) {
            m_noteSymbol = new SymbolGlyph(*m_content.noteSymbol, 11, Palette::textTertiary());
            noteRow->addWidget(m_noteSymbol);
        }
        // A note with a symbol is set stronger, in the primary colour and medium weight.
        const bool strong = m_content.noteSymbol.has_value();
        auto* note = new LineLimitedLabel(*m_content.note, 2, TextStyle::caption,
                                          strong ? Palette::textPrimary() : Palette::textSecondary());
        note->setObjectName(QStringLiteral("metricNote"));
        note->setPixelFont(12, strong ? QFont::Medium : QFont::Normal);
        noteRow->addWidget(note, 1);
        m_note = note;
        column->addLayout(noteRow);
    }
    if (accessory) {
        column->addWidget(accessory);
    }
    column->addStretch(1);
    setToolTip(PlainText::toolTip(m_content.help.value_or(QString())));
    setAccessibleName(m_content.label + QStringLiteral(", ") + valueTexts().join(u' '));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool MetricCard::setValue(const MetricValue& value, bool reduceMotion) {
    // Another kind would need widgets the constructor did not make. This also keeps the pointers
    // used below valid, as the kind never changes after construction.
    if (value.kind != m_content.value.kind) {
        return false;
    }
    // An equal value counts as shown, but nothing rolls again.
    if (value == m_content.value) {
        return true;
    }
    m_content.value = value;
    switch (value.kind) {
    case MetricValue::Kind::plain:
        m_figure->roll(value.text, reduceMotion);
        break;
    case MetricValue::Kind::ofTotal:
        m_figure->roll(value.text, reduceMotion);
        m_other->setText(QStringLiteral("of ") + value.other);
        break;
    case MetricValue::Kind::change: {
        // Only the new value rolls; the old one is simply shown in its place.
        auto* from = static_cast<RollingFigure*>(m_other);
        from->setFullText(value.other);
        from->setColour(changeFromColour(value.other, m_content.style == Style::tile));
        m_figure->roll(value.text, reduceMotion);
        break;
    }
    case MetricValue::Kind::empty:
        break;
    }
    // The new text may need more or less room at its smallest, so the floor set in the constructor
    // is worked out again.
    m_valueRow->setMinimumWidth(m_valueView->minimumSizeHint().width());
    setAccessibleName(m_content.label + QStringLiteral(", ") + valueTexts().join(u' '));
    return true;
}

bool MetricCard::setContent(const Content& content, bool reduceMotion) {
    // Every ground for refusal is tested before anything is written, so false leaves the card as
    // it was. The kind is among them, which means the setValue call at the end cannot refuse after
    // the note and help have been replaced.
    if (content.label != m_content.label || content.style != m_content.style ||
        content.value.kind != m_content.value.kind ||
        content.note.has_value() != m_content.note.has_value() ||
        content.noteSymbol != m_content.noteSymbol) {
        return false;
    }
    if (content.note && m_note != nullptr) {
        m_note->setFullText(*content.note);
    }
    m_content.note = content.note;
    m_content.help = content.help;
    setToolTip(PlainText::toolTip(m_content.help.value_or(QString())));
    return setValue(content.value, reduceMotion);
}

// Does nothing on a card without a note, as both pointers are then null.
void MetricCard::setNoteTint(const DynamicColor& tint) {
    if (m_noteSymbol) {
        m_noteSymbol->setColour(tint);
    }
    if (m_note) {
        m_note->setColour(tint);
    }
}

std::optional<DynamicColor> MetricCard::noteColour() const {
    return m_note ? std::optional(m_note->colour()) : std::nullopt;
}

void MetricCard::showWaiting(const MotionPreference* motion) {
    // A second call keeps the first blocks, whatever motion preference it brings.
    if (m_valueSkeleton != nullptr) {
        return;
    }
    QList<QWidget*> standing{m_valueRow};
    if (m_note != nullptr) {
        standing.append(m_note);
    }
    if (m_noteSymbol != nullptr) {
        standing.append(m_noteSymbol);
    }
    for (QWidget* part : standing) {
        QSizePolicy policy = part->sizePolicy();
        // A hidden widget normally gives up its place in the layout. Keeping its size holds the
        // card's height steady and leaves a geometry for placeSkeletons to read.
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
        part->hide();
    }
    m_valueSkeleton = new SkeletonBlock(std::nullopt, 24, 6, motion, this);
    if (m_note != nullptr) {
        m_noteSkeleton = new SkeletonBlock(std::nullopt, 10, 5, motion, this);
    }
    // Only the caption is left in the name, so that a screen reader does not announce a figure
    // that is still being counted.
    setAccessibleName(m_content.label);
    placeSkeletons();
}

void MetricCard::placeSkeletons() {
    if (m_valueSkeleton == nullptr) {
        return;
    }
    // The blocks lie over the places of what they stand for, a part of its width.
    const QRect value = m_valueRow->geometry();
    // Centred on the row, 24 pixels tall and at most 96 wide: a row of 200 gets a block of 96, a
    // row of 60 one of 60. The row and the blocks are both children of the card, so the
    // coordinates need no mapping.
    m_valueSkeleton->setGeometry(value.x(), value.center().y() - 12, std::min(value.width(), 96),
                                 24);
    if (m_noteSkeleton != nullptr) {
        const QRect note = m_note->geometry();
        m_noteSkeleton->setGeometry(note.x(), note.y() + 2, std::min(note.width(), 150), 10);
    }
}

bool MetricCard::valueRowStacked() const {
    return static_cast<QBoxLayout*>(m_valueRow->layout())->direction() == QBoxLayout::TopToBottom;
}

void MetricCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_valueSkeleton != nullptr) {
        // The layout has placed the card's parts by now; the blocks follow them.
        layout()->activate();
        placeSkeletons();
    }
    if (!m_trailing) {
        return;
    }
    // Side by side while both fit, otherwise the trailing view goes under the value.
    const int needed = m_valueView->sizeHint().width() + 10 + m_trailing->sizeHint().width();
    const bool stack = needed > layout()->contentsRect().width();
    auto* arrangement = static_cast<QBoxLayout*>(m_valueRow->layout());
    const auto wanted = stack ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (arrangement->direction() != wanted) {
        arrangement->setDirection(wanted);
        arrangement->setSpacing(stack ? 4 : 10);
        for (int i = 0; i < arrangement->count(); ++i) {
            // The stretch at the end is an item without a widget and is passed over.
            if (QWidget* widget = arrangement->itemAt(i)->widget()) {
                arrangement->setAlignment(widget, stack ? Qt::AlignLeft : Qt::AlignVCenter);
            }
        }
    }
}

// The order is that of reading, so a change gives its old value first. Joined with spaces after
// the caption, 12 of a total of 30 is announced as "12 of 30".
QStringList MetricCard::valueTexts() const {
    const MetricValue& value = m_content.value;
    switch (value.kind) {
    case MetricValue::Kind::plain:
        return {value.text};
    case MetricValue::Kind::ofTotal:
        return {value.text, QStringLiteral("of ") + value.other};
    case MetricValue::Kind::change:
        return {value.other, QStringLiteral("→"), value.text};
    case MetricValue::Kind::empty:
        break;
    }
    return {QStringLiteral("–")};
}

void MetricCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isDarkPalette(palette());
    if (m_content.style == Style::tile) {
        fillRounded(painter, rect(), 10, Palette::well().resolve(dark));
        strokeRoundedInside(painter, rect(), 10, Palette::separator().resolve(dark), 0.5);
        return;
    }
    // The card is drawn inside the shadow margins, which leaves them free for its shadow; a tile
    // fills the whole widget.
    paintCard(painter, QRectF(rect()).marginsRemoved(QMarginsF(CardFrame::shadowMargins())), 14,
              dark, false);
}

MetricCardRow::MetricCardRow(QList<QWidget*> cards, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Raised cards carry their shadow room inside, so their visible gap is 16 less that room;
    // flat tiles have none.
    const auto* first = cards.isEmpty() ? nullptr : qobject_cast<MetricCard*>(cards.first());
    const bool raised = first && first->content().style == MetricCard::Style::card;
    const QMargins shadow = CardFrame::shadowMargins();
    // With shadow margins of 6 on each side the spacing is 4, and 6 + 4 + 6 shows as 16. Margins
    // that add up to more than 16 give a spacing of 0, not a negative one.
    row->setSpacing(raised ? std::max(0, 16 - shadow.left() - shadow.right()) : 16);
    for (QWidget* card : cards) {
        row->addWidget(card, 1);
    }
}

} // namespace vantora
