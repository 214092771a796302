#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "ui/kit/Hue.h"

namespace vantora {

class SkeletonBlock;

// What a chance chip shows: the app's own top-10 place, or the band of its chance, or
// nothing known (a placeholder while it is looked up, else a dash).
struct ChanceLook {
    enum class Kind { place, band, loading, none };
    Kind kind = Kind::none;
    QString title;
    QString symbol;
    Hue hue = Hue::neutral;
    // The place chips of the first three places are solid; the others wash their hue.
    bool solid = false;
    QString help;

    // A place below 1 is no place.
    static ChanceLook of(std::optional<int> chance, std::optional<int> place, bool loading);
};

// How likely the app is to reach the top 10 for a search, or where it already stands there.
class ChanceLabel : public QWidget {
    Q_OBJECT

public:
    ChanceLabel(std::optional<int> chance, std::optional<int> place, bool loading,
                QWidget* parent = nullptr);

    const ChanceLook& look() const { return m_look; }
    // The shimmering block shown while the chance is looked up; none otherwise.
    SkeletonBlock* placeholder() const { return m_placeholder; }
    QSize sizeHint() const override;
    // The size of the placeholder while the chance is looked up, the same for every chip.
    static QSize loadingSize() { return {56, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChanceLook m_look;
    SkeletonBlock* m_placeholder = nullptr;
};

} // namespace vantora
