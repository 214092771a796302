#pragma once

#include <memory>
#include <optional>

#include <QFuture>
#include <QString>

#include <qcorotask.h>

#include "platform/persistence/SchemaDescription.h"

class QSqlQuery;

namespace vantora {

class ModelContext;

// An open object store: one SQLite database holding the types of a schema, and the main
// context through which the program reaches them. The file records the schema version; a file
// of another major version is refused.
class ModelContainer {
public:
    // When the walk over the file's pages starts: as the file opens, or when checkPages() or
    // the first write asks for it. A windowed start asks once its first window is on screen, so
    // the walk does not take a core from the first paint.
    enum class WalkStart { atOnce, whenAsked };
    // Opens the store file at path, creating it and its folder when absent. Throws
    // vantora::Error whose message says why the store could not be opened.
    static std::unique_ptr<ModelContainer>
    open(const SchemaDescription& schema, const QString& path, WalkStart walk = WalkStart::atOnce);
    // A store that lives in memory only, for tests and previews.
    static std::unique_ptr<ModelContainer> inMemory(const SchemaDescription& schema);
    // Loads the database driver, so that a later open does not wait for it; callable from any
    // thread once the application object exists, and it leaves no connection behind.
    static void loadDriver();

    ~ModelContainer();
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    ModelContext& mainContext() { return *m_context; }
    const SchemaDescription& schema() const { return m_schema; }
    // The file path, or the empty text for a store in memory.
    const QString& path() const { return m_path; }
    // Every page of the file is read once on a worker thread, from the moment it opens or is
    // first asked, while the program goes on starting; nothing is written to the file before
    // that walk has ended well. Waits for the walk (starting it if need be) and throws
    // vantora::Error when it found a damaged page, after which the file is never written.
    void awaitPageCheck();
    // The same without holding this thread: starts the walk if need be, waits for it off this
    // thread, then answers as awaitPageCheck() does.
    QCoro::Task<void> checkPages();

private:
    ModelContainer(const SchemaDescription& schema, QString path);
    static std::unique_ptr<ModelContainer> openDatabase(const SchemaDescription& schema,
                                                        const QString& path,
                                                        const QString& databaseName,
                                                        WalkStart walk);
    void prepareSchema();
    // Starts the walk unless it has started; a store in memory has no pages to walk.
    void startPageCheck();
    // The damage the page walk found, as the sentence the program shows; waits for the walk.
    std::optional<QString> pageDamage();
    void checkRead(const QSqlQuery& query) const;
    QString damageText(const QString& reason) const;

    const SchemaDescription& m_schema;
    QString m_path;
    QString m_connectionName;
    std::unique_ptr<ModelContext> m_context;
    QFuture<QString> m_pageCheck;
};

} // namespace vantora
