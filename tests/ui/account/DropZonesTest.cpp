#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSignalSpy>
#include <QUrl>

#include "support/ui/DropOffer.h"
#include "ui/account/LinkDropZone.h"
#include "ui/settings/KeyDropZone.h"

namespace vantora {
namespace {

// A zone the user drops on, what is dropped there, and the signal that tells it was taken.
struct Zone {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    QList<QUrl> dropped;
    const char* taken;
};

// What a drop is offered as, and how the zone ends it: as a copy, or refused.
struct Offer {
    const char* name;
    Qt::DropActions possible;
    bool taken;
};

// A dropped key file or link is taken as a copy whatever the source proposes: a file manager
// told of a move deletes the file it dragged, and the key may be its owner's only copy. A source
// that allows only a move is refused, with nothing taken.
TEST(DropZonesTest, ADropIsTakenAsACopyAndNeverAsAMove) {
    const Zone zones[] = {
        {"key file", [] { return std::make_unique<KeyDropZone>(); },
         {QUrl::fromLocalFile(QStringLiteral("/tmp/AuthKey_ABC.p8"))},
         SIGNAL(fileDropped(QUrl))},
        {"App Store link", [] { return std::make_unique<LinkDropZone>(); },
         {QUrl(QStringLiteral("https://apps.apple.com/us/app/lumen/id55"))},
         SIGNAL(linkDropped(QUrl))},
    };
    const Offer offers[] = {
        {"move proposed, copy allowed", Qt::CopyAction | Qt::MoveAction, true},
        {"copy only", Qt::CopyAction, true},
        {"move only", Qt::MoveAction, false},
    };
    for (const Zone& zone : zones) {
        for (const Offer& offer : offers) {
            SCOPED_TRACE(std::string(zone.name) + ", " + offer.name);
            const std::unique_ptr<QWidget> widget = zone.make();
            widget->resize(300, 140);
            QSignalSpy taken(widget.get(), zone.taken);
            const test::DropTaken drop = test::offerDrop(*widget, zone.dropped, offer.possible);
            if (offer.possible.testFlag(Qt::MoveAction)) {
                ASSERT_EQ(drop.proposed, Qt::MoveAction);
            }
            EXPECT_EQ(drop.enterAccepted, offer.taken);
            EXPECT_EQ(drop.dropAccepted, offer.taken);
            EXPECT_EQ(taken.size(), offer.taken ? 1 : 0);
            if (offer.taken) {
                EXPECT_EQ(drop.enterAction, Qt::CopyAction);
                EXPECT_EQ(drop.dropAction, Qt::CopyAction);
            }
        }
    }
}

} // namespace
} // namespace vantora
