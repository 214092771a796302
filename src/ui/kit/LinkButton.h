#pragma once

#include <QAbstractButton>
#include <QFont>

namespace vantora {

// A button drawn as a link: its title in the accent colour of the current appearance.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr, int pixelSize = 13,
                        QFont::Weight weight = QFont::Normal);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
