#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "ui/kit/AlertSheet.h"
#include "ui/kit/PillButton.h"
#include "ui/settings/FeedbackReport.h"
#include "ui/shell/MailFeedback.h"

namespace vantora {
namespace {

// Without a window the Help menu mails an empty report; a desktop with no mail program would
// otherwise swallow the click with nothing on screen.
TEST(MailFeedbackTest, NoMailProgramSaysSoAndOffersTheReportToCopy) {
    QApplication::clipboard()->clear();
    QPointer<AlertSheet> sheet =
        MailFeedback::send(FeedbackKind::Bug, MailHandler([] { return QString(); }), nullptr);
    ASSERT_TRUE(sheet) << "nothing told the user";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->title(), QStringLiteral("No Mail Program"));
    EXPECT_TRUE(sheet->message().contains(FeedbackReport::supportAddress()));
    PillButton* copy = sheet->defaultButton();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("To: support@vantora.app\nSubject: [Bug] Vantora\n\n"));
    EXPECT_TRUE(!sheet || !sheet->isVisible()) << "Copy closes the alert";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet) << "the alert goes with its window";
}

} // namespace
} // namespace vantora
