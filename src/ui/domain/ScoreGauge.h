#pragma once

#include <optional>

#include <QWidget>

#include "scoring/Difficulty.h"
#include "ui/kit/Hue.h"

namespace vantora {

class SkeletonBlock;
class TableShimmer;

// What one 0-to-100 score gauge shows. A value that is not a finite, plausible score is no score.
struct ScoreGaugeSpec {
    std::optional<double> value;
    Hue hue = Hue::neutral;
    QString label;
    std::optional<QString> band;
    int width = 56;
    bool loading = false;
};

ScoreGaugeSpec popularityGauge(std::optional<int> popularity, bool loading, int width);
ScoreGaugeSpec difficultyGauge(const std::optional<Difficulty::Score>& score, bool loading,
                               int width);
ScoreGaugeSpec chanceGauge(std::optional<int> chance, bool loading, int width);

// The score rounded half away from zero, in plain digits.
QString scoreGaugeNumber(double value);
// Width of the coloured part of a bar: the clamped share of the track, at least a 6-pixel dot.
double scoreGaugeFillWidth(double value, double width);
// "Popularity 62 of 100, High"; empty without a score.
QString scoreGaugeHelp(const ScoreGaugeSpec& spec);
// The spoken label: the help text, "<label>, looking it up" while loading, "–" without a score.
QString scoreGaugeAccessibleText(const ScoreGaugeSpec& spec);

// A score as a small number and a short capsule bar in the score's colour; two placeholder
// blocks while it is looked up, a dash when there is none.
class ScoreGauge : public QWidget {
    Q_OBJECT

public:
    explicit ScoreGauge(ScoreGaugeSpec spec, QWidget* parent = nullptr);

    void setSpec(ScoreGaugeSpec spec);
    const ScoreGaugeSpec& spec() const { return m_spec; }
    // The shimmering blocks that stand for the number and the bar while the score is looked up.
    QList<SkeletonBlock*> placeholders() const { return {m_numberBlock, m_barBlock}; }
    QSize sizeHint() const override;

    // Paints a gauge into a rectangle; table delegates share it. A score being looked up is
    // two loading blocks, shining with the table's shimmer when one is given.
    static void paint(QPainter& painter, const QRectF& rect, const ScoreGaugeSpec& spec,
                      const QPalette& palette, const QFont& font, TableShimmer* shimmer = nullptr);
    // The same with the shine's phase given (none for still blocks), for a picture of it.
    static void paintAtPhase(QPainter& painter, const QRectF& rect, const ScoreGaugeSpec& spec,
                             const QPalette& palette, const QFont& font,
                             std::optional<double> phase);
    // Whether the gauge is the two loading blocks, which shine.
    static bool showsBlocks(const ScoreGaugeSpec& spec);
    // The widest bar a gauge `width` pixels wide has room for beside its number, kept between
    // `least` and `widest`.
    static int barWidthWithin(int width, int least, int widest);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBlocks();

    ScoreGaugeSpec m_spec;
    SkeletonBlock* m_numberBlock = nullptr;
    SkeletonBlock* m_barBlock = nullptr;
};

} // namespace vantora
