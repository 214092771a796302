#pragma once

#include <optional>

#include <QWidget>

namespace vantora {

// One titled section of an inspector: a header line with the title, an optional info button
// and an optional trailing control, the content below, and a hairline across the top.
class InspectorSection : public QWidget {
    Q_OBJECT

public:
    InspectorSection(const QString& title, std::optional<QString> info, QWidget* trailing,
                     QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantora
