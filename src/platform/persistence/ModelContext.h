#pragma once

#include <atomic>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/EntityTable.h"
#include "platform/persistence/FetchDescriptor.h"
#include "platform/persistence/PersistentIdentifier.h"
#include "platform/persistence/PersistentModel.h"
#include "platform/persistence/RelationRead.h"
#include "platform/persistence/SchemaDescription.h"

class QSqlDatabase;

namespace vantora {

// The main context of a store: the one place where the program inserts, deletes, fetches and
// saves model objects, on the user-interface thread only.
//
// It keeps one object per stored row (an identity map), loads each type's rows on first use,
// except that a stored owner's list is read on its own when first used, so opening a large store
// does not wait for every result of every run. After a change it saves on its own at the next
// turn of the event loop unless autosave is off. A save is one transaction: when it fails, the
// database is rolled back, every unsaved change stays in memory and saveError() says why, so a
// later save can try again. A file found damaged while reading is never written again.
class ModelContext : public QObject {
    Q_OBJECT

public:
    // path names the store file in messages; empty for a store in memory.
    ModelContext(const SchemaDescription& schema, QString connectionName, QString path = {});
    ~ModelContext() override;

    const SchemaDescription& schema() const { return m_schema; }

    // Inserts the object together with every not yet inserted object related to it. Inserting
    // a type with a unique attribute whose value another live object already holds throws
    // vantora::Error and inserts nothing: the stored object is kept, never silently merged.
    void insert(const std::shared_ptr<PersistentModel>& object);
    // Deletes the object and, by the cascade rules, the objects it owns; it leaves its owner's
    // list. Deleting an object that is not in this context does nothing.
    void remove(const std::shared_ptr<PersistentModel>& object);
    // Writes every change in one transaction; throws vantora::Error with the reason on failure,
    // which saveError() then holds until a save succeeds.
    void save();
    bool hasChanges() const;
    // Saves again after a failure; false when it failed once more (saveError() says why).
    bool retrySave();
    // Why the last save failed, as a sentence for the user; empty when it succeeded or none ran.
    const QString& saveError() const { return m_saveError; }

    template<typename T>
    QList<std::shared_ptr<T>> fetch(const FetchDescriptor<T>& descriptor = {}) {
        QList<std::shared_ptr<T>> result;
        for (const auto& object : objects(T::entityDescription())) {
            if (!descriptor.filter || descriptor.filter(static_cast<const T&>(*object))) {
                result.append(std::static_pointer_cast<T>(object));
            }
        }
        if (descriptor.sortBefore) {
            std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
                return descriptor.sortBefore(*a, *b);
            });
        }
        if (descriptor.limit >= 0 && result.size() > descriptor.limit) {
            result.resize(descriptor.limit);
        }
        return result;
    }

    template<typename T>
    qsizetype count(const std::function<bool(const T&)>& filter = {}) {
        const auto& all = objects(T::entityDescription());
        if (!filter) {
            return all.size();
        }
        return std::count_if(all.begin(), all.end(), [&](const auto& object) {
            return filter(static_cast<const T&>(*object));
        });
    }

    // The live object with that identifier, or null when it is deleted or unknown.
    std::shared_ptr<PersistentModel> model(const PersistentIdentifier& id);
    template<typename T>
    std::shared_ptr<T> model(const PersistentIdentifier& id) {
        auto object = model(id);
        if (!object || &object->entity() != &T::entityDescription()) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }

    // Reads the stored members of owner's to-many list at property on a worker thread and files
    // them as a first use of the list would, so that a list of thousands keeps this thread free.
    // A list already whole, or one of a store in memory, is settled here at once. False when the
    // file could not be read: the list is left as memory holds it, as every read does (see
    // readFailed). Setting stop, from this thread, ends the worker's read early and leaves the
    // list unread; the answer is then true. A given onWorker is handed the rows on the worker
    // once they are all read, before this thread files them, so that work on their values can
    // start while this thread is busy; it must only read the objects, and is not called for a
    // read that failed, was stopped or did not take place.
    QCoro::Task<bool> loadRelated(
        std::shared_ptr<PersistentModel> owner, int property,
        std::shared_ptr<const std::atomic<bool>> stop = nullptr,
        std::function<void(const RelationRead::Rows&)> onWorker = nullptr);
    // Whether owner's list at property has stored members memory does not hold yet, so that a
    // first use would read the file.
    bool relationUnread(PersistentModel& owner, int property);
    // One attribute of every member of owner's to-many list at property, in the list's order,
    // without keeping the members: taken from memory when it holds the whole list, else read
    // from the file alone, so that a check needing one field of thousands of rows leaves them
    // unread. After a failed read of the file, none.
    QList<QVariant> relatedValues(PersistentModel& owner, int property, int attribute);

    // Asked once, before the first write: a sentence it returns marks the file damaged.
    void setWriteCheck(std::function<std::optional<QString>()> check);
    // From now on nothing is written to the file; damage says why, and each save fails with it.
    void markDamaged(const QString& damage);
    // Whether the file was found damaged, so that nothing more is written to it.
    bool isDamaged() const { return !m_damage.isEmpty(); }
    // Why, as a sentence; empty while the file is sound.
    const QString& damage() const { return m_damage; }
    // Throws vantora::Error with the damage when the file was found damaged: for work outside the
    // interface's event handling that must not act on a read that may lack what the file holds,
    // such as adding an app the file may already hold.
    void throwIfDamaged() const;

    // Calls slot on receiver after each change of an object of one of the types Models: one
    // joining or leaving the context, or one of its stored properties changing. A view that
    // shows a list of such objects follows them here instead of every change of the store.
    template<typename... Models, typename Slot>
    QMetaObject::Connection onChangeOf(const QObject* receiver, Slot slot) {
        return connect(this, &ModelContext::entityChanged, receiver,
                       [slot = std::move(slot)](const EntityDescription* entity) {
                           const bool followed = ((entity == &Models::entityDescription()) || ...);
                           if (followed) {
                               slot();
                           }
                       });
    }

    bool isAutosaveEnabled() const { return m_autosave; }
    // Turning autosave on with unsaved changes schedules a save for them.
    void setAutosaveEnabled(bool enabled);

signals:
    // Something in the context changed: an insertion, a deletion or a property.
    void changed();
    // An object of entity joined or left the context, or one of its stored properties changed.
    void entityChanged(const vantora::EntityDescription* entity);
    // One of the object's stored properties or relations changed, told before the object's own
    // changed(): one connection here follows thousands of objects, which would each need one.
    void objectChanged(vantora::PersistentModel* object);
    void saved();
    // A save failed; the changes stay in memory and the next change or retrySave() tries again.
    void saveFailed(const QString& message);
    // A read of the file failed while the program ran: from now on nothing is written to it.
    // Emitted once, with the sentence that says why. A read never throws, as reads happen in
    // the middle of a view's painting or a click's handling: the failed one answers with what
    // memory holds (nothing of what was unread), and that part of the file is not asked again.
    void readFailed(const QString& message);

private:
    friend class PersistentModel;

    struct EntityState {
        const EntityDescription* entity = nullptr;
        EntityTable table;
        bool loaded = false;
        bool loading = false;
        qint64 nextRow = 1;
        QMap<qint64, std::shared_ptr<PersistentModel>> objects;
        // Stored rows deleted in memory; a later read of the table must not bring them back.
        QSet<qint64> deletedRows;
    };
    struct PendingDelete {
        int entity = -1;
        qint64 row = 0;
    };

    QSqlDatabase database() const;
    EntityState& state(const EntityDescription& entity);
    const QMap<qint64, std::shared_ptr<PersistentModel>>& objects(const EntityDescription& entity);
    void ensureLoaded(const EntityDescription& entity);
    void load(EntityState& state);
    // Reads the stored members of owner's to-many relationship at property; false when the file
    // could not be read.
    bool faultRelation(PersistentModel& owner, int property);
    // Reads the rows query yields into state, reusing the objects memory already holds, and
    // files every object under its owners whose lists are not yet complete; false, with nothing
    // filed, when the read failed part way.
    bool readRows(EntityState& state, QSqlQuery& query);
    // Files the rows a worker read for owner's list at property, skipping the rows memory
    // already holds or has deleted, as readRows does.
    void fileRelation(PersistentModel& owner, int property, RelationRead::Rows rows);
    // Files the objects just read and resolves the owner references of the rows read.
    void fileRows(EntityState& state, const QList<std::shared_ptr<PersistentModel>>& loaded,
                  QList<EntityTable::OwnerLink>& links);
    void loadOwnersOf(const EntityDescription& entity);
    static void appendKnownLinks(const EntityDescription& entity,
                                 const std::shared_ptr<PersistentModel>& known,
                                 QList<EntityTable::OwnerLink>& links);
    QString damageText(const QString& reason) const;
    // Marks the file damaged and tells so once; the read that failed goes on with memory.
    void noteReadFailed(const QSqlQuery& query);
    void noteReadFailed(const QString& reason);
    void collectUninserted(const std::shared_ptr<PersistentModel>& object,
                           QList<std::shared_ptr<PersistentModel>>& graph,
                           QSet<const PersistentModel*>& seen);
    void checkUnique(const QList<std::shared_ptr<PersistentModel>>& graph);
    void checkUniqueValue(const PersistentModel& object, int property, const QVariant& value);
    void noteObjectChanged(PersistentModel* object);
    void noteContextChanged();
    void autosave();
    void writeChanges(QSqlDatabase& db);
    void noteSaveFailed(const QString& reason);
    QString storeName() const;

    const SchemaDescription& m_schema;
    QString m_connectionName;
    QString m_path;
    std::vector<EntityState> m_states;
    QSet<PersistentModel*> m_dirty;
    QList<PendingDelete> m_pendingDeletes;
    bool m_autosave = true;
    bool m_autosaveScheduled = false;
    QString m_saveError;
    // Set once a read found the file damaged: from then on nothing is written to it.
    QString m_damage;
    std::function<std::optional<QString>()> m_writeCheck;
};

} // namespace vantora
