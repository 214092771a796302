/*
 * Keeps the objects of one SQLite store in memory, one object per stored row, and writes changes
 * back in one transaction. Rows come in as a whole table through ensureLoaded() or as one owner's
 * list through faultRelation() and loadRelated(); these paths meet in fileRows(), which files the
 * objects and ties them to their owners. Changes gather in m_dirty and m_pendingDeletes until
 * save() commits them, called directly or by autosave from the event loop. A failed read is noted
 * in m_damage, and from then on save() refuses to write.
 */
#include "platform/persistence/ModelContext.h"

#include <utility>

#include <QFuture>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

#include "platform/Error.h"
#include "platform/WorkerPool.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/SqlText.h"

namespace vantora {

ModelContext::ModelContext(const SchemaDescription& schema, QString connectionName, QString path)
    : m_schema(schema)
    , m_connectionName(std::move(connectionName))
    , m_path(std::move(path)) {
    // The states are filled in the order of the schema's entities. state(), the pending deletes
    // and writeChanges() index them by the schema's indexOf(), so the two orders must stay the
    // same.
    m_states.reserve(size_t(schema.entities.size()));
    for (const EntityDescription* entity : schema.entities) {
        m_states.push_back(EntityState{entity, EntityTable(*entity)});
    }
    QSqlDatabase db = database();
    for (EntityState& state : m_states) {
        QSqlQuery query(db);
        if (!query.exec(state.table.selectMaxRow())) {
            throw Error(sqlErrorText(query.lastError()));
        }
        if (query.next()) {
            // Row numbers are given out here in memory, not by SQLite. A highest stored row of 41
            // makes the next one 42; a null result converts to 0, so numbering then starts at 1.
            state.nextRow = query.value(0).toLongLong() + 1;
        } else if (query.lastError().isValid()) {
            // Guessing the next row would hand out the numbers of stored rows again; the store
            // is being opened, outside any event, so the opener hears of it by this error.
            throw Error(damageText(sqlErrorText(query.lastError())));
        }
    }
}

// An autosave still waiting in the event queue is dropped with this object, so the destructor
// saves by itself. A failure is only logged, since an exception must not leave a destructor.
ModelContext::~ModelContext() {
    // Changes made just before the store closes still reach the file when autosave is on.
    if (m_autosave && m_damage.isEmpty() && hasChanges()) {
        try {
            save();
        } catch (const Error& error) {
            qWarning("Vantora store: the last changes could not be saved: %s", error.what());
        }
    }
    for (EntityState& state : m_states) {
        for (const auto& object : std::as_const(state.objects)) {
            // Objects are shared and may outlive the context. With the pointer cleared, they no
            // longer count as belonging to a store.
            object->m_context = nullptr;
        }
    }
}

QString ModelContext::storeName() const {
    return m_path.isEmpty() ? QStringLiteral("the store in memory")
                            : QStringLiteral("the store file ") + m_path;
}

QString ModelContext::damageText(const QString& reason) const {
    // The sentence has no full stop because noteSaveFailed() puts it inside a longer one and adds
    // its own. Both texts go into one arg() call, so a "%2" inside a file path is not taken for a
    // placeholder.
    return QStringLiteral("%1 is damaged (%2) and was left as it is").arg(storeName(), reason);
}

void ModelContext::noteReadFailed(const QSqlQuery& query) {
    noteReadFailed(sqlErrorText(query.lastError()));
}

// Each failure is logged, but only the first is kept and announced, so listeners hear of a damaged
// store once. The kept text is what makes save() refuse.
void ModelContext::noteReadFailed(const QString& reason) {
    const QString damage = damageText(reason);
    qWarning("Vantora store: %s", qUtf8Printable(damage));
    if (m_damage.isEmpty()) {
        m_damage = damage;
        emit readFailed(m_damage);
    }
}

// Reads report damage by signal and carry on with what memory holds; this turns damage noted
// earlier into an exception for callers that need one.
void ModelContext::throwIfDamaged() const {
    if (!m_damage.isEmpty()) {
        throw Error(m_damage);
    }
}

QSqlDatabase ModelContext::database() const {
    // The false keeps Qt from opening the connection as a side effect of looking it up.
    return QSqlDatabase::database(m_connectionName, false);
}

// Throws for a type outside the schema, so callers use the reference without a check. It stays
// valid because m_states does not grow after construction.
ModelContext::EntityState& ModelContext::state(const EntityDescription& entity) {
    const int index = m_schema.indexOf(entity);
    if (index < 0) {
        throw Error(QStringLiteral("The store has no type named %1.").arg(entity.name()));
    }
    return m_states[size_t(index)];
}

// Reads the table on first use, then returns the live map, ordered by row number. insert() and
// remove() change that same map, so do not call them while iterating over it.
const QMap<qint64, std::shared_ptr<PersistentModel>>&
ModelContext::objects(const EntityDescription& entity) {
    ensureLoaded(entity);
    return state(entity).objects;
}

void ModelContext::ensureLoaded(const EntityDescription& entity) {
    EntityState& entityState = state(entity);
    // The loading flag ends the recursion through loadOwnersOf() when a type refers to itself,
    // directly or by way of another type.
    if (entityState.loaded || entityState.loading) {
        return;
    }
    entityState.loading = true;
    try {
        load(entityState);
    } catch (...) {
        // Without this reset a thrown error would leave the type marked as loading, and later
        // calls would return early without ever reading it.
        entityState.loading = false;
        throw;
    }
    entityState.loading = false;
    // A table whose read failed counts as read too: what memory holds of it is all there is
    // until the program starts again, and asking the damaged file on every use would only fail
    // again.
    entityState.loaded = true;
}

void ModelContext::loadOwnersOf(const EntityDescription& entity) {
    // Owners come first, so that every stored owner reference finds its object.
    for (const PropertyDescription& property : entity.properties()) {
        if (property.kind == PropertyKind::ToOne) {
            ensureLoaded(property.target());
        }
    }
}

void ModelContext::load(EntityState& entityState) {
    loadOwnersOf(*entityState.entity);
    QSqlQuery query(database());
    // The rows are visited once in order, so the driver need not cache those already passed.
    query.setForwardOnly(true);
    if (!query.exec(entityState.table.selectAll())) {
        noteReadFailed(query);
        return;
    }
    readRows(entityState, query);
}

// Tells whether members of the list may still be only in the file. It also settles the question
// where it can: a list found to need no read is marked complete, so later calls answer at once.
bool ModelContext::relationUnread(PersistentModel& owner, int property) {
    if (owner.m_context != this) {
        return false;
    }
    PersistentModel::Relation& list = owner.relation(property);
    if (list.complete) {
        return false;
    }
    const EntityState& targetState = state(owner.entity().property(property).target());
    // An owner that was never saved has no row for stored members to refer to, and a target table
    // already read has put its members into the lists.
    if (!owner.m_persisted || targetState.loaded || targetState.loading) {
        list.complete = true;
        return false;
    }
    return true;
}

// Gives one attribute of each member without building the members as objects. A list already whole
// is answered from memory, which includes unsaved changes; otherwise a query fetches just that
// column and the list stays unread.
QList<QVariant> ModelContext::relatedValues(PersistentModel& owner, int property, int attribute) {
    const EntityDescription& target = owner.entity().property(property).target();
    QList<QVariant> values;
    if (!relationUnread(owner, property)) {
        const PropertyDescription& read = target.property(attribute);
        for (const auto& member : owner.relatedObjects(property)) {
            values.append(read.get(*member));
        }
        return values;
    }
    // Memory holds no member of an unread list, so the file alone knows them.
    const EntityTable& table = state(target).table;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // A to-many list has no column of its own: its members are the target rows whose to-one
    // reference, found by inverseIndex(), holds the owner's row number.
    query.prepare(table.selectValueByOwner(owner.entity().inverseIndex(property), attribute));
    query.addBindValue(owner.m_row);
    const bool ran = query.exec();
    while (ran && query.next()) {
        values.append(table.readValue(query, 0, attribute));
    }
    // A damaged page ends next() early; half a list must never be taken for the whole, so the
    // answer is what memory holds of the list: nothing, and the list counts as read.
    if (!ran || query.lastError().isValid()) {
        noteReadFailed(query);
        owner.relation(property).complete = true;
        return {};
    }
    return values;
}

// Reads one owner's list on the calling thread. True means the list is whole, whether it was
// already or has just been read; false means the read failed and the damage was noted.
bool ModelContext::faultRelation(PersistentModel& owner, int property) {
    if (!relationUnread(owner, property)) {
        return true;
    }
    PersistentModel::Relation& list = owner.relation(property);
    const EntityDescription& target = owner.entity().property(property).target();
    EntityState& targetState = state(target);
    // fileRows() drops a link whose owner is not in memory, so the other owners these rows refer
    // to must be loaded before the rows are read.
    loadOwnersOf(target);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(targetState.table.selectByOwner(owner.entity().inverseIndex(property)));
    query.addBindValue(owner.m_row);
    bool read = query.exec();
    if (!read) {
        noteReadFailed(query);
    } else {
        read = readRows(targetState, query);
    }
    // Read or failed, the list is settled: after a failure it holds what memory held.
    list.complete = true;
    return read;
}

// Memory is the truth for an object it holds: it may have moved since it was saved.
void ModelContext::appendKnownLinks(const EntityDescription& entity,
                                    const std::shared_ptr<PersistentModel>& known,
                                    QList<EntityTable::OwnerLink>& links) {
    for (const PersistentModel::Relation& relation : known->m_relations) {
        if (entity.property(relation.property).kind != PropertyKind::ToOne) {
            continue;
        }
        // The link is marked as known, so fileRows() adds the object to its owner's list but
        // leaves its own reference alone. An object without a living owner yields no link.
        if (const auto owner = relation.owner.lock()) {
            links.append({known, relation.property, owner->m_row, relation.order, true});
        }
    }
}

bool ModelContext::readRows(EntityState& entityState, QSqlQuery& query) {
    const EntityDescription& entity = *entityState.entity;
    QList<EntityTable::OwnerLink> links;
    QList<std::shared_ptr<PersistentModel>> loaded;
    while (query.next()) {
        const qint64 row = query.value(0).toLongLong();
        // An object removed in memory keeps its row in the file until the next save; without this
        // check a read in between would bring it back.
        if (entityState.deletedRows.contains(row)) {
            continue;
        }
        // One row must never become two objects. If a member moved from owner 3 to owner 7 without
        // a save, a query for owner 3 still returns its row, but the link made here leads to 7.
        if (const auto known = entityState.objects.value(row)) {
            appendKnownLinks(entity, known, links);
            continue;
        }
        loaded.append(entityState.table.read(query, links));
    }
    // SQLite reports a damaged page as an error of next(), which otherwise looks like the end
    // of the rows: the rows of a half-read table are dropped, so memory never holds half a list
    // it takes for the whole.
    if (query.lastError().isValid()) {
        noteReadFailed(query);
        return false;
    }
    fileRows(entityState, loaded, links);
    return true;
}

// Does the work of faultRelation() with the query on a worker thread. The answer is false only for
// a failed read; true also covers a stopped read or an owner that went away, so it does not prove
// that the list is whole.
QCoro::Task<bool> ModelContext::loadRelated(
    std::shared_ptr<PersistentModel> owner, int property,
    std::shared_ptr<const std::atomic<bool>> stop,
    std::function<void(const RelationRead::Rows&)> onWorker) {
    if (!owner || !relationUnread(*owner, property)) {
        co_return true;
    }
    if (m_path.isEmpty()) {
        // A store in memory has no file another connection could read.
        co_return faultRelation(*owner, property);
    }
    // The context and the owner may both be gone when the worker finishes, so the coroutine keeps
    // only weak handles to them across the wait.
    const QPointer<ModelContext> self(this);
    const std::weak_ptr<PersistentModel> weakOwner = owner;
    const EntityDescription& target = owner->entity().property(property).target();
    const int ownerProperty = owner->entity().inverseIndex(property);
    const qint64 ownerRow = owner->m_row;
    // The parameter lives as long as the coroutine, so without this reset the wait itself would
    // keep the owner alive. What is needed from it has been copied above.
    owner.reset();
    loadOwnersOf(target);
    // Saves may go on while the worker reads, yet none can change what it reads: memory reaches
    // a member of an unread list only by reading the whole list or the whole table, and either
    // makes the list whole, after which the rows read here are dropped.
    QFuture<RelationRead::Rows> reading = QtConcurrent::run(
        workerPool(), [path = m_path, table = state(target).table, ownerProperty, ownerRow,
                       home = thread(), stop, onWorker = std::move(onWorker)] {
            // The worker has its own copies of the path, the table and the row number and does not
            // touch the context, whose maps belong to the other thread.
            RelationRead::Rows rows =
                RelationRead::run(path, table, ownerProperty, ownerRow, home, stop);
            // The callback runs on the worker thread, before the rows are filed, and is skipped
            // for a failed or stopped read, so it never sees part of a list.
            if (onWorker && rows.failure.isEmpty() && !(stop && stop->load())) {
                onWorker(rows);
            }
            return rows;
        });
    RelationRead::Rows rows = co_await reading;
    // This test must come first: the lines after it use members of the context, which may have
    // been destroyed during the wait.
    if (self.isNull() || (stop && stop->load())) {
        co_return true;
    }
    const std::shared_ptr<PersistentModel> held = weakOwner.lock();
    // Another call may have read the list or deleted the owner meanwhile. Filing these rows as
    // well would repeat members, so they are dropped.
    if (!held || held->m_deleted || !relationUnread(*held, property)) {
        co_return true;
    }
    if (!rows.failure.isEmpty()) {
        noteReadFailed(rows.failure);
        held->relation(property).complete = true;
        co_return false;
    }
    fileRelation(*held, property, std::move(rows));
    co_return true;
}

// Files what the worker read. The worker could not see the maps, so the checks that readRows()
// makes row by row, for deleted and for already known objects, are made here instead.
void ModelContext::fileRelation(PersistentModel& owner, int property, RelationRead::Rows rows) {
    EntityState& entityState = state(owner.entity().property(property).target());
    QSet<const PersistentModel*> skipped;
    // A list of thousands is filed on the window's thread: its lists are made once at their size.
    QList<EntityTable::OwnerLink> links;
    links.reserve(rows.links.size());
    QList<std::shared_ptr<PersistentModel>> loaded;
    loaded.reserve(rows.objects.size());
    for (const auto& object : std::as_const(rows.objects)) {
        if (entityState.deletedRows.contains(object->m_row)) {
            skipped.insert(object.get());
        } else if (const auto known = entityState.objects.value(object->m_row)) {
            // The worker's object is a second copy of a row already in memory. Its links must go
            // with it, or the copy would end up in the owner's list; the known object's own links
            // take their place.
            skipped.insert(object.get());
            appendKnownLinks(*entityState.entity, known, links);
        } else {
            loaded.append(object);
        }
    }
    for (EntityTable::OwnerLink& link : rows.links) {
        if (!skipped.contains(link.object.get())) {
            links.append(std::move(link));
        }
    }
    fileRows(entityState, loaded, links);
    owner.relation(property).complete = true;
}

void ModelContext::fileRows(EntityState& entityState,
                            const QList<std::shared_ptr<PersistentModel>>& loaded,
                            QList<EntityTable::OwnerLink>& links) {
    const EntityDescription& entity = *entityState.entity;
    // The whole batch enters the map before any link is followed, so an object may have its owner
    // in the same batch, as in a type that refers to itself.
    for (const auto& object : loaded) {
        object->m_context = this;
        object->m_persisted = true;
        object->m_dirty = false;
        entityState.objects.insert(object->m_row, object);
    }
    // Members are appended in link order, so links with orders 2, 0, 1 fill a list as 0, 1, 2.
    // Equal orders keep the sequence in which they were read.
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const EntityTable::OwnerLink& link : std::as_const(links)) {
        const PropertyDescription& property = entity.property(link.property);
        const auto owner = state(property.target()).objects.value(link.ownerRow);
        // The owner may have been removed in memory, or its row may be absent; the object is then
        // kept without an owner.
        if (!owner) {
            continue;
        }
        if (!link.known) {
            PersistentModel::Relation& ref = link.object->relation(link.property);
            ref.owner = owner;
            ref.order = link.order;
        }
        PersistentModel::Relation& list = owner->relation(entity.inverseIndex(link.property));
        // A complete list already has its members, so appending here would repeat them.
        if (!list.complete) {
            list.objects.append(link.object);
        }
    }
}

// Gathers the object and whatever it reaches through owners and lists that this context does not
// hold yet. Owners and members point at each other, so seen is what ends the walk; objects already
// in this context end it too.
void ModelContext::collectUninserted(const std::shared_ptr<PersistentModel>& object,
                                     QList<std::shared_ptr<PersistentModel>>& graph,
                                     QSet<const PersistentModel*>& seen) {
    if (!object || object->m_context == this || seen.contains(object.get())) {
        return;
    }
    if (object->m_context) {
        throw Error(QStringLiteral("An object of another store cannot be inserted here."));
    }
    if (object->m_deleted) {
        throw Error(QStringLiteral("A deleted object cannot be inserted again."));
    }
    graph.append(object);
    seen.insert(object.get());
    for (const PersistentModel::Relation& relation : object->m_relations) {
        collectUninserted(relation.owner.lock(), graph, seen);
        for (const auto& related : relation.objects) {
            collectUninserted(related, graph, seen);
        }
    }
}

namespace {

Error uniqueClash(const EntityDescription& entity, const PropertyDescription& property,
                  const QVariant& value) {
    return Error(QStringLiteral("Another %1 with %2 \"%3\" is already stored.")
                     .arg(entity.name(), property.name, value.toString()));
}

} // namespace

// Compares each new object with those before it in the graph and with the stored ones in memory.
// The tables must have been loaded first, or values that exist only in the file would be missed.
void ModelContext::checkUnique(const QList<std::shared_ptr<PersistentModel>>& graph) {
    for (int i = 0; i < graph.size(); ++i) {
        const PersistentModel& object = *graph[i];
        const EntityDescription& entity = object.entity();
        for (const PropertyDescription& property : entity.properties()) {
            if (!property.unique) {
                continue;
            }
            const QVariant value = property.get(object);
            const auto clashes = [&](const PersistentModel& other) {
                return &other.entity() == &entity && property.get(other) == value;
            };
            // Looking only at earlier members still covers each pair once: with three new objects,
            // the third is compared with the first and second, the second with the first.
            bool taken = std::any_of(graph.begin(), graph.begin() + i,
                                     [&](const auto& other) { return clashes(*other); });
            for (const auto& stored : std::as_const(state(entity).objects)) {
                taken = taken || clashes(*stored);
            }
            if (taken) {
                throw uniqueClash(entity, property, value);
            }
        }
    }
}

// Tests a value before it is given to the object. The object itself is left out, so setting the
// value it already has is no clash. objects() loads the table first, so stored rows count too.
void ModelContext::checkUniqueValue(const PersistentModel& object, int property,
                                    const QVariant& value) {
    const EntityDescription& entity = object.entity();
    const PropertyDescription& description = entity.property(property);
    for (const auto& stored : std::as_const(objects(entity))) {
        if (stored.get() != &object && description.get(*stored) == value) {
            throw uniqueClash(entity, description, value);
        }
    }
}

// Collecting, loading and checking come before the first change to an object, so an error thrown
// there leaves nothing half inserted.
void ModelContext::insert(const std::shared_ptr<PersistentModel>& object) {
    QList<std::shared_ptr<PersistentModel>> graph;
    QSet<const PersistentModel*> seen;
    collectUninserted(object, graph, seen);
    if (graph.isEmpty()) {
        return;
    }
    for (const auto& member : std::as_const(graph)) {
        ensureLoaded(member->entity());
    }
    checkUnique(graph);
    for (const auto& member : std::as_const(graph)) {
        EntityState& entityState = state(member->entity());
        // The row number is final at once, before any save. With nextRow at 42, two new objects of
        // a type get 42 and 43, so links between them can be written as they stand.
        member->m_row = entityState.nextRow++;
        member->m_context = this;
        member->m_persisted = false;
        member->m_dirty = true;
        // A new object has nothing stored, so each of its lists is already whole.
        for (PersistentModel::Relation& relation : member->m_relations) {
            relation.complete = true;
        }
        entityState.objects.insert(member->m_row, member);
        m_dirty.insert(member.get());
    }
    noteContextChanged();
    // Signals go out after the whole graph is filed, so a listener finds owners and members in
    // place. Each type is announced once, however many objects of it came in.
    QSet<const EntityDescription*> entities;
    for (const auto& member : std::as_const(graph)) {
        if (!entities.contains(&member->entity())) {
            entities.insert(&member->entity());
            emit entityChanged(&member->entity());
        }
    }
}

void ModelContext::remove(const std::shared_ptr<PersistentModel>& object) {
    if (!object || object->m_context != this || object->m_deleted) {
        return;
    }
    const EntityDescription& entity = object->entity();
    const auto& properties = entity.properties();
    for (int i = 0; i < properties.size(); ++i) {
        const PropertyDescription& property = properties[i];
        if (property.kind == PropertyKind::ToOne) {
            object->detachFromOwner(i);
            continue;
        }
        if (property.kind != PropertyKind::ToMany) {
            continue;
        }
        const int inverse = entity.inverseIndex(i);
        // The delete rule must reach members that are still only in the file, so the list is read
        // before it is emptied.
        object->ensureRelatedLoaded(i);
        // The list is emptied at once, so that each member leaving it is no search of the list.
        const auto related = std::exchange(object->relation(i).objects, {});
        for (const auto& member : related) {
            if (property.deleteRule == DeleteRule::Cascade) {
                // The list was emptied above, so the member's reference to this owner is cleared
                // before the recursive call, which would otherwise try to detach it from that
                // list.
                member->relation(inverse).owner.reset();
                remove(member);
            } else {
                member->setRelatedOwner(inverse, nullptr);
            }
        }
    }
    object->m_deleted = true;
    object->m_dirty = false;
    // m_dirty holds plain pointers, so the entry must go before the map gives up its share of the
    // object.
    m_dirty.remove(object.get());
    EntityState& entityState = state(entity);
    entityState.objects.remove(object->m_row);
    // An object that was never saved has no row to delete: inserted and removed between two saves,
    // it leaves nothing to write.
    if (object->m_persisted) {
        m_pendingDeletes.append({m_schema.indexOf(entity), object->m_row});
        entityState.deletedRows.insert(object->m_row);
    }
    emit object->changed();
    noteContextChanged();
    emit entityChanged(&entity);
}

bool ModelContext::hasChanges() const {
    return !m_dirty.isEmpty() || !m_pendingDeletes.isEmpty();
}

// Finds the type by its name and loads its whole table if needed. An unknown type name, or a row
// that is missing or removed, gives null.
std::shared_ptr<PersistentModel> ModelContext::model(const PersistentIdentifier& id) {
    for (EntityState& entityState : m_states) {
        if (entityState.entity->name() == id.entity) {
            ensureLoaded(*entityState.entity);
            return entityState.objects.value(id.row);
        }
    }
    return nullptr;
}

void ModelContext::setWriteCheck(std::function<std::optional<QString>()> check) {
    m_writeCheck = std::move(check);
}

// Records damage found outside a read. It keeps the first text, as noteReadFailed() does, but
// emits no signal.
void ModelContext::markDamaged(const QString& damage) {
    if (m_damage.isEmpty()) {
        m_damage = damage;
        qWarning("Vantora store: %s", qUtf8Printable(m_damage));
    }
}

void ModelContext::save() {
    if (m_writeCheck && hasChanges()) {
        // The check is taken out before it is called, so it runs once, at the first save that has
        // something to write; its answer lives on in m_damage.
        const auto check = std::exchange(m_writeCheck, nullptr);
        if (const std::optional<QString> damage = check()) {
            markDamaged(*damage);
        }
    }
    if (!m_damage.isEmpty()) {
        // Writing into a damaged file would bury what a repair could still recover.
        noteSaveFailed(m_damage);
        throw Error(m_saveError);
    }
    // This comes after the damage test, so a damaged store throws even when there is nothing to
    // write.
    if (!hasChanges()) {
        return;
    }
    QSqlDatabase db = database();
    try {
        if (!db.transaction()) {
            throw Error(sqlErrorText(db.lastError()));
        }
        try {
            writeChanges(db);
            if (!db.commit()) {
                throw Error(sqlErrorText(db.lastError()));
            }
        } catch (...) {
            // Either all changes reach the file or none do. The dirty set and the pending deletes
            // are left as they were, so the next save tries the same work again.
            db.rollback();
            throw;
        }
    } catch (const Error& error) {
        noteSaveFailed(error.message());
        throw Error(m_saveError);
    }
    // The flags change only after the commit. Were m_persisted set earlier, a failed insert would
    // be retried as an update of a row that does not exist.
    for (PersistentModel* object : std::as_const(m_dirty)) {
        object->m_dirty = false;
        object->m_persisted = true;
    }
    m_dirty.clear();
    m_pendingDeletes.clear();
    for (EntityState& entityState : m_states) {
        // The deleted rows have now left the file, so reads no longer need to skip them.
        entityState.deletedRows.clear();
    }
    m_saveError.clear();
    emit saved();
}

bool ModelContext::retrySave() {
    try {
        save();
        return true;
    } catch (const Error&) {
        return false;
    }
}

void ModelContext::noteSaveFailed(const QString& reason) {
    // A damage text already names the store, so the name is added only for other reasons.
    m_saveError = reason == m_damage
                      ? QStringLiteral("Vantora could not save its changes: %1.").arg(reason)
                      : QStringLiteral("Vantora could not save its changes to %1: %2")
                            .arg(storeName(), reason);
    qWarning("Vantora store: %s", qUtf8Printable(m_saveError));
    emit saveFailed(m_saveError);
}

// Must run inside the transaction that save() opens: it throws at the first failing statement and
// relies on the rollback to undo those before it.
void ModelContext::writeChanges(QSqlDatabase& db) {
    const auto run = [](QSqlQuery& query) {
        if (!query.exec()) {
            throw Error(sqlErrorText(query.lastError()));
        }
    };
    // Deletions go first, so that a new object may take a unique value a deleted one held.
    for (const PendingDelete& pending : std::as_const(m_pendingDeletes)) {
        QSqlQuery query(db);
        query.prepare(m_states[size_t(pending.entity)].table.deleteRow());
        query.addBindValue(pending.row);
        run(query);
    }
    // Only the changed objects are visited, so a small change to a large store stays small.
    std::vector<QList<PersistentModel*>> changed(m_states.size());
    for (PersistentModel* object : std::as_const(m_dirty)) {
        changed[size_t(m_schema.indexOf(object->entity()))].append(object);
    }
    for (size_t index = 0; index < m_states.size(); ++index) {
        QList<PersistentModel*>& objects = changed[index];
        if (objects.isEmpty()) {
            continue;
        }
        std::sort(objects.begin(), objects.end(),
                  [](const auto* a, const auto* b) { return a->m_row < b->m_row; });
        const EntityTable& table = m_states[index].table;
        // Values that changed hands between rows (two apps swapping ids) are released first, as
        // the rows are written one at a time and each must obey the rule on its own.
        if (const QString clear = table.clearUniqueColumns(); !clear.isEmpty()) {
            QSqlQuery clearQuery(db);
            clearQuery.prepare(clear);
            // If rows 1 and 2 hold "a" and "b" and swap them, writing "b" to row 1 would clash
            // with row 2. Clearing both first lets either be written; new objects have no row to
            // clear.
            for (const PersistentModel* object : std::as_const(objects)) {
                if (object->m_persisted) {
                    clearQuery.addBindValue(object->m_row);
                    run(clearQuery);
                }
            }
        }
        QSqlQuery insertQuery(db);
        QSqlQuery updateQuery(db);
        // Each statement is prepared once per type and bound again for each row, so many changed
        // objects do not mean parsing the same SQL many times.
        insertQuery.prepare(table.insertRow());
        updateQuery.prepare(table.updateRow());
        for (const PersistentModel* object : std::as_const(objects)) {
            if (object->m_persisted) {
                table.bindUpdate(updateQuery, *object);
                run(updateQuery);
            } else {
                table.bindInsert(insertQuery, *object);
                run(insertQuery);
            }
        }
    }
}

// Switching on with changes waiting schedules a save for them. Switching off cancels nothing in
// the queue; autosave() checks the flag again when it runs.
void ModelContext::setAutosaveEnabled(bool enabled) {
    m_autosave = enabled;
    if (enabled && hasChanges()) {
        noteContextChanged();
    }
}

void ModelContext::noteObjectChanged(PersistentModel* object) {
    // m_dirty is a set, so an object changed many times between saves is written once, with its
    // latest values.
    m_dirty.insert(object);
    noteContextChanged();
    emit entityChanged(&object->entity());
    emit objectChanged(object);
}

void ModelContext::noteContextChanged() {
    emit changed();
    // A burst of changes shares one queued save. Removing an owner with three cascaded members
    // comes here at least four times but queues one call, which runs after the current event has
    // finished.
    if (m_autosave && !m_autosaveScheduled) {
        m_autosaveScheduled = true;
        QMetaObject::invokeMethod(this, &ModelContext::autosave, Qt::QueuedConnection);
    }
}

void ModelContext::autosave() {
    // Cleared before saving, so that a change made by a listener during the save can schedule the
    // next one.
    m_autosaveScheduled = false;
    if (!m_autosave) {
        return;
    }
    // Runs from the event loop, so nothing may escape; a failure is reported through
    // saveFailed and saveError(), and the changes stay for the next save.
    retrySave();
}

} // namespace vantora
