#pragma once

#include <vector>

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

class MotionPreference;

// The decorative glass disc of empty states: a glassy circle with a symbol (or the product
// mark) in the tint, and on request a faint beam of the tint turning around it once each time
// the orb comes on screen. The disc, its shadow, rim and symbol are drawn once into images, and
// so is the beam at each of its steps round the turn; a step only lays three images over each
// other, a few times a second (a faint glow needs no more), and only while on screen.
class GlassOrb : public QWidget {
    Q_OBJECT

public:
    GlassOrb(double size, QString symbol, DynamicColor tint, bool sweeps,
             const MotionPreference* motion = nullptr, QWidget* parent = nullptr);

    // The drop shadow's blur radius and downward offset for an orb of this size.
    static double shadowBlur(double size) { return 0.14 * size; }
    static double shadowOffset(double size) { return 0.08 * size; }
    static double symbolSize(double size) { return 0.42 * size; }

    // Whether the beam is on its turn; it stands still before and after.
    bool isTurning() const { return m_turn.isActive(); }
    // Milliseconds between steps of the beam: a full turn takes six seconds.
    static constexpr int turnMs = 6000;
    static constexpr int stepMs = 150;
    static constexpr int steps = turnMs / stepMs;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The orb's still layers: under the beam (shadow and disc) and over it (rim and symbol).
    struct Layers {
        QPixmap under;
        QPixmap over;
        qreal ratio = 0;
        QRgb tint = 0;
        bool dark = false;
    };
    void paintUnder(QPainter& painter, const QRectF& disc, bool dark) const;
    void paintOver(QPainter& painter, const QRectF& disc, bool dark, const QColor& tint) const;
    const Layers& layers(qreal ratio, bool dark, const QColor& tint);
    // The beam at one step of its turn, drawn on first use after the layers last changed.
    const QPixmap& beam(int step, const QColor& tint);
    QRectF disc() const;

    double m_size;
    QString m_symbol;
    DynamicColor m_tint;
    bool m_sweeps;
    const MotionPreference* m_motion;
    QTimer m_turn;
    QElapsedTimer m_clock;
    Layers m_layers;
    std::vector<QPixmap> m_beams;
};

} // namespace vantora
