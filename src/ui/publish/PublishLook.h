#pragma once

#include "ui/kit/Hue.h"
#include "ui/domain/ReviewTexts.h"

class QWidget;

namespace vantora {

// Small pieces of look the publishing screens share.
namespace PublishLook {

// The hue a sentence's tone is drawn in.
Hue hue(ReviewTexts::Tone tone);
// Takes away every direct child widget of a box that is rebuilt from new state.
void clearChildren(QWidget* box);
// A sheet opens for reading: a moment after it shows, no field keeps the focus it was handed;
// a field the user clicked or typed into before then keeps it.
void clearFocusSoon(QWidget* sheet);

} // namespace PublishLook

} // namespace vantora
