#pragma once

namespace vantora {

class AppServices;
class ScreenParts;
class WindowModel;

// What every page of a main window works on: the program's long-lived services, the window's
// own navigation model, both outliving the page, and the maker of the parts of a page that
// other screens own.
struct ScreenContext {
    AppServices& services;
    WindowModel& window;
    const ScreenParts& parts;
};

} // namespace vantora
