#pragma once

#include <QHash>
#include <QString>

namespace vantora {

// One of our outline drawings: SVG elements on a 24-unit grid, stroked in the symbol's colour
// with 1.8-unit round strokes ('C' in a fill or stroke stands for that colour), and the
// freedesktop icon that may stand in for it on a toolbar.
struct SymbolDrawing {
    const char* theme; // freedesktop icon name, or nullptr
    const char* body;
};

// Every drawing by symbol name.
const QHash<QString, SymbolDrawing>& symbolDrawings();

} // namespace vantora
