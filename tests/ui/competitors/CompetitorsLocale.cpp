#include <QLocale>

#include <gtest/gtest.h>

namespace vantora {
namespace {

// Dates, months and list words are checked in their English forms, whatever the machine's
// own locale.
class CompetitorsLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

[[maybe_unused]] ::testing::Environment* const competitorsLocale =
    ::testing::AddGlobalTestEnvironment(new CompetitorsLocaleEnvironment);

} // namespace
} // namespace vantora
