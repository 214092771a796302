#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace vantora {

// A small turning arc that says work is under way, for sheets and rows.
class BusySpinner : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(int size = 14, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QVariantAnimation m_turn;
};

// A spinner with a line of text after it: the progress side of a sheet's footer.
QWidget* progressNote(const QString& text, QWidget* parent);

} // namespace vantora
