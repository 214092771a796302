/*
 * Checks where secrets are kept: a store in memory, a KeychainStore that holds what it has read
 * from a keyring, and the keyring calls themselves. A read gives found, absent or unavailable; the
 * last means that the answer is not known, and only such items are asked for again by readAgain().
 * Those tests use LateKeyring, which can be switched on and counts requests, in place of the real
 * service. The integration test needs a running keyring and skips itself without one.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <QEventLoop>
#include <QUuid>

#include "platform/Keychain.h"
#include "model/KeychainStore.h"
#include "model/MemoryStore.h"
#include "support/KeyringProbe.h"
#include "support/RunTask.h"

namespace vantora {
namespace {

using State = SecretReadResult::State;

TEST(MemoryStoreTest, KeepsTextsByNameUntilDeleted) {
    MemoryStore store;
    EXPECT_FALSE(store.read(QStringLiteral("vantora-device-id")));
    EXPECT_EQ(store.readItem(QStringLiteral("vantora-device-id")).state, State::absent);

    // The text comes first and the name second. Both are strings, so swapped arguments would still
    // compile.
    store.put(QStringLiteral("first"), QStringLiteral("vantora-device-id"));
    test::runTask(store.write(QStringLiteral("second"), QStringLiteral("vantora-device-id")));
    store.put(QString(), QStringLiteral("vantora-account-email"));
    EXPECT_EQ(store.read(QStringLiteral("vantora-device-id")), QStringLiteral("second"));
    // An empty text is a saved item, so this gives an empty string, unlike the missing result for
    // a name that is not there.
    EXPECT_EQ(store.read(QStringLiteral("vantora-account-email")), QString());
    const SecretReadResult item = store.readItem(QStringLiteral("vantora-device-id"));
    EXPECT_EQ(item.state, State::found);
    EXPECT_EQ(item.text, QStringLiteral("second"));

    store.remove(QStringLiteral("vantora-device-id"));
    store.remove(QStringLiteral("never-saved"));
    EXPECT_FALSE(store.read(QStringLiteral("vantora-device-id")));
    EXPECT_TRUE(store.read(QStringLiteral("vantora-account-email")));
}

TEST(MemoryStoreTest, OneStoreMayBeSharedBetweenThreads) {
    MemoryStore store;
    std::vector<std::thread> threads;
    // Each thread uses 50 names of its own, so the threads share the store but never an item, and
    // the final content can be predicted.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 500; ++i) {
                const QString name = QStringLiteral("n%1-%2").arg(t).arg(i % 50);
                store.put(QString::number(i), name);
                store.read(name);
                if (i % 7 == 0) {
                    store.remove(name);
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The last write to n0-49 is at i = 499. 499 % 7 is 2, so the item is not removed after it and
    // keeps the text "499".
    EXPECT_EQ(store.read(QStringLiteral("n0-49")), QStringLiteral("499"));
}

// A keyring whose service is down until `up` is set; it counts the items it is asked for.
struct LateKeyring {
    bool up = false;
    QHash<QString, QString> items;
    int asked = 0;
};

// The name is taken by value because a coroutine may run on after its caller's argument is gone.
// The keyring is only pointed to and must outlive the task.
QCoro::Task<SecretReadResult> readLate(LateKeyring* keyring, QString name) {
    // Counted before the check, so that a request that fails counts too.
    ++keyring->asked;
    if (!keyring->up) {
        co_return SecretReadResult{State::unavailable, QString()};
    }
    const auto found = keyring->items.constFind(name);
    co_return found == keyring->items.constEnd() ? SecretReadResult{State::absent, QString()}
                                                 : SecretReadResult{State::found, *found};
}

TEST(KeychainStoreTest, AKeyringThatWasDownAtTheStartIsAskedAgain) {
    LateKeyring keyring;
    keyring.items = {{"vantora-device-secret", "secret-1"}};
    const SecretReadResult down{State::unavailable, QString()};
    KeychainStore store({{"vantora-device-secret", down},
                         {"vantora-account-email", down},
                         {"vantora-device-id", {State::found, "id-1"}}},
                        [&keyring](QString name) { return readLate(&keyring, std::move(name)); });
    // A read answers from what the store holds and does not ask the keyring: the count below is 1,
    // and that one comes from readAgain().
    EXPECT_EQ(store.readItem("vantora-device-secret").state, State::unavailable);

    // Still down: one item is asked for, the others would fail the same way.
    EXPECT_FALSE(test::runTask(store.readAgain()));
    EXPECT_EQ(keyring.asked, 1);
    EXPECT_EQ(store.readItem("vantora-account-email").state, State::unavailable);

    keyring.up = true;
    keyring.asked = 0;
    EXPECT_TRUE(test::runTask(store.readAgain()));
    // Only the two unavailable items are asked for; the device id was found at the start and is
    // left alone.
    EXPECT_EQ(keyring.asked, 2);
    EXPECT_EQ(store.read("vantora-device-secret"), QStringLiteral("secret-1"));
    // Absent replaces unavailable, because the keyring has now answered.
    EXPECT_EQ(store.readItem("vantora-account-email").state, State::absent);
    EXPECT_EQ(store.read("vantora-device-id"), QStringLiteral("id-1"));

    // Everything is known now: nothing is asked again.
    EXPECT_FALSE(test::runTask(store.readAgain()));
    // Absent is an answer as much as found, so the email is not asked for again. The false above
    // means that nothing new was learnt, the same result as with the keyring down.
    EXPECT_EQ(keyring.asked, 2);
}

// Named items are asked in the order named; one asking while another read is under way waits for
// it and then asks what it named that the other did not, unless the keyring was down.
TEST(KeychainStoreTest, AReadOfSomeItemsLeavesTheRestToTheNextAsker) {
    LateKeyring keyring;
    keyring.up = true;
    keyring.items = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    const SecretReadResult down{State::unavailable, QString()};
    KeychainStore store({{"a", down}, {"b", down}, {"c", down}},
                        [&keyring](QString name) { return readLate(&keyring, std::move(name)); });
    // readLate() never suspends, so without the hold the first read could be over before the
    // second one starts, and nothing would overlap.
    store.hold();
    QCoro::Task<bool> first = store.readAgain({"b", "a"});
    QCoro::Task<bool> all = store.readAgain();
    store.release();
    EXPECT_TRUE(test::runTask(std::move(first)));
    EXPECT_EQ(store.read("a"), QStringLiteral("1"));
    EXPECT_TRUE(test::runTask(std::move(all)));
    EXPECT_EQ(store.read("c"), QStringLiteral("3"));
    // The first read asks for "b" and "a", and the second then only for "c": 3 requests, where two
    // separate full reads would make 5.
    EXPECT_EQ(keyring.asked, 3);
}

TEST(KeychainTest, ItemDataMustBeUtf8) {
    EXPECT_EQ(Keychain::decodeItemData(QByteArray()), QString());
    EXPECT_EQ(Keychain::decodeItemData(QByteArray("{\"keyId\":\"ABC\"}")),
              QStringLiteral("{\"keyId\":\"ABC\"}"));
    EXPECT_EQ(Keychain::decodeItemData(QStringLiteral("pässwörd ✓").toUtf8()),
              QStringLiteral("pässwörd ✓"));
    // The three bytes EF BB BF are a byte order mark. It is kept as U+FEFF and not stripped, so
    // the text comes back as it was saved.
    EXPECT_EQ(Keychain::decodeItemData(QByteArray("\xef\xbb\xbfx")),
              QString(QChar(0xfeff)) + QLatin1Char('x'));
    // The byte FF occurs nowhere in UTF-8. Such data gives no text at all, not text with
    // replacement characters.
    EXPECT_FALSE(Keychain::decodeItemData(QByteArray("\xff\xfe")));
    EXPECT_FALSE(Keychain::decodeItemData(QByteArray("ok\xc3"))); // cut inside a character
}

TEST(KeychainTest, ErrorsCarryTheStatusAndAFallbackMessage) {
    const KeychainError bare(-25293);
    EXPECT_EQ(bare.status(), -25293);
    // Without a message of its own, the error builds one from the status.
    EXPECT_STREQ(bare.what(), "System keyring error -25293");
    const KeychainError described(Keychain::statusInternalError, QStringLiteral("Locked."));
    EXPECT_EQ(described.status(), Keychain::statusInternalError);
    EXPECT_EQ(described.message(), QStringLiteral("Locked."));
}

// Talks to the real Secret Service on the session bus; scripts/test starts a private one.
TEST(KeychainIntegrationTest, SavesReadsAndDeletesThroughTheSecretService) {
    if (const QString why = test::whyNoKeyring(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    // A random name keeps runs apart from each other and from items already in the keyring.
    const QString name =
        QStringLiteral("vantora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const SecretReadResult before = Keychain::readItem(name);
    // Stops before anything is saved unless the keyring really answers; unavailable would fail
    // here too.
    ASSERT_EQ(before.state, State::absent);
    struct Cleanup {
        QString name;
        // Runs however the test ends, so a failure midway does not leave the item in the keyring.
        ~Cleanup() { Keychain::remove(name); }
    } cleanup{name};

    KeychainStore store({name});
    EXPECT_EQ(store.readItem(name).state, State::absent);
    // The store reads the names it is given when it is built. For another name it cannot tell
    // whether an item exists, so it says unavailable and not absent.
    EXPECT_EQ(store.readItem(QStringLiteral("not-read-at-the-start")).state, State::unavailable);
    test::runTask(store.write(QStringLiteral("first"), name));
    test::runTask(store.write(QStringLiteral("zweite Geheimnis ✓"), name));
    EXPECT_EQ(store.read(name), QStringLiteral("zweite Geheimnis ✓"));
    // A second store has to read the keyring itself, which shows that the write went further than
    // the first store's own copy.
    EXPECT_EQ(KeychainStore({name}).read(name), QStringLiteral("zweite Geheimnis ✓"));

    // Another thread is answered through the main thread's event loop.
    SecretReadResult fromWorker;
    QEventLoop loop;
    std::thread worker([&] {
        fromWorker = Keychain::readItem(name);
        // Queued, because the worker may finish before loop.exec() starts. A direct quit() would
        // then be lost and the loop would never end, while a queued one waits for it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop has to run before the join: the worker's read is answered through this thread, so
    // joining first would leave both waiting for each other.
    loop.exec();
    worker.join();
    EXPECT_EQ(fromWorker.state, State::found);
    EXPECT_EQ(fromWorker.text, QStringLiteral("zweite Geheimnis ✓"));

    Keychain::save(QString(), name);
    const SecretReadResult empty = Keychain::readItem(name);
    // An empty secret is found, not absent, in the real keyring as well.
    EXPECT_EQ(empty.state, State::found);
    EXPECT_EQ(empty.text, QString());

    store.remove(name);
    EXPECT_EQ(store.readItem(name).state, State::absent);
    // The keyring hears of the removal before it answers this later read.
    EXPECT_FALSE(Keychain::read(name));
    Keychain::remove(name); // deleting what is not there does nothing
}

} // namespace
} // namespace vantora
