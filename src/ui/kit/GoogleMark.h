#pragma once

class QPainter;
class QRectF;

namespace vantora {

// Google's "G" in its four colours, drawn to fill a square: the mark of the button that signs in
// with Google. It is the one multicoloured mark, so it is painted, not taken from the symbols.
void paintGoogleMark(QPainter& painter, const QRectF& square);

} // namespace vantora
