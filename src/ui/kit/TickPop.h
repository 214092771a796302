#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QPainter;
class QStyleOptionViewItem;
class QVariantAnimation;

namespace vantora {

// Makes ticked boxes pop: each time a watched value changes, the box painted for its key runs a
// short squash-and-spring scale. A value seen for the first time does not pop, and nothing pops
// under reduced motion. Views (or their delegates) ask for the scale while painting.
class TickPop : public QObject {
    Q_OBJECT

public:
    explicit TickPop(QWidget* view);

    void setReduceMotion(bool reduced) { m_reduceMotion = reduced; }
    // Tells the current value of a key's trigger; a change starts that key's pop.
    void observe(const QString& key, bool trigger);
    // The scale to paint the key's box at, 1 at rest.
    double scale(const QString& key) const;
    // The running pop of a key, if any.
    QVariantAnimation* animation(const QString& key) const;

private:
    struct Entry {
        bool trigger = false;
        QVariantAnimation* pop = nullptr;
    };

    QPointer<QWidget> m_view;
    bool m_reduceMotion = false;
    QHash<QString, Entry> m_entries;
};

// Paints a table's tick box centred in its cell, on or off, at a pop's scale.
void paintTickBox(QPainter& painter, const QStyleOptionViewItem& option, bool on, double scale);

} // namespace vantora
