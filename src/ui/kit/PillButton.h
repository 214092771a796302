#pragma once

#include <QMargins>
#include <QPushButton>
#include <QVariantAnimation>

#include "ui/kit/DynamicColor.h"

namespace vantora {

class MotionPreference;

// The program's ordinary button: a capsule from a quiet grey pill to a solid accent or danger
// one, reacting to hover and press, smaller when compact, optionally showing its symbol alone.
// A push button, so a dialog can make it its default (Return) button; it is no automatic
// default unless its dialog says so.
class PillButton : public QPushButton {
    Q_OBJECT

public:
    // A success button is a prominent one in green, confirming what was just done.
    enum class Kind { secondary, tinted, prominent, destructive, success };

    PillButton(const QString& title, Kind kind, QWidget* parent = nullptr);

    // A symbol before the title; icon-only shows the symbol alone (the title stays the
    // accessible name and becomes the tooltip, unless the button was given a tooltip of its
    // own, which stays either way).
    void setSymbol(const QString& symbol, bool iconOnly = false);
    QString symbol() const { return m_symbol; }
    void setCompact(bool compact);
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    void setMotionPreference(const MotionPreference* motion) { m_motion = motion; }

    // The look, apart from any widget.
    static const DynamicColor& fill(Kind kind, bool hovering, bool pressed);
    static const DynamicColor& ink(Kind kind);
    static double opacity(Kind kind, bool enabled);
    static QMargins padding(bool compact, bool iconOnly);
    static int fontPixelSize(bool compact) { return compact ? 12 : 13; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole capsule takes presses, whatever the style would say of a push button's bevel.
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    QFont pillFont() const;

    Kind m_kind;
    QString m_symbol;
    // The tooltip the button gave itself for showing its symbol alone.
    QString m_titleTip;
    bool m_iconOnly = false;
    bool m_compact = false;
    bool m_hovering = false;
    const MotionPreference* m_motion = nullptr;
    QVariantAnimation m_hover;
};

} // namespace vantora
