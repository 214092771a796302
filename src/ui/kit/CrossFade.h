#pragma once

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace vantora {

struct MotionToken;

// Dissolves a change of a widget: lays a picture of the widget as it is now over it and fades the
// picture out, so what is rebuilt beneath seems to blend in and the page's new heights settle
// under it. The picture lets the mouse through.
class CrossFade : public QObject {
    Q_OBJECT

public:
    explicit CrossFade(QWidget* target);

    // Takes the picture; call it just before the change. A hidden target fades nothing.
    void run(const MotionToken& token);
    QVariantAnimation* animation() const { return m_animation; }
    // The picture over the target while it fades, none at rest.
    QWidget* picture() const;

private:
    void settle();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_picture;
    QVariantAnimation* m_animation;
};

} // namespace vantora
