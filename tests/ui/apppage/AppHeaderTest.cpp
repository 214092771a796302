#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QTest>

#include "app/ArtworkSource.h"
#include "support/FakeAppStore.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "support/WaitUntil.h"
#include "support/ui/PaintRegions.h"
#include "support/ui/WidgetShots.h"
#include "ui/apppage/AppHeader.h"
#include "ui/domain/ArtworkView.h"

namespace vantora::test {
namespace {

class AppHeaderTest : public ::testing::Test {
protected:
    AppHeaderTest() {
        server.answer("GET", "/icon.png", iconAnswer());
        // The server's thread may still be waiting when the test ends, so it shares the latch.
        server.handle("GET", "/held.png", [held = held](const ReceivedRequest&) {
            held->wait();
            return iconAnswer();
        });
        source.allowLoopbackFor(server.baseUrl());
    }
    ~AppHeaderTest() override { held->countDown(); }

    static FakeAnswer iconAnswer() {
        FakeAnswer answer;
        // An opaque icon, as the App Store serves.
        answer.body = FakeAppStore::png(128, 128, 0x6a7ee0);
        answer.headers.set("Content-Type", "image/png");
        return answer;
    }

    static AppHeader::Content content(const std::optional<QString>& artwork, bool compact) {
        AppHeader::Content content;
        content.artworkURL = artwork;
        content.name = QStringLiteral("Rain Sounds: Sleep and Focus");
        content.brandName = QStringLiteral("Rain Sounds");
        content.subtitle = QStringLiteral("Calm noise for the night");
        content.storefrontCode = QStringLiteral("us");
        content.storefrontName = QStringLiteral("United States");
        content.connected = true;
        content.compact = compact;
        content.storeLinks = true;
        return content;
    }

    // A header of a connected app whose artwork is at the address, shown once the artwork has
    // settled into its image or placeholder.
    void show(AppHeader& header, const std::optional<QString>& artwork, bool compact) {
        header.resize(900, compact ? 64 : 100);
        header.setContent(content(artwork, compact));
        auto* view = header.findChild<ArtworkView*>();
        ASSERT_NE(view, nullptr);
        if (artwork) {
            ASSERT_TRUE(waitUntil([&] { return !view->image().isNull(); }, 10'000));
        }
        header.show();
    }

    FakeHttpServer server;
    ArtworkSource source;
    // Holds the answer for /held.png until counted down.
    std::shared_ptr<Latch> held = std::make_shared<Latch>();
};

// How much darker, in the sum of its channels, a pixel is than another.
int darkerBy(QRgb pixel, QRgb than) {
    return (qRed(than) + qGreen(than) + qBlue(than)) - (qRed(pixel) + qGreen(pixel) + qBlue(pixel));
}

TEST_F(AppHeaderTest, TheArtworkCastsASoftShadowBelowItInEachFormAndScheme) {
    struct Case {
        bool compact;
        bool dark;
        double dpr;
    };
    for (const Case& each : {Case{false, false, 1}, Case{false, true, 2}, Case{true, false, 2},
                             Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "compact " << each.compact << ", dark " << each.dark
                                        << ", ratio " << each.dpr);
        AppHeader header(source);
        show(header, server.url("/icon.png").toString(), each.compact);
        const QImage picture = renderWidget(header, each.dark, each.dpr);
        const QRect artwork = header.findChild<ArtworkView*>()->geometry();
        const auto at = [&](int x, int y) {
            return picture.pixel(QPoint(int(x * each.dpr), int(y * each.dpr)));
        };
        // The header's own ground, level with the artwork but clear of anything drawn.
        const QRgb ground = at(artwork.right() + 4, artwork.center().y() + artwork.height() / 4);
        const QRgb below = at(artwork.center().x(), artwork.bottom() + 1);
        EXPECT_GE(darkerBy(below, ground), 6) << "no shadow shows under the artwork";
        // Soft: it fades out within a few pixels.
        EXPECT_EQ(at(artwork.center().x(), artwork.bottom() + 6), ground);
        EXPECT_EQ(at(artwork.center().x(), artwork.top() - 6), ground);
        if (!each.dark) {
            saveShots(header, each.compact ? QStringLiteral("app-header-compact")
                                           : QStringLiteral("app-header"));
        }
    }
}

TEST_F(AppHeaderTest, APlaceholderCastsNoMoreThanAFaintShadow) {
    AppHeader header(source);
    show(header, std::nullopt, false);
    const QImage picture = renderWidget(header, false, 1);
    const QRect artwork = header.findChild<ArtworkView*>()->geometry();
    const QRgb ground = picture.pixel(artwork.right() + 4, artwork.center().y() + artwork.height() / 4);
    EXPECT_LE(darkerBy(picture.pixel(artwork.center().x(), artwork.bottom() + 2), ground), 6);
    saveShots(header, QStringLiteral("app-header-placeholder"));
}

TEST_F(AppHeaderTest, AShownHeaderRepaintsTheShadowWhenTheArtworkChanges) {
    struct Case {
        const char* what;
        QString shown;
        bool imageAfter;
        std::function<void(AppHeader&)> change;
    };
    const Case cases[] = {
        {"the image arrives", QStringLiteral("/held.png"), true,
         [this](AppHeader&) { held->countDown(); }},
        {"the image gives way to the placeholder", QStringLiteral("/icon.png"), false,
         [](AppHeader& header) { header.setContent(content(std::nullopt, false)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        AppHeader header(source);
        PaintRegions paints(header);
        header.resize(900, 100);
        header.setContent(content(server.url(each.shown).toString(), false));
        const auto showing = [&](bool image) {
            return header.findChild<ArtworkView*>()->image().isNull() != image;
        };
        // Shown once the artwork is as it starts, so that the first picture is the whole header.
        ASSERT_TRUE(waitUntil([&] { return showing(!each.imageAfter); }, 10'000));
        header.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
        const QRect artwork = header.findChild<ArtworkView*>()->geometry();
        // The strip under the artwork that only its shadow covers.
        const QRect strip(artwork.left(), artwork.bottom() + 1, artwork.width(), 2);
        ASSERT_TRUE(waitUntil([&] { return paints.painted.contains(strip); }, 10'000));
        paints.painted = QRegion();
        each.change(header);
        ASSERT_TRUE(waitUntil([&] { return showing(each.imageAfter); }, 10'000));
        EXPECT_TRUE(waitUntil([&] { return paints.painted.contains(strip); }, 10'000))
            << "the header left the old shadow under the artwork";
    }
}

} // namespace
} // namespace vantora::test
