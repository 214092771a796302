#pragma once

#include <QString>
#include <QWidget>

#include "ui/kit/DynamicColor.h"

namespace vantora {

// Where a listing field's shown value comes from.
struct FieldBadge {
    enum class Kind { inVersion, live, typedByYou, applied };
    Kind kind = Kind::live;
    QString version; // for inVersion only

    friend bool operator==(const FieldBadge&, const FieldBadge&) = default;
};

struct FieldBadgeLook {
    QString text;
    QString symbol; // empty: the live badge's green dot
    DynamicColor foreground;
    DynamicColor fill;
    QString help;
};
FieldBadgeLook fieldBadgeLook(const FieldBadge& badge);

// A small capsule saying where a field's value comes from, at its natural size.
class FieldBadgeView : public QWidget {
    Q_OBJECT

public:
    explicit FieldBadgeView(FieldBadge badge, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FieldBadgeLook m_look;
};

} // namespace vantora
