/*
 * Drives ArtworkView against a local fake HTTP server and checks which image it holds, what it
 * paints and what it refuses to decode. Tests that load go through waitUntilSettled, which sets an
 * address and returns once the view has emitted settled. The fixture supplies the server and an
 * ArtworkSource that is allowed to reach it on loopback. The decoding test calls the static
 * decoder directly and needs no view.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEventLoop>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QtEndian>

#include "app/ArtworkSource.h"
#include "support/FakeHttpServer.h"
#include "support/Latch.h"
#include "ui/domain/ArtworkView.h"

namespace vantora {
namespace {

using test::FakeAnswer;
using test::FakeHttpServer;

QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeAnswer imageAnswer(const QByteArray& bytes) {
    FakeAnswer answer;
    answer.body = bytes;
    answer.headers.set("Content-Type", "image/png");
    return answer;
}

// Connects before running the action because the view may settle inside it, as it can for an
// address that needs no loading. The flag then skips the loop: a quit() that comes before exec()
// has no effect, so exec() would wait for a signal already spent. There is no timeout, so a view
// that never settles hangs the test.
void waitUntilSettled(ArtworkView& view, const std::function<void()>& action) {
    QEventLoop loop;
    bool settled = false;
    const auto connection = QObject::connect(&view, &ArtworkView::settled, &loop, [&] {
        settled = true;
        loop.quit();
    });
    action();
    if (!settled) {
        loop.exec();
    }
    QObject::disconnect(connection);
}

class ArtworkViewTest : public ::testing::Test {
protected:
    void SetUp() override { m_source.allowLoopbackFor(m_server.baseUrl()); }

    // Members are destroyed in reverse order, so the source goes before the server it fetches
    // from.
    FakeHttpServer m_server;
    ArtworkSource m_source;
};

TEST_F(ArtworkViewTest, LoadsWebAddressesOnly) {
    m_server.answer("GET", "/icon.png", imageAnswer(pngOf({8, 4})));
    ArtworkView view(m_source, 40);
    EXPECT_EQ(view.size(), QSize(40, 40));
    waitUntilSettled(view, [&] { view.setAddress(m_server.url("/icon.png").toString()); });
    EXPECT_EQ(view.image().size(), QSize(8, 4));

    for (const std::optional<QString>& address :
         {std::optional<QString>(), std::optional<QString>("file:///etc/passwd"),
          std::optional<QString>("not a url")}) {
        waitUntilSettled(view, [&] { view.setAddress(address); });
        EXPECT_TRUE(view.image().isNull());
    }
    // The one request is for icon.png, so none of the three later addresses reached the server.
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(ArtworkViewTest, ALaterAddressWinsOverOneStillLoading) {
    // The server's thread may still be leaving wait() when the test ends, so it shares the latch.
    const auto release = std::make_shared<test::Latch>();
    m_server.handle("GET", "/slow.png", [release](const test::ReceivedRequest&) {
        release->wait();
        return imageAnswer(pngOf({2, 2}));
    });
    m_server.answer("GET", "/fast.png", imageAnswer(pngOf({6, 6})));
    {
        ArtworkView view(m_source, 32);
        view.setAddress(m_server.url("/slow.png").toString());
        // The slow answer is held back by the latch, so the settling awaited here can come from
        // the fast one.
        waitUntilSettled(view, [&] { view.setAddress(m_server.url("/fast.png").toString()); });
        EXPECT_EQ(view.image().size(), QSize(6, 6));
    }
    // The slow answer now reaches a view that is gone.
    release->countDown();
}

// The view keeps its drawn picture between repaints: an image that arrives, an address without
// one and new colours each draw it afresh.
TEST_F(ArtworkViewTest, ItsPictureFollowsTheImageAndTheColours) {
    m_server.answer("GET", "/icon.png", imageAnswer(pngOf({8, 8})));
    ArtworkView view(m_source, 40);
    const auto centre = [&view] { return view.grab().toImage().pixelColor(20, 20); };
    const QColor loading = centre();
    EXPECT_NE(loading, QColor(Qt::red));

    // Drawn while the image loads, and again once it came.
    waitUntilSettled(view, [&] {
        view.setAddress(m_server.url("/icon.png").toString());
        // Painting here, before the wait begins, gives the view a loading picture to keep; the red
        // check below fails if that picture outlives the image's arrival.
        EXPECT_EQ(centre(), loading);
    });
    EXPECT_EQ(centre(), QColor(Qt::red));

    waitUntilSettled(view, [&] { view.setAddress(std::nullopt); });
    EXPECT_EQ(centre(), loading);

    QPalette blue = view.palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    view.setPalette(blue);
    const QColor tinted = centre();
    EXPECT_NE(tinted, loading);
    EXPECT_GT(tinted.blue(), tinted.red());
}

TEST_F(ArtworkViewTest, RefusesImagesThatWouldNeedTooMuchMemory) {
    // A bitmap header that claims 30000 by 30000 pixels at 32 bits, with no pixels behind it.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    const auto put32 = [&bmp](int offset, quint32 value) {
        qToLittleEndian(value, bmp.data() + offset);
    };
    // File size and pixel offset are both 54, the 14-byte file header plus the 40-byte info
    // header, so pixel data would start just where the buffer ends.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // At 4 bytes a pixel, 30000 by 30000 comes to 3,600,000,000 bytes, claimed by a 54-byte input.
    put32(18, 30000);
    put32(22, 30000);
    qToLittleEndian(quint16(1), bmp.data() + 26);
    qToLittleEndian(quint16(32), bmp.data() + 28);
    EXPECT_TRUE(ArtworkView::decode(bmp).isNull());
    EXPECT_FALSE(ArtworkView::decode(pngOf({3, 3})).isNull());
}

} // namespace
} // namespace vantora
