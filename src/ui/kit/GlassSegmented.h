#pragma once

#include <optional>

#include <QList>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

class QAbstractButton;

namespace vantora {

class MotionPreference;

// A row of text segments on a translucent capsule track; the segment whose value equals the
// selection sits on a raised capsule that slides to the segment the user picks.
class GlassSegmented : public QWidget {
    Q_OBJECT

public:
    struct Segment {
        QVariant value;
        QString title;
        std::optional<qint64> count;
        QString prefix;
        QString help;
    };

    GlassSegmented(QList<Segment> segments, bool fillsWidth, QWidget* parent = nullptr);

    // The spoken label: the title, and ", <count>" when there is a count.
    static QString accessibleNameFor(const Segment& segment);

    QVariant selection() const { return m_selection; }
    // Moves the highlight to the segment of this value (none when no segment has it).
    void setSelection(const QVariant& value, bool animated = false);
    void setMotionPreference(const MotionPreference* motion) { m_motion = motion; }
    QList<QAbstractButton*> segmentButtons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user picked a segment; the selection is already its value.
    void picked(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutSegments();
    int selectedIndex() const;
    QRectF highlightRect() const;

    QList<Segment> m_segments;
    QList<QAbstractButton*> m_buttons;
    bool m_fillsWidth;
    QVariant m_selection;
    const MotionPreference* m_motion = nullptr;
    QRectF m_highlightFrom;
    QVariantAnimation m_slide;
};

} // namespace vantora
