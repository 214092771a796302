#pragma once

#include <QAbstractButton>

namespace vantora {

// The sidebar's notice that a newer version is out: the version, and a click that shows what is
// new and where to get it.
class UpdateAvailableButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit UpdateAvailableButton(const QString& version, QWidget* parent = nullptr);

    QString version() const { return m_version; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_version;
};

} // namespace vantora
