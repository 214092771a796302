#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QVariantAnimation>

#include "support/WaitUntil.h"
#include "support/ui/Child.h"
#include "support/ui/WidgetShots.h"
#include "ui/kit/CrossFade.h"
#include "ui/kit/KitLabel.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PillButton.h"
#include "ui/kit/SymbolGlyph.h"
#include "ui/settings/KeyDropZone.h"
#include "ui/settings/KeyFileImport.h"

namespace vantora {
namespace {

using Phase = KeyDropZone::Phase;

// What a user drags in: files, a web link, or nothing a drop could use (text alone).
void fill(QMimeData& data, const QList<QUrl>& urls) {
    if (!urls.isEmpty()) {
        data.setUrls(urls);
    } else {
        data.setText(QStringLiteral("AuthKey_ABC.p8"));
    }
}

bool dragEnter(KeyDropZone& zone, const QList<QUrl>& urls) {
    QMimeData data;
    fill(data, urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&zone, &enter);
    return enter.isAccepted();
}

bool drop(KeyDropZone& zone, const QList<QUrl>& urls) {
    QMimeData data;
    fill(data, urls);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&zone, &event);
    return event.isAccepted();
}

// A shown error outranks a drag, a drag outranks a loaded file; a name without a key is idle.
TEST(KeyDropZoneTest, PhaseFollowsTheHostsFields) {
    const QString name = QStringLiteral("AuthKey_ABC.p8");
    const QString error = KeyFileImport::rejectionSentence();
    struct Case {
        std::optional<QString> fileError;
        bool targeted;
        std::optional<QString> fileName;
        bool hasKey;
        Phase phase;
    };
    const Case cases[] = {
        {std::nullopt, false, std::nullopt, false, Phase::idle},
        {std::nullopt, false, name, false, Phase::idle},
        {std::nullopt, false, std::nullopt, true, Phase::idle},
        {std::nullopt, false, name, true, Phase::loaded},
        {std::nullopt, true, name, true, Phase::targeted},
        {std::nullopt, true, std::nullopt, false, Phase::targeted},
        {error, true, name, true, Phase::error},
        {error, false, std::nullopt, false, Phase::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase));
        EXPECT_EQ(KeyDropZone::phaseFor(c.fileError, c.targeted, c.fileName, c.hasKey), c.phase);
    }
}

// Each look's symbol, words and button, as the zone shows them through a drag, a load and a
// file turned away.
TEST(KeyDropZoneTest, EachPhaseShowsItsSymbolWordsAndButton) {
    KeyDropZone zone;
    zone.setFixedWidth(300);
    // Each look is pictured at the height its words take at the form's width.
    const auto picture = [&zone](const QString& name) {
        zone.adjustSize();
        EXPECT_GE(zone.height(), zone.heightForWidth(300)) << name.toStdString();
        test::saveShots(zone, name);
    };
    const auto shown = [&zone] {
        QStringList texts{test::child<SymbolGlyph>(zone)->name()};
        for (KitLabel* label : zone.findChildren<KitLabel*>()) {
            texts << label->text();
        }
        texts << test::child<PillButton>(zone)->text();
        return texts;
    };
    const QStringList idle{"key", "Drop your AuthKey_….p8 file here",
                           "or choose it from your files", "Choose File…"};
    EXPECT_EQ(shown(), idle);
    picture("settings-dropzone-idle");

    // A drag of text alone is not a drag of files: the zone stays as it is.
    EXPECT_FALSE(dragEnter(zone, {}));
    EXPECT_EQ(zone.phase(), Phase::idle);
    ASSERT_TRUE(dragEnter(zone, {QUrl::fromLocalFile("/tmp/AuthKey_ABC.p8")}));
    EXPECT_EQ(zone.phase(), Phase::targeted);
    EXPECT_EQ(shown(), idle);
    picture("settings-dropzone-targeted");
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&zone, &leave);
    EXPECT_EQ(zone.phase(), Phase::idle);

    zone.show(std::nullopt, QStringLiteral("AuthKey_ABC.p8"), true);
    EXPECT_EQ(shown(), QStringList({"checkmark.seal.fill", "AuthKey_ABC.p8",
                                    "Private key read. It is stored only when the connection "
                                    "works.",
                                    "Replace…"}));
    picture("settings-dropzone-loaded");
    // A drag over a loaded key highlights the zone.
    dragEnter(zone, {QUrl::fromLocalFile("/tmp/AuthKey_DEF.p8")});
    EXPECT_EQ(zone.phase(), Phase::targeted);
    QCoreApplication::sendEvent(&zone, &leave);

    zone.show(KeyFileImport::rejectionSentence(), std::nullopt, false);
    EXPECT_EQ(shown(), QStringList({"exclamationmark.triangle", KeyFileImport::rejectionSentence(),
                                    "or choose it from your files", "Choose File…"}));
    picture("settings-dropzone-error");
    // A drag over a file turned away keeps the error in sight until the next import.
    dragEnter(zone, {QUrl::fromLocalFile("/tmp/AuthKey_DEF.p8")});
    EXPECT_EQ(zone.phase(), Phase::error);
    QCoreApplication::sendEvent(&zone, &leave);
}

// Only the first of several dropped files is told; a drop without one is refused.
TEST(KeyDropZoneTest, ADropHandsOnItsFirstFileAndEndsTheHighlight) {
    KeyDropZone zone;
    QSignalSpy dropped(&zone, &KeyDropZone::fileDropped);
    const QList<QUrl> three{QUrl::fromLocalFile("/tmp/AuthKey_A.p8"),
                            QUrl::fromLocalFile("/tmp/AuthKey_B.p8"),
                            QUrl::fromLocalFile("/tmp/AuthKey_C.p8")};
    dragEnter(zone, three);
    ASSERT_EQ(zone.phase(), Phase::targeted);
    EXPECT_TRUE(drop(zone, three));
    EXPECT_EQ(zone.phase(), Phase::idle);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first().first().toUrl(), three.first());

    EXPECT_FALSE(drop(zone, {}));
    EXPECT_EQ(dropped.size(), 1);
}

// A new look dissolves in over the snappy spring and ends with the picture of the old one gone;
// a look that stays the same starts nothing.
TEST(KeyDropZoneTest, ANewLookDissolvesInWithTheSnappySpring) {
    qputenv("VANTORA_REDUCE_MOTION", "0");
    KeyDropZone zone;
    zone.resize(300, 140);
    zone.QWidget::show();
    const QVariantAnimation& fade = *zone.fade().animation();
    zone.show(std::nullopt, QStringLiteral("AuthKey_ABC.p8"), false);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Stopped);
    zone.show(std::nullopt, QStringLiteral("AuthKey_ABC.p8"), true);
    ASSERT_EQ(fade.state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade.duration(), Motion::quick().durationMs());
    EXPECT_NE(zone.fade().picture(), nullptr);
    ASSERT_TRUE(test::waitUntil([&fade] { return fade.state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(zone.fade().picture(), nullptr);
    EXPECT_EQ(zone.phase(), Phase::loaded);
}

} // namespace
} // namespace vantora
