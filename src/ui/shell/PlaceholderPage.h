#pragma once

#include <QWidget>

namespace vantora {

// A page or sheet body that is not written yet: its title, centred, so navigation can be
// exercised before every screen exists.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};

} // namespace vantora
