#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QImage>

#include "app/ArtworkSource.h"
#include "support/FakeHttpServer.h"
#include "ui/domain/IconCache.h"

namespace vantora {
namespace {

TEST(IconCacheTest, FetchesEachAddressOnceAndKeepsTheIconSharp) {
    test::FakeHttpServer server;
    QImage image(QSize(512, 512), QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    test::FakeAnswer answer;
    answer.body = png;
    answer.headers.set("Content-Type", "image/png");
    server.answer("GET", "/icon.png", answer);
    ArtworkSource source;
    source.allowLoopbackFor(server.baseUrl());
    IconCache cache(source);
    const QString address = server.url("/icon.png").toString();

    QEventLoop loop;
    QObject::connect(&cache, &IconCache::arrived, &loop, &QEventLoop::quit);
    // A row of cells asks for the same icon before it arrives, and a file address never goes out.
    EXPECT_TRUE(cache.pixmap(address).isNull());
    EXPECT_TRUE(cache.pixmap(address).isNull());
    EXPECT_TRUE(cache.pixmap(QStringLiteral("file:///etc/passwd")).isNull());
    loop.exec();

    EXPECT_EQ(cache.pixmap(address).size(),
              QSize(IconCache::side, IconCache::side));
    EXPECT_EQ(server.requests().size(), 1);
}

// What a fetched icon's bytes become off the window's thread: a picture at the kept side, in
// the format a pixmap takes without converting; bytes that are no picture give nothing.
TEST(IconCacheTest, TurnsFetchedBytesIntoAnIconReadyToDraw) {
    const auto encoded = [](QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool picture;
    };
    const Case cases[] = {
        {"a large PNG", encoded(QSize(512, 512), "PNG"), true},
        {"a small wide JPEG", encoded(QSize(30, 12), "JPEG"), true},
        {"text", QByteArray("<html>not found</html>"), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const QImage icon = IconCache::iconImage(each.bytes);
        EXPECT_EQ(icon.isNull(), !each.picture);
        if (each.picture) {
            EXPECT_EQ(icon.size(), QSize(IconCache::side, IconCache::side));
            EXPECT_EQ(icon.format(), QImage::Format_ARGB32_Premultiplied);
        }
    }
}

} // namespace
} // namespace vantora
