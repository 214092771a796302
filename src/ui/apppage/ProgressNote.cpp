/*
 * Builds a row of a 14-pixel spinner and a caption in the secondary text colour. The returned
 * widget belongs to the given parent, and the spinner and label belong to the row.
 */
#include "ui/apppage/ProgressNote.h"

#include <QHBoxLayout>
#include <QWidget>

#include "ui/kit/KitLabel.h"
#include "ui/kit/MiniSpinner.h"
#include "ui/kit/Palette.h"

namespace vantora {

QWidget* progressNote(const QString& text, QWidget* parent) {
    auto* note = new QWidget(parent);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new MiniSpinner(14, note));
    row->addWidget(new KitLabel(text, TextStyle::caption, Palette::textSecondary(), note));
    return note;
}

} // namespace vantora
