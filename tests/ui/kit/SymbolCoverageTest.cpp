#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include "support/ui/PictureFaults.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/SymbolProvider.h"

namespace vantora {
namespace {

// Dotted names in the screens' sources that are not symbols: stored settings and web hosts.
bool symbolCoverageIsOtherName(const QString& name) {
    static const QSet<QString> keys{"settings.concurrency", "settings.count", "performance.period",
                                    "mcp.enabled", "explore.storefront"};
    // Debug channels are named from "vantora." down.
    return keys.contains(name) || name.endsWith(QLatin1String(".com")) ||
           name.startsWith(QLatin1String("vantora."));
}

// One-word symbols cannot be told from other one-word strings by their look, so they are
// named here; dotted names are found by reading the sources.
const char* const symbolCoverageWords[] = {
    "checkmark", "circle",     "clock",     "creditcard", "ellipsis",  "envelope", "eye",
    "flag",      "gearshape",  "globe",     "hourglass",  "key",       "keyboard", "link",
    "lock",      "macwindow",  "magnifyingglass", "pencil", "person",  "plus",     "powerplug",
    "rosette",   "shippingbox", "sparkles", "star",       "tag",       "textformat", "timer",
    "tray",      "xmark",      "binoculars", "checklist",  "storefront"};

QString symbolCoverageUiFolder() {
    // This file sits in tests/ui/kit; the screens' sources are in src/ui.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../../src/ui"));
}

// Every symbol name the screens use: each dotted string in their sources, and the one-word
// names above.
QStringList symbolCoverageUsedNames() {
    static const QRegularExpression dotted(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)+)")re"));
    QSet<QString> names;
    QDirIterator files(symbolCoverageUiFolder(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = dotted.globalMatch(text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (!symbolCoverageIsOtherName(name)) {
                names.insert(name);
            }
        }
    }
    for (const char* word : symbolCoverageWords) {
        names.insert(QString::fromLatin1(word));
    }
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(SymbolCoverageTest, EverySymbolTheScreensNameIsDrawn) {
    const QStringList names = symbolCoverageUsedNames();
    // A wrong folder would find nothing and prove nothing.
    ASSERT_TRUE(names.contains(QStringLiteral("info.circle"))) << symbolCoverageUiFolder().toStdString();
    for (const QString& name : names) {
        EXPECT_TRUE(SymbolProvider::has(name)) << name.toStdString() << " has no drawing";
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage image = SymbolProvider::pixmap(name, 16, Qt::black, dpr).toImage();
            EXPECT_GT(test::inkShare(image), 0.02) << name.toStdString() << " at " << dpr;
        }
    }
}

TEST(SymbolCoverageTest, FilledSymbolsKeepTheirMarkInAnyColour) {
    // White (a prominent button's title), dark mode's text colour, the accent and near-black.
    const QColor colours[] = {Qt::white, QColor(245, 245, 247), QColor(0, 122, 255),
                              QColor(29, 29, 31)};
    for (const char* name : {"plus.circle.fill", "xmark.circle.fill"}) {
        for (const QColor& colour : colours) {
            const QImage image =
                SymbolProvider::pixmap(QString::fromLatin1(name), 24, colour, 2).toImage();
            // The centre lies on the mark, (12, 5) on the disc around it.
            const QColor mark = image.pixelColor(24, 24);
            const QColor disc = image.pixelColor(24, 10);
            EXPECT_EQ(disc.rgb(), colour.rgb()) << name << " " << colour.name().toStdString();
            EXPECT_GT(std::abs(mark.lightness() - disc.lightness()), 100)
                << name << " " << colour.name().toStdString();
        }
    }
}

// Every symbol twice, in the text colour at 16 and in a tint at 24, with its name.
class SymbolCoverageSheet : public QWidget {
public:
    explicit SymbolCoverageSheet(QStringList names)
        : m_names(std::move(names)) {
        const int rows = int((m_names.size() + kColumns - 1) / kColumns);
        setFixedSize(kColumns * kCellWidth, rows * kCellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        const QColor text = palette().color(QPalette::WindowText);
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            const QPointF origin((i % kColumns) * kCellWidth + 8, (i / kColumns) * kCellHeight + 6);
            SymbolProvider::paint(painter, QRectF(origin + QPointF(0, 4), QSizeF(16, 16)), m_names[i],
                                  text);
            SymbolProvider::paint(painter, QRectF(origin + QPointF(24, 0), QSizeF(24, 24)),
                                  m_names[i], QColor(0, 122, 255));
            painter.setPen(text);
            painter.drawText(QRectF(origin + QPointF(56, 0), QSizeF(kCellWidth - 64, 24)),
                             Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(m_names[i], Qt::ElideMiddle,
                                                              kCellWidth - 64));
        }
    }

private:
    static constexpr int kColumns = 4;
    static constexpr int kCellWidth = 250;
    static constexpr int kCellHeight = 34;
    QStringList m_names;
};

TEST(SymbolCoverageTest, GalleryOfEverySymbol) {
    QStringList names = SymbolProvider::drawnNames();
    for (const QString& name : symbolCoverageUsedNames()) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end());
    SymbolCoverageSheet sheet(names);
    EXPECT_EQ(test::pictureFaults(sheet).join(QLatin1Char('\n')).toStdString(), "");
    test::saveShots(sheet, QStringLiteral("kit-symbols"));
}

} // namespace
} // namespace vantora
