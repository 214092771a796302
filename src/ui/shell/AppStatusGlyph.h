#pragma once

#include <QWidget>

#include "app/AppStatus.h"

namespace vantora {

// The tiny sign beside an app's name: a spinner while it is analysed or its listing is read,
// a warning sign with the failure's message when reading it failed.
class AppStatusGlyph : public QWidget {
    Q_OBJECT

public:
    explicit AppStatusGlyph(const AppStatus& status, QWidget* parent = nullptr);

    const AppStatus& status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppStatus m_status;
};

} // namespace vantora
