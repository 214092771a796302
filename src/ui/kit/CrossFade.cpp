/*
 * Fades out a snapshot laid over a widget while the widget changes beneath it. run() grabs the
 * picture and starts the animation, each new value repaints the picture, and settle() removes it
 * at the end. The picture reads its opacity from the animation while painting, so the two share no
 * other state.
 */
#include "ui/kit/CrossFade.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include "ui/kit/Motion.h"

namespace vantora {

namespace {

// The picture of the widget as it was, drawn fainter as the change comes through.
class CrossFadePicture : public QWidget {
public:
    CrossFadePicture(QPixmap picture, const QVariantAnimation* progress, QWidget* parent)
        : QWidget(parent)
        , m_pixmap(std::move(picture))
        , m_progress(progress) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background of its own, the picture lets the changed widget show through as it
        // fades.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QVariant value = m_progress->currentValue();
        // Progress 0.25 draws the picture at opacity 0.75. Before the animation has a value the
        // picture is opaque, and the clamp covers easing that overshoots 1.
        const double shown = value.isValid() ? std::clamp(1.0 - value.toDouble(), 0.0, 1.0) : 1.0;
        QPainter painter(this);
        painter.setOpacity(shown);
        painter.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
    const QVariantAnimation* m_progress;
};

} // namespace

CrossFade::CrossFade(QWidget* target)
    : QObject(target)
    , m_target(target)
    , m_animation(new QVariantAnimation(this)) {
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] {
        if (m_picture) {
            m_picture->update();
        }
    });
    connect(m_animation, &QVariantAnimation::finished, this, &CrossFade::settle);
}

QWidget* CrossFade::picture() const {
    return m_picture;
}

void CrossFade::run(const MotionToken& token) {
    if (!m_target || !m_target->isVisible() || m_target->size().isEmpty()) {
        return;
    }
    // A picture still fading is part of what the user sees, so the new one includes it.
    const QPixmap now = m_target->grab();
    // Stopping an animation midway does not emit finished(), so the old picture has to be cleared
    // by hand.
    m_animation->stop();
    settle();
    m_picture = new CrossFadePicture(now, m_animation, m_target);
    m_picture->setGeometry(m_target->rect());
    m_picture->show();
    // Raised above the target's other children, which would otherwise cover it.
    m_picture->raise();
    runMotion(*m_animation, 0.0, 1.0, token);
}

void CrossFade::settle() {
    if (m_picture) {
        // Hidden at once, because deleteLater() waits for the event loop.
        m_picture->hide();
        m_picture->deleteLater();
        m_picture = nullptr;
    }
}

} // namespace vantora
