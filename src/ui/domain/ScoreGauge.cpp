/*
 * Describes and draws a score as a number beside a bar coloured by its band. The gauge functions
 * turn a score into a ScoreGaugeSpec, and the help, spoken text, size and painting are all derived
 * from that. A spec shows one of three states: a value, placeholder blocks while it is looked up,
 * or a dash. The static painting works without a widget, while the widget itself shows the lookup
 * with two child blocks, so its sizes and those of the painting must agree.
 */
#include "ui/domain/ScoreGauge.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/Palette.h"
#include "ui/kit/SkeletonBlock.h"
#include "ui/kit/SurfacePainting.h"
#include "ui/kit/TableShimmer.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/PlainText.h"

namespace vantora {
namespace {

constexpr double gaugeBarHeight = 6;
constexpr double numberWidth = 22;
constexpr double gap = 8;

// Scores are 0 to 100; anything past this cannot be one and would only write absurd digits.
constexpr double largestShownScore = 1e9;

// Turns NaN, infinities and absurd sizes into no value, so the gauge falls back to its blocks or
// dash. Values slightly outside 0 to 100 pass.
std::optional<double> plausible(std::optional<double> value) {
    if (value && std::isfinite(*value) && std::fabs(*value) <= largestShownScore) {
        return value;
    }
    return std::nullopt;
}

// below is an exclusive upper limit. The top band has no limit, and its 0 is not read.
struct Band {
    int below;
    const char* word;
    Hue hue;
};

// Bands must be listed with rising limits, since the first match wins. For popularity 24 is "Low",
// 25 is "Medium", and 50 matches no limit and takes the top band. Without a score the spec keeps
// its label, width and loading flag but no value or band.
ScoreGaugeSpec banded(std::optional<int> score, const char* label, bool loading, int width,
                      std::initializer_list<Band> bands, Band top) {
    ScoreGaugeSpec spec;
    spec.label = QString::fromLatin1(label);
    spec.loading = loading;
    spec.width = width;
    if (!score) {
        return spec;
    }
    spec.value = double(*score);
    Band chosen = top;
    for (const Band& band : bands) {
        if (*score < band.below) {
            chosen = band;
            break;
        }
    }
    spec.band = QString::fromLatin1(chosen.word);
    spec.hue = chosen.hue;
    return spec;
}

QFont numberFont(const QFont& base) {
    return pixelFont(base, 12, QFont::DemiBold);
}

} // namespace

ScoreGaugeSpec popularityGauge(std::optional<int> popularity, bool loading, int width) {
    return banded(popularity, "Popularity", loading, width,
                  {{25, "Low", Hue::neutral}, {50, "Medium", Hue::warning}},
                  {0, "High", Hue::success});
}

// Here a high score is the bad end, so the hues run from success to danger: 39 is easy, 40 to 74
// medium, 75 and up hard.
ScoreGaugeSpec difficultyGauge(const std::optional<Difficulty::Score>& score, bool loading,
                               int width) {
    return banded(score ? std::optional<int>(score->value) : std::nullopt, "Difficulty", loading,
                  width, {{40, "Easy", Hue::success}, {75, "Medium", Hue::warning}},
                  {0, "Hard", Hue::danger});
}

ScoreGaugeSpec chanceGauge(std::optional<int> chance, bool loading, int width) {
    return banded(chance, "Chance", loading, width,
                  {{30, "Unlikely", Hue::neutral}, {60, "Possible", Hue::warning}},
                  {0, "Likely", Hue::success});
}

QString scoreGaugeNumber(double value) {
    // Adding 0.0 turns a rounded -0 into 0; the number is written, never cast.
    return QString::number(std::round(value) + 0.0, 'f', 0);
}

// The fill is at least as wide as the bar is high, so its rounded ends keep their shape: in a bar
// of 80, a score of 50 fills 40, and 0 still shows a dot of 6.
double scoreGaugeFillWidth(double value, double width) {
    const double share = std::isfinite(value) ? std::clamp(value, 0.0, 100.0) / 100.0 : 0.0;
    return std::max(width * share, gaugeBarHeight);
}

QString scoreGaugeHelp(const ScoreGaugeSpec& spec) {
    const std::optional<double> value = plausible(spec.value);
    if (!value) {
        return {};
    }
    QString text = spec.label + u' ' + scoreGaugeNumber(*value) + QStringLiteral(" of 100");
    if (spec.band) {
        text += QStringLiteral(", ") + *spec.band;
    }
    return text;
}

QString scoreGaugeAccessibleText(const ScoreGaugeSpec& spec) {
    // A value wins over loading, so a score being looked up again is still read out.
    if (plausible(spec.value)) {
        return scoreGaugeHelp(spec);
    }
    if (spec.loading) {
        return spec.label + QStringLiteral(", looking it up");
    }
    return QStringLiteral("–");
}

ScoreGauge::ScoreGauge(ScoreGaugeSpec spec, QWidget* parent)
    : QWidget(parent)
    , m_numberBlock(new SkeletonBlock(16, 8, 3, nullptr, this))
    , m_barBlock(new SkeletonBlock(std::max(0, spec.width), gaugeBarHeight, 3, nullptr, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because it places the two blocks made above, whose width was read from spec
    // before it is moved away here.
    setSpec(std::move(spec));
}

void ScoreGauge::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The blocks are centred on the height, so they have to follow each resize.
    placeBlocks();
}

void ScoreGauge::placeBlocks() {
    const bool looking = !m_spec.value && m_spec.loading;
    m_numberBlock->setVisible(looking);
    m_barBlock->setVisible(looking);
    if (!looking) {
        return;
    }
    // Where the number's digits and the bar would stand.
    const int middle = height() / 2;
    // The block is 16 wide and ends where right-aligned digits end: it starts at 6 in a column of
    // 22, and the bar starts at 30.
    m_numberBlock->move(int(numberWidth) - 16, middle - 4);
    m_barBlock->setFixedWidth(std::max(0, m_spec.width));
    m_barBlock->move(int(numberWidth + gap), middle - int(gaugeBarHeight / 2));
}

void ScoreGauge::setSpec(ScoreGaugeSpec spec) {
    m_spec = std::move(spec);
    // Cleaned before anything else reads it, since the placing, the size hint and paintEvent()
    // test m_spec.value directly.
    m_spec.value = plausible(m_spec.value);
    setToolTip(PlainText::toolTip(scoreGaugeHelp(m_spec)));
    setAccessibleName(scoreGaugeAccessibleText(m_spec));
    if (m_barBlock != nullptr) {
        placeBlocks();
    }
    // The size hint depends on the spec, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ScoreGauge::sizeHint() const {
    const QFontMetrics metrics(numberFont(font()));
    if (!m_spec.value && !m_spec.loading) {
        // The dash needs no bar or number column, just its own width in the surrounding font.
        const QFontMetrics around(font());
        return {around.horizontalAdvance(QStringLiteral("–")) + 2, around.height()};
    }
    int number = int(numberWidth);
    if (m_spec.value) {
        // A number wider than 22 widens its column; paintAtPhase() makes the same choice, so the
        // bar still fits. A width of 80 normally gives 110 in all.
        number = std::max(number, metrics.horizontalAdvance(scoreGaugeNumber(*m_spec.value)));
    }
    return {number + int(gap) + std::max(0, m_spec.width), metrics.height()};
}

bool ScoreGauge::showsBlocks(const ScoreGaugeSpec& spec) {
    return !plausible(spec.value) && spec.loading;
}

void ScoreGauge::paint(QPainter& painter, const QRectF& rect, const ScoreGaugeSpec& spec,
                       const QPalette& palette, const QFont& font, TableShimmer* shimmer) {
    // The shimmer is asked for a phase just when blocks will be drawn; otherwise none is passed
    // on.
    const std::optional<double> phase = shimmer != nullptr && showsBlocks(spec)
                                            ? shimmer->phase(rect.toAlignedRect())
                                            : std::nullopt;
    paintAtPhase(painter, rect, spec, palette, font, phase);
}

void ScoreGauge::paintAtPhase(QPainter& painter, const QRectF& rect, const ScoreGaugeSpec& spec,
                              const QPalette& palette, const QFont& font,
                              std::optional<double> phase) {
    const bool dark = isDarkPalette(palette);
    const std::optional<double> value = plausible(spec.value);
    const QFont number = numberFont(font);
    // Both ways out restore the painter, so the caller's font and pen survive.
    painter.save();
    if (!value && !spec.loading) {
        // The dash stands in the text around it, in that text's font.
        painter.setFont(font);
        painter.setPen(Palette::textTertiary().resolve(dark));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("–"));
        painter.restore();
        return;
    }
    painter.setFont(number);
    const QFontMetrics metrics(number);
    const double numberColumn =
        value ? std::max(numberWidth, double(metrics.horizontalAdvance(scoreGaugeNumber(*value))))
              : numberWidth;
    const double middle = rect.center().y();
    const QRectF bar(rect.left() + numberColumn + gap, middle - gaugeBarHeight / 2,
                     std::max(0, spec.width), gaugeBarHeight);
    if (value) {
        painter.setPen(Palette::textPrimary().resolve(dark));
        painter.drawText(QRectF(rect.left(), rect.top(), numberColumn, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter, scoreGaugeNumber(*value));
        // The track goes first, as the fill is painted over its left part.
        fillRounded(painter, bar, gaugeBarHeight / 2, Palette::track().resolve(dark));
        QRectF fill = bar;
        fill.setWidth(scoreGaugeFillWidth(*value, bar.width()));
        fillRounded(painter, fill, gaugeBarHeight / 2, hueSolid(spec.hue).resolve(dark));
    } else {
        // Same sizes and offsets as in placeBlocks(), so painted and child blocks stand alike.
        SkeletonBlock::paint(painter, QRectF(rect.left() + numberColumn - 16, middle - 4, 16, 8), 3,
                             palette, phase);
        SkeletonBlock::paint(painter, bar, 3, palette, phase);
    }
    painter.restore();
}

// The bar width left beside a number column of normal width: 120 leaves 90 before the limits
// apply. least must not exceed widest, as std::clamp requires.
int ScoreGauge::barWidthWithin(int width, int least, int widest) {
    return std::clamp(width - int(numberWidth + gap), least, widest);
}

void ScoreGauge::paintEvent(QPaintEvent*) {
    // While the score is looked up its shimmering blocks stand in its place.
    if (!m_spec.value && m_spec.loading) {
        return;
    }
    QPainter painter(this);
    paint(painter, rect(), m_spec, palette(), font());
}

} // namespace vantora
