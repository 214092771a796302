#pragma once

#include <memory>

namespace vantora {
class AppServices;
}

namespace vantora::test {

// In the program the services outlive every page, and the pages' own work (score look-ups,
// fills) counts on that; a test whose pages may have left work going hands its services here,
// and they end once every test of the program has run, before the application object does.
void keepToTheEnd(std::unique_ptr<AppServices> services);

// Lets the kept services' work run out and ends them, the newest first, with the objects they
// left for deletion; their network threads end with them.
void endKeptServices();

} // namespace vantora::test
