#pragma once

namespace vantora {

class AppServices;
class WindowModel;

// What every page of a main window works on: the program's long-lived services and the
// window's own navigation model, both outliving the page.
struct ScreenContext {
    AppServices& services;
    WindowModel& window;
};

} // namespace vantora
