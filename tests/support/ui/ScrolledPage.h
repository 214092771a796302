#pragma once

class QWidget;

namespace vantora::test {

// A page scrolled in the window, its layout apart from the window's, as a screen's or a sheet's
// is: the window's one child is a scroll area that sizes the page to its width. The page is
// returned without a layout of its own.
QWidget* scrolledPage(QWidget& window);

} // namespace vantora::test
