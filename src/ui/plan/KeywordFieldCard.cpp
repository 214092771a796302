/*
 * Shows a packed keyword field with its counter, copy button, legend and fill checkbox, and below
 * them a live-field panel, a prompt to connect, or nothing. The constructor builds the parts that
 * stay; setInputs pushes a new pack into them and rebuilds the legend and the live section only
 * when their inputs differ from the stored ones. The fill choice travels the other way: the
 * checkbox raises fillChosen, and the stored inputs change only when setInputs is called again.
 */
#include "ui/plan/KeywordFieldCard.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/MotionPreference.h"
#include "platform/TextForms.h"
#include "ui/kit/LayoutClearing.h"
#include "ui/kit/CharacterCounter.h"
#include "ui/kit/Hairline.h"
#include "ui/kit/Hue.h"
#include "ui/kit/InfoButton.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/WellFrame.h"
#include "ui/kit/CopyButton.h"
#include "ui/plan/FitOrStackLayout.h"
#include "ui/plan/KeywordFieldView.h"
#include "ui/kit/PlanBits.h"
#include "ui/plan/PlanTexts.h"

namespace vantora {

namespace {

// One legend item: a coloured dot and its text.
class KeywordFieldLegendDot : public QWidget {
public:
    explicit KeywordFieldLegendDot(DynamicColor colour)
        : m_colour(std::move(colour)) {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour.resolve(palette()));
        painter.drawEllipse(rect());
    }

private:
    DynamicColor m_colour;
};

// The trailing 8 comes on top of the layout's own spacing, so neighbouring items stand further
// apart than a dot and its text.
void keywordFieldLegendItem(QHBoxLayout* row, const QString& text, DynamicColor colour) {
    row->addWidget(new KeywordFieldLegendDot(colour));
    row->addSpacing(-2);
    row->addWidget(PlanBits::label(text, 12, QFont::Normal, hueColor(Hue::neutral)));
    row->addSpacing(8);
}

} // namespace

KeywordFieldCard::KeywordFieldCard(QWidget* parent)
    : CardFrame(20, parent)
    , m_counter(new CharacterCounter(0, limit))
    , m_copy(new CopyButton(QString(), QStringLiteral("Copy"), true, false,
                            QStringLiteral("Copy the keyword field for App Store Connect")))
    , m_infoSlot(new QHBoxLayout)
    , m_instruction(PlanBits::label(QString(), 13, QFont::Normal, hueColor(Hue::neutral)))
    , m_field(new KeywordFieldView(limit, QStringLiteral("Tick keywords in the Keywords tab to "
                                                         "build the field.")))
    , m_legend(new QHBoxLayout)
    , m_fill(new QCheckBox)
    , m_fillText(PlanBits::label(QStringLiteral("Fill the rest of the field with your current "
                                                "words and other relevant searches"),
                                 12, QFont::Normal, hueColor(Hue::neutral)))
    , m_live(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    KitLabel* title = PlanBits::heading(QStringLiteral("Keyword field"), 17, QFont::DemiBold);
    header->addWidget(title);
    m_infoSlot->setContentsMargins(0, 0, 0, 0);
    header->addLayout(m_infoSlot);
    header->addStretch(1);
    header->addSpacing(12);
    header->addWidget(m_counter);
    header->addWidget(m_copy);
    column->addLayout(header);

    column->addWidget(m_instruction);
    column->addWidget(m_field);

    // The legend and the fill switch share a row while it holds both, else stack.
    auto* controls = new QWidget;
    m_controls = new FitOrStackLayout(16, 12, 10, controls);
    auto* legend = new QWidget;
    legend->setLayout(m_legend);
    m_legend->setContentsMargins(0, 0, 0, 0);
    m_legend->setSpacing(6);
    m_controls->addWidget(legend);
    auto* fillHolder = new QWidget;
    auto* fillGroup = new QHBoxLayout(fillHolder);
    fillGroup->setContentsMargins(0, 0, 0, 0);
    fillGroup->setSpacing(8);
    m_field->setObjectName(QStringLiteral("field"));
    m_fill->setObjectName(QStringLiteral("fillSwitch"));
    m_fill->setAccessibleName(m_fillText->text());
    m_fill->setToolTip(m_fillText->text());
    // Reports only a choice that differs from the inputs shown. Before the first setInputs there
    // is nothing to compare with, so a toggle stays silent.
    connect(m_fill, &QCheckBox::toggled, this, [this](bool on) {
        if (m_hasInputs && on != m_inputs.fill) {
            emit fillChosen(on);
        }
    });
    m_fillText->installEventFilter(this);
    m_fillText->setCursor(Qt::PointingHandCursor);
    fillGroup->addWidget(m_fill);
    fillGroup->addWidget(m_fillText);
    m_controls->addWidget(fillHolder);
    column->addWidget(controls);

    m_live->setContentsMargins(0, 0, 0, 0);
    m_live->setSpacing(0);
    column->addLayout(m_live);
    setAccessibleName(QStringLiteral("Keyword field"));
}

// Makes the separate label act as the checkbox's caption. toggle() raises toggled, so a click here
// takes the same path to fillChosen as a click on the box. The release is consumed; other events
// go on to CardFrame.
bool KeywordFieldCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fillText && event->type() == QEvent::MouseButtonRelease) {
        m_fill->toggle();
        return true;
    }
    return CardFrame::eventFilter(watched, event);
}

// Brings the card to the given inputs. Order matters: the comparisons with m_inputs come before it
// is overwritten, and rebuildLive comes after, since it reads m_inputs. The counter, copy text and
// words are refreshed on each call, changed or not.
void KeywordFieldCard::setInputs(const Inputs& inputs) {
    const Packer::Result& pack = inputs.pack;
    const qsizetype characters = TextForms::graphemeCount(pack.field);
    // The first count shows at once; later ones roll.
    const bool reduced = m_motion && m_motion->reduced();
    m_counter->setReduceMotion(!m_hasInputs || reduced);
    m_counter->setCount(characters);
    m_counter->setReduceMotion(reduced);
    // Set before setWords, which reads it to choose how the words move and whether the field may
    // shake.
    m_field->setReduceMotion(reduced);
    m_copy->setCopiedText(pack.field);
    m_copy->setEnabled(!pack.field.isEmpty());
    PlanBits::setText(m_instruction,
                      inputs.previewing
                          ? QStringLiteral("Built around the new subtitle above.")
                          : QStringLiteral("Paste this into the Keywords field in App Store Connect."));
    // Relies on pack.words listing the ticked words first and the filled ones last: with 12 words
    // of which 4 are filled, the first 8 are passed on as ticked. The max below keeps a longer
    // filled list from giving a negative count.
    const qsizetype ticked = pack.words.size() - pack.filled.size();
    m_field->setWords(PackedWord::list(pack.words.first(std::max<qsizetype>(0, ticked)),
                                       pack.filled));
    {
        // m_inputs still holds the previous fill here, so without the blocker a changed state
        // would pass the handler's test and be reported as the user's choice.
        const QSignalBlocker quiet(m_fill);
        m_fill->setChecked(inputs.fill);
    }
    // The first call counts as a change in both respects, so the legend and the live section get
    // built even when the inputs equal the defaults.
    const bool packChanged = !m_hasInputs || pack != m_inputs.pack;
    const bool liveChanged = !m_hasInputs || inputs.live != m_inputs.live ||
                             inputs.isConnected != m_inputs.isConnected;
    m_inputs = inputs;
    m_hasInputs = true;
    if (packChanged) {
        rebuildLegend(pack);
    }
    if (liveChanged) {
        rebuildLive();
    }
}

// Replaces the info button and the legend items. Ticked and filled words get an item only when
// there are some, while the room item is always added, so the legend is never empty.
void KeywordFieldCard::rebuildLegend(const Packer::Result& pack) {
    clearLayout(m_infoSlot);
    m_info = new InfoButton(PlanTexts::keywordFieldInfo(pack), QStringLiteral("Keyword field"));
    m_infoSlot->addWidget(m_info);

    clearLayout(m_legend);
    auto* row = static_cast<QHBoxLayout*>(m_legend);
    const qsizetype characters = TextForms::graphemeCount(pack.field);
    // Both ends count: 90 and 100 are green, 89 takes the accent, and 101 takes the accent again
    // with the room dot in the danger hue.
    const bool green = characters >= 90 && characters <= 100;
    const qsizetype ticked = pack.words.size() - pack.filled.size();
    if (ticked > 0) {
        keywordFieldLegendItem(row, PlanTexts::tickedLegend(ticked),
                               hueSolid(green ? Hue::success : Hue::accent));
    }
    if (!pack.filled.isEmpty()) {
        keywordFieldLegendItem(row, PlanTexts::fillLegend(pack.filled.size()),
                               green ? Palette::successTint() : Palette::accentTint());
    }
    keywordFieldLegendItem(row, PlanTexts::roomLegend(characters),
                           characters > 100 ? hueSolid(Hue::danger) : Palette::track());
}

// Picks one of three states, live data first: a live field gives the panel whatever isConnected
// says, a connection without a live field leaves the section empty, and otherwise the prompt
// appears. Clearing comes first so that the early returns leave nothing of the previous state
// behind.
void KeywordFieldCard::rebuildLive() {
    clearLayout(m_live);
    if (m_inputs.live) {
        // The hairline keeps 6 pixels above and below it besides the card's own 14 between
        // its parts.
        m_live->addSpacing(6);
        m_live->addWidget(new Hairline);
        m_live->addSpacing(6 + 14);
        m_live->addWidget(new LiveFieldPanel(*m_inputs.live));
        return;
    }
    if (m_inputs.isConnected) {
        return;
    }
    auto* prompt = new WellFrame(10, Palette::well(), Palette::clear());
    auto* row = new QHBoxLayout(prompt);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(new SymbolGlyph(QStringLiteral("powerplug"), 13, hueColor(Hue::neutral)));
    row->addWidget(PlanBits::label(QStringLiteral("Connect App Store Connect to compare this with "
                                                  "the field that is live now."),
                                   13, QFont::Normal, hueColor(Hue::neutral), true),
                   1);
    row->addSpacing(8);
    auto* open = new PillButton(QStringLiteral("Open Settings"), PillButton::Kind::secondary);
    open->setCompact(true);
    open->setSymbol(PlanBits::drawable(QStringLiteral("gearshape")));
    connect(open, &QAbstractButton::clicked, this, &KeywordFieldCard::openSettingsRequested);
    row->addWidget(open);
    m_live->addWidget(prompt);
}

} // namespace vantora
