#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

class QGridLayout;

namespace vantora {

// One figure of a strip, already formatted by the caller.
struct Metric {
    QString label;
    QString value;
    std::optional<QString> note;
    std::optional<double> trend;
    std::optional<QString> help;
    // An extra view under the value (a small chart, a badge); the strip that shows the metric
    // takes it over.
    QPointer<QWidget> accessory;
};

// A handful of figures in one row with dividers, falling back to a grid of three and then two
// columns when the row does not fit.
class MetricStrip : public QWidget {
    Q_OBJECT

public:
    enum class Size { large, regular };
    enum class Arrangement { row, threeColumns, twoColumns };

    MetricStrip(QList<Metric> metrics, Size size = Size::regular, QWidget* parent = nullptr);

    // The first arrangement whose ideal width fits, else the last.
    static Arrangement arrangementFor(int available, int rowWidth, int threeWidth, int twoWidth);

    Arrangement arrangement() const { return m_arrangement; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int idealWidth(Arrangement arrangement) const;
    void arrange(Arrangement arrangement);

    QList<QWidget*> m_views;
    QList<QWidget*> m_dividers;
    Size m_size;
    Arrangement m_arrangement = Arrangement::row;
    QGridLayout* m_grid;
};

// Names the series of a chart with coloured dots.
class DotLegend : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString text;
        DynamicColor colour;
    };
    explicit DotLegend(QList<Item> items, QWidget* parent = nullptr);
};

} // namespace vantora
