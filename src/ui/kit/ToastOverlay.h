#pragma once

#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace vantora {

class ToastCenter;

// Draws a window's toast at the bottom centre over everything, letting clicks through. The toast
// comes in quickly and goes out with a short ease-out, fading and scaling from 0.96 about its
// centre; under reduced motion it only fades. Assistive technology hears the toast as one alert
// that reads its text, placed where the bubble is drawn.
class ToastOverlay : public QWidget {
    Q_OBJECT

public:
    ToastOverlay(ToastCenter* center, QWidget* window);

    // How far the toast is in (0 gone, 1 fully shown) and the scale it is drawn at.
    double presence() const;
    double scale() const;
    // The text drawn, kept while the toast goes out.
    const QString& shownText() const { return m_text; }
    QVariantAnimation* motion() const { return m_motion; }
    // Where the bubble sits in the overlay, at its full size.
    QRectF bubble() const;
    // The text of the toast that is up or coming in; empty while none is.
    QString spokenText() const { return m_showing ? m_text : QString(); }

    static constexpr double restingScale = 0.96;
    static constexpr int hideMs = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void react();

    ToastCenter* m_center;
    QVariantAnimation* m_motion;
    QString m_text;
    // The text last told to assistive technology, so a repeated show is not told twice.
    QString m_announced;
    bool m_showing = false;
    bool m_scales = true;
};

} // namespace vantora
