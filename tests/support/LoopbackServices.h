#pragma once

namespace vantora::test {

// Points every outside service the program knows at a refusing port on this machine, so a test
// that builds a service without naming its fake can neither ask a name server for the service's
// host nor send anything off the machine. The test mains call it before any test and again as
// each test starts; a test that fakes a service names its own address afterwards.
void pointServicesAtLoopback();

} // namespace vantora::test
