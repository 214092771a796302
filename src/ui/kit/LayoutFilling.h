#pragma once

class QToolButton;
class QString;
class QWidget;

namespace vantora {


// A button drawn as a text link in the accent colour.
QToolButton* textLinkButton(const QString& text, QWidget* parent);

} // namespace vantora
