#pragma once

#include <QObject>

class QAbstractItemView;

namespace vantora {

// Keeps a table's alternate rows on the inset fill of the current appearance. Palettes built
// by hand often leave the alternate base colour at its light default, which would put white
// rows under light text in the dark appearance.
class AlternateRowTint : public QObject {
    Q_OBJECT

public:
    // Tints the view now and after every change of its palette; owned by the view.
    static void install(QAbstractItemView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AlternateRowTint(QObject* parent);
    static void apply(QAbstractItemView& view);
};

} // namespace vantora
