#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "ui/shell/MainWindow.h"

namespace vantora {
namespace {

TEST(MainWindowTest, OpensTitledAtItsDefaultAndMinimumSize) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>());
    MainWindow window(services);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantora"));
    EXPECT_EQ(window.size(), QSize(1360, 860));
    EXPECT_EQ(window.minimumSize(), QSize(980, 620));
}

} // namespace
} // namespace vantora
