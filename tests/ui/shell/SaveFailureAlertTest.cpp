#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/AppServices.h"
#include "model/MemoryStore.h"
#include "model/Schema.h"
#include "platform/UserDefaults.h"
#include "platform/persistence/ModelContainer.h"
#include "platform/persistence/ModelContext.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/SaveFailureAlert.h"

namespace vantora {
namespace {

TEST(SaveFailureAlertTest, AFailedSaveIsToldOnceAsPlainTextAndCanBeRetried) {
    AppServices services(ModelContainer::inMemory(Schema::current()), nullptr,
                         std::make_shared<MemoryStore>());
    MainWindow window(services);
    window.show();
    auto* alert = window.findChild<SaveFailureAlert*>();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->box());

    ModelContext& context = services.store().mainContext();
    emit context.saveFailed(QStringLiteral("<b>disk</b> full."));
    QMessageBox* box = alert->box();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().contains(QStringLiteral("<b>disk</b> full.")));

    // A second failure while the alert is open updates it instead of stacking another.
    emit context.saveFailed(QStringLiteral("Read-only file system."));
    EXPECT_EQ(alert->box(), box);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Read-only file system.")));

    // Kept beside the test program for a look, never in the folder it is run from.
    box->grab().save(QCoreApplication::applicationDirPath() +
                     QStringLiteral("/save-failure-alert.png"));
    QPushButton* retry = qobject_cast<QPushButton*>(box->defaultButton());
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), QStringLiteral("Try Again"));
    retry->click();
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(context.saveError().isEmpty());
}

} // namespace
} // namespace vantora
