#pragma once

#include <QList>
#include <QUrl>
#include <Qt>

class QWidget;

namespace vantora::test {

// What a widget made of a drag of links, and then of their drop, as a file manager or a
// browser offers them: the actions its source allows and the one it proposes.
struct DropTaken {
    // The action the source proposed, as the widget was told it.
    Qt::DropAction proposed = Qt::IgnoreAction;
    bool enterAccepted = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool dropAccepted = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// Drags the links over the widget's middle and drops them there. A source that allows a move
// proposes it while Shift is held, as a file manager does for a move it would make anyway.
DropTaken offerDrop(QWidget& target, const QList<QUrl>& urls, Qt::DropActions possible,
                    Qt::KeyboardModifiers modifiers = Qt::ShiftModifier);

} // namespace vantora::test
