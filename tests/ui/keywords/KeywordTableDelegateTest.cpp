#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "analysis/AnalysisSession.h"
#include "model/AnalysisRun.h"
#include "model/KeywordResult.h"
#include "scoring/PopularityStore.h"
#include "support/WaitUntil.h"
#include "support/ui/PictureDifference.h"
#include "support/ui/PlanRunFixture.h"
#include "ui/domain/ScoreGauge.h"
#include "ui/keywords/KeywordTableDelegate.h"
#include "ui/keywords/KeywordTableModel.h"
#include "ui/keywords/KeywordTableProxy.h"
#include "ui/keywords/KeywordsListView.h"
#include "ui/kit/TextStyle.h"

namespace vantora {
namespace {

class KeywordTableDelegateTest : public ::testing::Test, public test::PlanRunFixture {};

// A popularity cell's picture is kept and drawn again for the lines that show the same figure:
// each line's cell shows the gauge of its own figure, however often and in whatever order the
// cells are drawn, as the gauge draws it.
TEST_F(KeywordTableDelegateTest, AKeptGaugePictureIsDrawnOnlyForItsOwnFigure) {
    const auto run = addRun(QStringLiteral("us"), habitSearches());
    qsizetype index = 0;
    for (const auto& result : run->keywords()) {
        PopularitySignals found;
        found.term = result->text();
        found.minPrefix = 2 + int(index % 7);
        found.posMin = int(index % 5);
        found.posFull = int(index % 3);
        found.nFull = 8;
        found.posWord = int(index % 6);
        found.date = QStringLiteral("2026-03-05");
        services->analysis().popularity().record(found, QStringLiteral("us"), result->text());
        ++index;
    }
    KeywordsListView view(context(), run, app);
    view.resize(1200, 600);
    view.show();
    view.refresh();
    const KeywordTableModel& model = *view.tableModel();
    // Lines of the table with different popularities, each by its place in the table.
    QList<int> shown;
    QList<int> figures;
    for (int row = 0; row < view.proxy()->rowCount() && shown.size() < 3; ++row) {
        const int source = view.proxy()->mapToSource(view.proxy()->index(row, 0)).row();
        if (model.isHeader(source)) {
            continue;
        }
        const std::optional<int> popularity = model.lineAt(source).popularity;
        if (popularity && !figures.contains(*popularity)) {
            shown.append(row);
            figures.append(*popularity);
        }
    }
    ASSERT_EQ(shown.size(), 3);
    auto* delegate = qobject_cast<KeywordTableDelegate*>(view.table()->itemDelegate());
    const int column = int(KeywordColumn::popularity);
    const QRect cell(0, 0, view.table()->columnWidth(column), KeywordTableDelegate::rowHeight);
    const QColor ground = view.table()->palette().color(QPalette::Base);
    // The cell as the table draws it, its last row (the line under it) left out.
    const auto drawn = [&](int row) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(view.table());
        option.widget = view.table();
        option.rect = cell;
        option.font = view.table()->font();
        delegate->paint(&painter, option, view.proxy()->index(row, column));
        painter.end();
        return image.copy(0, 0, cell.width(), cell.height() - 1);
    };
    // The gauge of a figure drawn straight into the cell, as the delegate places it.
    const auto gauge = [&](int popularity) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect inset = cell.adjusted(8, 0, -8, 0);
        ScoreGauge::paint(
            painter,
            QRectF(inset.left(), inset.top(), std::min(100, inset.width()), inset.height()),
            popularityGauge(popularity, false, ScoreGauge::barWidthWithin(inset.width(), 24, 56)),
            view.table()->palette(), pixelFont(view.table()->font(), 13, QFont::Normal));
        painter.end();
        return image.copy(0, 0, cell.width(), cell.height() - 1);
    };
    for (const int round : {0, 1}) {
        for (qsizetype each = 0; each < shown.size(); ++each) {
            SCOPED_TRACE(testing::Message()
                         << "round " << round << ", popularity " << figures[each]);
            EXPECT_LE(test::largestChannelDifference(drawn(shown[each]), gauge(figures[each])), 2);
            EXPECT_GT(test::largestChannelDifference(drawn(shown[each]),
                                                     gauge(figures[(each + 1) % figures.size()])),
                      80);
        }
    }
    view.hide();
    EXPECT_TRUE(test::waitUntil([&view] { return !view.lookingUp(); }));
}

} // namespace
} // namespace vantora
