#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "support/ui/PictureDifference.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/EmojiGlyph.h"
#include "ui/kit/LinkOpener.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PlainText.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {
namespace {

TEST(SymbolProviderTest, DrawsEverySymbolTheKitNames) {
    const char* names[] = {"info.circle",      "plus",          "arrow.right",
                           "textformat",       "text.alignleft", "key.horizontal",
                           "circle.lefthalf.filled", "circle.dashed", "arrow.up.forward.square",
                           "sidebar.trailing", "magnifyingglass", "checkmark",
                           "arrow.up.forward.app"};
    for (const char* name : names) {
        const QString symbol = QString::fromLatin1(name);
        EXPECT_TRUE(SymbolProvider::has(symbol)) << name;
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage image =
                SymbolProvider::pixmap(symbol, 16, Qt::black, dpr).toImage();
            EXPECT_EQ(image.size(), QSize(16, 16) * dpr) << name;
            EXPECT_GT(test::inkShare(image), 0.03) << name << " at " << dpr;
        }
        EXPECT_FALSE(SymbolProvider::icon(symbol, Qt::black).isNull()) << name;
    }
    EXPECT_FALSE(SymbolProvider::has(QStringLiteral("no.such.symbol")));
}

// A glyph is passed over by assistive technology, for the text beside it says what it means;
// one given a spoken name, as a mark that alone tells of a failure, is read as a picture of it,
// and passed over again once the name is taken back.
// A run of emoji as the system draws it in the font, on white.
QImage emojiAsDrawn(const QFont& font, const QString& text, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// Each flag is drawn once for its font and shared: every glyph shows it as the system draws it,
// and a new text or font gives a new measure and picture, never the last one's.
TEST(EmojiGlyphTest, AFlagIsDrawnAsTheSystemDrawsItForEachTextAndFont) {
    struct Case {
        QString text;
        int pixelSize;
    };
    const QString us = QStringLiteral("\U0001F1FA\U0001F1F8");
    const QString gb = QStringLiteral("\U0001F1EC\U0001F1E7");
    for (const Case& c : {Case{us, 13}, Case{us, 13}, Case{gb, 13}, Case{us, 24}, Case{gb, 24}}) {
        SCOPED_TRACE(testing::Message() << c.text.toStdString() << " " << c.pixelSize);
        EmojiGlyph glyph;
        QFont font = glyph.font();
        font.setPixelSize(c.pixelSize);
        glyph.setFont(font);
        glyph.setText(c.text);
        QPalette palette = glyph.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Window, Qt::white);
        glyph.setPalette(palette);
        glyph.setAutoFillBackground(true);
        const QSize size = glyph.sizeHint();
        EXPECT_EQ(size.width(), int(std::ceil(QFontMetricsF(font).horizontalAdvance(c.text))));
        glyph.resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        glyph.render(&shown);
        // Drawn onto its own clear image first and then onto the page, a partly covered pixel
        // may round a level or two away from one drawn straight onto the page.
        const QImage drawn = emojiAsDrawn(font, c.text, size);
        EXPECT_LE(test::largestChannelDifference(shown, drawn), 2);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&glyph)->role(), QAccessible::NoRole);
    }
}

TEST(SymbolGlyphTest, HiddenUnlessItAloneCarriesAMessage) {
    QWidget page;
    auto* glyph = new SymbolGlyph(QStringLiteral("exclamationmark.triangle.fill"), 14,
                                  Palette::textPrimary(), &page);
    page.show();
    const auto told = [&] { return QAccessible::queryAccessibleInterface(glyph); };
    ASSERT_NE(told(), nullptr);
    EXPECT_EQ(told()->role(), QAccessible::NoRole);
    EXPECT_TRUE(told()->state().invisible);
    EXPECT_TRUE(told()->text(QAccessible::Name).isEmpty());

    glyph->setSpokenName(QStringLiteral("Rank check failed: offline"));
    EXPECT_EQ(told()->role(), QAccessible::Graphic);
    EXPECT_FALSE(told()->state().invisible);
    EXPECT_EQ(told()->text(QAccessible::Name), QStringLiteral("Rank check failed: offline"));

    glyph->setSpokenName(QString());
    EXPECT_EQ(told()->role(), QAccessible::NoRole);
    EXPECT_TRUE(told()->text(QAccessible::Name).isEmpty());
}

TEST(PlainTextTest, MarkupFromDataIsShownAsWritten) {
    const struct {
        const char* text;
        bool escaped;
    } cases[] = {{"Plain words", false},
                 {"", false},
                 {"<b>bold</b> & <img src=x>", true},
                 {"<a href='https://example.com'>link</a>", true}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString tip = PlainText::toolTip(text);
        if (c.escaped) {
            EXPECT_TRUE(tip.contains(text.toHtmlEscaped())) << c.text;
            EXPECT_FALSE(tip.contains(QStringLiteral("<b>"))) << c.text;
        } else {
            EXPECT_EQ(tip, text) << c.text;
        }
    }
    QLabel label;
    PlainText::setLabel(&label, QStringLiteral("<b>Tide</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), "<b>Tide</b>");
}

TEST(LinkOpenerTest, RefusesAnythingButWebAddresses) {
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share",
                             "mailto:a@example.com", "relative/path"}) {
        EXPECT_FALSE(LinkOpener::open(QUrl(QString::fromLatin1(link)))) << link;
    }
}

} // namespace
} // namespace vantora
