#pragma once

namespace vantora {

class KitLabel;

// Has assistive technology read a label marked as a heading as one, named by the whole text the
// label stands for, and a label no longer marked as the label it is. The answer it gave before
// is let go, so the next question gets the new one.
void followHeadingMark(KitLabel& label);

} // namespace vantora
