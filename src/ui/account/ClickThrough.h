#pragma once

class QWidget;

namespace vantora {

// Lets clicks on a card's labels and icons reach the card, so the whole card is one button.
void passClicksToCard(QWidget* card);

} // namespace vantora
