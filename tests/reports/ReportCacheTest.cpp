/*
 * Checks the folder tree that keeps downloaded report files, using real files in the test's own
 * home. An app id and a report name give the folder, and the file name carries date, access type,
 * instance id and part, joined by underscores. Listing files and looking up an instance both rely
 * on reading those names back. A download is first written under a partial path and then completed
 * into its final name, and a failed write must leave the earlier file as it was.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/Error.h"
#include "platform/FileWriting.h"
#include "reports/ReportCache.h"
#include "support/TestHome.h"
#include "DiscoveryReport.h"

namespace vantora {
namespace {

using test::discovery;

TEST(ReportCacheTest, FolderNameJoinsRunsOfLettersAndDigits) {
    // Letters are lowered and those outside ASCII are kept. A run of other characters becomes one
    // hyphen between words and nothing at the ends, so the comma and space in the second name give
    // a single hyphen. A name without letters or digits gives an empty folder name.
    const QList<std::pair<QString, QString>> cases{
        {discovery, "app-store-discovery-and-engagement-standard"},
        {"App  Downloads, Standard!", "app-downloads-standard"},
        {"  Über Größe 2 ", "über-größe-2"},
        {"?!", ""},
    };
    for (const auto& [name, folder] : cases) {
        EXPECT_EQ(ReportCache::folderName(name), folder) << name.toStdString();
    }
}

TEST(ReportCacheTest, UnsafeNamesFindNothingAndNameNoFile) {
    const ReportCache cache(test::TestHome::path() + "/reports");
    // The result is empty when a part could lead out of its place or names nothing: "..", an id
    // with a slash, or a report whose folder name comes out empty.
    EXPECT_FALSE(cache.folder("..", discovery));
    EXPECT_FALSE(cache.folder("9/1", discovery));
    EXPECT_FALSE(cache.folder("9", "?!"));
    EXPECT_FALSE(cache.fileLocation("9", discovery, "../metrics.json"));
    EXPECT_EQ(cache.fileLocation("9", discovery, "a_b.tsv"),
              cache.root() + "/9/app-store-discovery-and-engagement-standard/a_b.tsv");

    // A file that an unsafe id would reach stays unseen.
    ReportCache::write("x", cache.root() + "/app-downloads-standard/d_ONGOING_i_0.tsv");
    // As a path, "." would mean the root itself, where the file just written lies in a matching
    // folder. An empty result therefore shows that the id was refused, not that the file was
    // absent.
    EXPECT_TRUE(cache.files(".", "App Downloads Standard").isEmpty());
    EXPECT_FALSE(cache.hasInstance(".", "App Downloads Standard", "i"));
    ReportCache::write("x", *cache.fileLocation("9", discovery, "d_ONGOING_i_0.tsv"));
    // Instance i does exist in this folder, so the lookup fails because of the slash in the id and
    // not for lack of a file.
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i_0.tsv/.."));
}

TEST(ReportCacheTest, ListsReportFilesInNameOrderAndFindsInstances) {
    const ReportCache cache;
    EXPECT_TRUE(cache.files("9", discovery).isEmpty());
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i1"));

    const QString folder = *cache.folder("9", discovery);
    // Written out of order to show that the listing sorts. The .txt file and the one with the
    // upper-case .TSV ending must not be listed.
    for (const char* name :
         {"2025-03-02_ONGOING_i2_0.tsv", "2025-03-01_ONE_TIME_SNAPSHOT_i1_none.tsv", "notes.txt",
          "plain.tsv", "2025-03-02_ONGOING_i2_1.TSV"}) {
        ReportCache::write("x", folder + "/" + name);
    }
    // The default root lies in this test's own home.
    EXPECT_TRUE(folder.startsWith(test::TestHome::path())) << folder.toStdString();

    // The date and access type are the first two pieces between underscores, so ONE_TIME_SNAPSHOT
    // is cut to "ONE". A name without underscores is still listed, with the whole name as its date
    // and an empty access type.
    EXPECT_EQ(cache.files("9", discovery),
              (QList<ReportCache::CachedFile>{
                  {folder + "/2025-03-01_ONE_TIME_SNAPSHOT_i1_none.tsv", "2025-03-01", "ONE"},
                  {folder + "/2025-03-02_ONGOING_i2_0.tsv", "2025-03-02", "ONGOING"},
                  {folder + "/plain.tsv", "plain.tsv", ""},
              }));
    // An id matches a whole piece of the name between underscores. That is why "ONE" is found
    // through the access type, while "i" below is not found although i1 and i2 begin with it.
    for (const char* id : {"i1", "i2", "ONE"}) {
        EXPECT_TRUE(cache.hasInstance("9", discovery, id)) << id;
    }
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i"));
    EXPECT_TRUE(cache.files("10", discovery).isEmpty());
}

TEST(ReportCacheTest, AnInstanceWithAPartialFileIsNotCached) {
    const ReportCache cache;
    const QString path = *cache.fileLocation("9", discovery, "2025-03-01_ONGOING_i1_0.tsv");
    ReportCache::write("a\n", ReportCache::partialPath(path));
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i1"));
    EXPECT_TRUE(cache.files("9", discovery).isEmpty());

    // A finished file next to a partial one does not make the instance cached. The leftover means
    // a download was cut short, so the instance must be fetched again.
    ReportCache::write("old\n", path);
    EXPECT_FALSE(cache.hasInstance("9", discovery, "i1"));
    // Completing moves the partial content over the old file. A second call has no partial file
    // left to move and throws.
    ReportCache::complete(ReportCache::partialPath(path), path);
    EXPECT_TRUE(cache.hasInstance("9", discovery, "i1"));
    EXPECT_EQ(readWholeFile(path), QByteArray("a\n"));
    EXPECT_THROW(ReportCache::complete(ReportCache::partialPath(path), path), Error);
}

TEST(ReportCacheTest, WriteCreatesFoldersAndReportsFailure) {
    const ReportCache cache(test::TestHome::path() + "/tree");
    const QString path = *cache.fileLocation("9", discovery, "d_ONGOING_i_0.tsv");
    ReportCache::write("first", path);
    ReportCache::write("second", path);
    EXPECT_EQ(readWholeFile(path), QByteArray("second"));

    // A plain file where a folder must go.
    ReportCache::write("x", cache.root() + "/blocked");
    try {
        // The folder "f" would have to be created below a plain file, which the file system
        // refuses.
        ReportCache::write("y", cache.root() + "/blocked/f/a.tsv");
        ADD_FAILURE() << "a file stood in the way";
    } catch (const Error& error) {
        // The file system's reason follows the sentence.
        const QString lead = "A report file could not be saved. ";
        EXPECT_TRUE(error.message().startsWith(lead)) << error.message().toStdString();
        // The wording of the reason depends on the system, so the test asks only for some text
        // beyond the fixed sentence.
        EXPECT_GT(error.message().size(), lead.size() + 3) << error.message().toStdString();
    }
}

TEST(ReportCacheTest, AFullDiskIsToldWithTheSystemsReasonAndKeepsTheOldFile) {
    const ReportCache cache(test::TestHome::path() + "/tree");
    const QString path = *cache.fileLocation("9", discovery, "d_ONGOING_i_0.tsv");
    ReportCache::write("old", path);
    // Covers both ways of writing: the whole content at once, and a callback that hands over its
    // bytes through a writer.
    const std::function<void()> writes[] = {
        [&] { ReportCache::write("new", path); },
        [&] {
            ReportCache::write(path, [](const ByteWriter& write) { write("new", 3); });
        },
    };
    // Set up after the old file is saved, because it makes writes under the root fail for as long
    // as it is in scope. Reading still works, so the old content can be checked after each
    // attempt.
    FullDiskForTesting full(cache.root());
    for (const auto& writeNew : writes) {
        try {
            writeNew();
            ADD_FAILURE() << "a full disk took the file";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      "A report file could not be saved. No space left on device.");
        }
        EXPECT_EQ(readWholeFile(path), QByteArray("old"));
    }
}

} // namespace
} // namespace vantora
