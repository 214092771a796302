#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "support/ui/PictureDifference.h"
#include "ui/kit/ApplicationPalette.h"
#include "ui/rankings/RankingsTableDelegate.h"
#include "ui/rankings/RankingsTableModel.h"

namespace vantora {
namespace {

struct SearchLook {
    const char* what;
    QString search;
    bool added;
    int width;
    bool dark;
    // The view's font family; none for the application's font.
    const char* family = nullptr;
};

// The search cell of a table holding the one line, painted by the delegate into a picture of
// the cell.
QImage paintedSearch(RankingsTableModel& model, const RankingsTableDelegate& delegate,
                     const SearchLook& look) {
    RankLine line;
    line.entry.search = look.search;
    line.entry.addedByUser = look.added;
    model.setLines({line});
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, look.width, RankingsTableDelegate::rowHeight);
    option.font = QApplication::font();
    if (look.family != nullptr) {
        option.font.setFamily(QString::fromLatin1(look.family));
    }
    option.palette = applicationPalette(look.dark);
    option.state = QStyle::State_Enabled;
    QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(option.palette.base().color());
    QPainter painter(&picture);
    delegate.paint(&painter, option,
                   model.index(0, RankingsTableModel::columnOf(RankColumn::search)));
    return picture;
}

// The search cell is drawn from a picture kept for what it shows: a delegate that has drawn
// other looks of the cell before draws each one as a delegate drawing it for the first time
// does, so no picture or width kept for a mark, a cell's width, a text, colours or a font is
// shown for another.
TEST(RankingsTableDelegateTest, ASearchCellShowsWhatItsLineSaysNowNotAPictureKeptBefore) {
    const SearchLook looks[] = {
        {"added by the user", QStringLiteral("alarm clock"), true, 300, false},
        {"no longer added", QStringLiteral("alarm clock"), false, 300, false},
        {"added again", QStringLiteral("alarm clock"), true, 300, false},
        {"another search", QStringLiteral("alarm clocks"), true, 300, false},
        {"too long for its cell", QStringLiteral("alarm clock for the heaviest sleepers"), true, 120,
         false},
        {"the same search in a wider cell", QStringLiteral("alarm clock for the heaviest sleepers"),
         true, 400, false},
        {"in dark colours", QStringLiteral("alarm clock"), true, 300, true},
        {"in another font", QStringLiteral("alarm clock"), true, 300, true, "DejaVu Sans Mono"},
    };
    RankingsTableModel shown;
    const RankingsTableDelegate drawnBefore(shown);
    QImage previous;
    for (const SearchLook& look : looks) {
        SCOPED_TRACE(look.what);
        const QImage drawn = paintedSearch(shown, drawnBefore, look);
        RankingsTableModel fresh;
        const RankingsTableDelegate drawnFirst(fresh);
        const QImage expected = paintedSearch(fresh, drawnFirst, look);
        EXPECT_EQ(test::largestChannelDifference(drawn, expected), 0);
        // Each look differs from the one before, so a picture kept for it would show.
        if (previous.size() == drawn.size()) {
            EXPECT_GT(test::largestChannelDifference(drawn, previous), 0);
        }
        previous = drawn;
    }
}

} // namespace
} // namespace vantora
