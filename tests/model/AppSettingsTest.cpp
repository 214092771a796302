/*
 * Checks how AppSettings load from stored preferences: a missing key leaves its default, and a
 * number below its floor is raised to that floor. Each check writes a map of values to an INI file
 * and loads it through a new UserDefaults, so the trip through text on disk is part of what is
 * tested. Expected results start from a default AppSettings and are compared whole, which also
 * shows that a stored key changes no other setting.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "model/AppSettings.h"
#include "platform/UserDefaults.h"

namespace vantora {
namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // Values go through the file and come back as a fresh store reads them.
    AppSettings loadAfterStoring(const QVariantMap& values) {
        const QString path = m_dir.filePath(QStringLiteral("defaults.ini"));
        {
            // The inner scope destroys the writer before the load. QSettings writes pending
            // changes at the latest on destruction, so loading inside the scope could find the
            // previous contents.
            QSettings writer(path, QSettings::IniFormat);
            // The path is the same for each call in a test, so without this a key from one table
            // row would still be stored in the next.
            writer.clear();
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                writer.setValue(it.key(), it.value());
            }
        }
        return AppSettings::load(UserDefaults(path));
    }

    QTemporaryDir m_dir;
};

TEST_F(AppSettingsTest, AnEmptyStoreGivesTheDefaults) {
    const AppSettings settings = loadAfterStoring({});
    EXPECT_EQ(settings.model, "kelo-latest");
    EXPECT_EQ(settings.concurrency, 12);
    EXPECT_TRUE(settings.fetchTopResults);
    EXPECT_EQ(settings.serpRpm, 15);
    EXPECT_EQ(settings.count, 30);
    EXPECT_EQ(settings.maxCandidates, 150);
    EXPECT_EQ(settings.maxCompetitors, 12);
    // The whole comparison also catches a field that the lines above do not name.
    EXPECT_EQ(settings, AppSettings{});
}

TEST_F(AppSettingsTest, StoredValuesWinAndRiseToTheirFloors) {
    struct Case {
        const char* key;
        QVariant stored;
        // Turns the defaults into what the store should load as.
        std::function<void(AppSettings&)> expect;
    };
    // The floors are 5 for count, 20 for maxCandidates and 1 for the other three numbers. A row
    // with an empty lambda should load as the plain defaults: an empty model name falls back to
    // "kelo-latest".
    const QList<Case> cases = {
        {"settings.count", 3,
         [](AppSettings& s) {
             s.count = 5;
         }},
        {"settings.count", 5,
         [](AppSettings& s) {
             s.count = 5;
         }},
        {"settings.count", 80,
         [](AppSettings& s) {
             s.count = 80;
         }},
        {"settings.maxCandidates", 10,
         [](AppSettings& s) {
             s.maxCandidates = 20;
         }},
        {"settings.maxCandidates", 400,
         [](AppSettings& s) {
             s.maxCandidates = 400;
         }},
        {"settings.concurrency", 0,
         [](AppSettings& s) {
             s.concurrency = 1;
         }},
        {"settings.concurrency", -4,
         [](AppSettings& s) {
             s.concurrency = 1;
         }},
        {"settings.concurrency", 3,
         [](AppSettings& s) {
             s.concurrency = 3;
         }},
        {"settings.serpRpm", 1000,
         [](AppSettings& s) {
             s.serpRpm = 1000;
         }},
        {"settings.serpRpm", 0,
         [](AppSettings& s) {
             s.serpRpm = 1;
         }},
        {"settings.maxCompetitors", 0,
         [](AppSettings& s) {
             s.maxCompetitors = 1;
         }},
        {"settings.maxCompetitors", 40,
         [](AppSettings& s) {
             s.maxCompetitors = 40;
         }},
        // Text the store cannot read as a number counts as 0.
        {"settings.count", "many",
         [](AppSettings& s) {
             // "many" reads as 0 and then rises to the floor of 5; it does not fall back to the
             // default of 30.
             s.count = 5;
         }},
        {"settings.serpRpm", "fast",
         [](AppSettings& s) {
             s.serpRpm = 1;
         }},
        {"settings.fetchTopResults", false,
         [](AppSettings& s) {
             s.fetchTopResults = false;
         }},
        {"settings.fetchTopResults", true,
         [](AppSettings&) {
         }},
        {"settings.model", "",
         [](AppSettings&) {
         }},
        {"settings.model", "kelo-mini",
         [](AppSettings& s) {
             s.model = "kelo-mini";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        AppSettings expected;
        c.expect(expected);
        EXPECT_EQ(loadAfterStoring({{c.key, c.stored}}), expected);
    }
}

TEST_F(AppSettingsTest, EveryKeyIsReadTogether) {
    const AppSettings settings = loadAfterStoring({
        {"settings.model", "kelo-2"},
        {"settings.concurrency", 2},
        {"settings.fetchTopResults", false},
        {"settings.serpRpm", 30},
        {"settings.count", 10},
        {"settings.maxCandidates", 60},
        {"settings.maxCompetitors", 4},
    });
    // The values are positional, so this list depends on the order in which AppSettings declares
    // its fields. Each value differs from its default, so a key that was not read would show.
    EXPECT_EQ(settings, (AppSettings{"kelo-2", 2, false, 30, 10, 60, 4}));
}

} // namespace
} // namespace vantora
