#pragma once

#include <memory>

#include "app/AppServices.h"
#include "app/WindowModel.h"
#include "support/FakeHttpServer.h"
#include "app/ScreenContext.h"
#include "ui/shell/ScreenFactory.h"

namespace vantora::test {

// The program's services over an in-memory store, with every outside service pointed at a
// fake on this machine, and one window's model: what a page needs to be built in a test.
struct ServicesOverFake {
    ServicesOverFake();
    ~ServicesOverFake();

    ScreenContext context() { return {*services, window, ScreenFactory::parts()}; }

    FakeHttpServer server;
    std::unique_ptr<AppServices> services;
    WindowModel window;
};

// Lets the stores' work in flight (rank checks, popularity and top-app fills, detail loads,
// look-ups of apps' facts, disk writes) run out, so that nothing resumes into services a test is
// about to destroy, and no late answer changes a screen after a test has looked at it: the
// program keeps them for its whole run, tests do not.
void settleServices(AppServices& services);

} // namespace vantora::test
