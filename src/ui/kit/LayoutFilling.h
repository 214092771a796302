#pragma once

class QLayout;
class QToolButton;
class QString;
class QWidget;

namespace vantora {

// Deletes every item of the layout and the widgets they hold, so it can be filled afresh.
void emptyLayout(QLayout* layout);

// A button drawn as a text link in the accent colour.
QToolButton* textLinkButton(const QString& text, QWidget* parent);

} // namespace vantora
