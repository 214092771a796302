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
    // A symbol after the title, 4 pixels from it, such as the mark of a page outside the program.
    void setTrailingSymbol(const QString& symbol, int pixelSize);
    QString trailingSymbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize = 0;
};

} // namespace vantora
