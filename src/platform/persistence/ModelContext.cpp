#include "platform/persistence/ModelContext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/Error.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/SqlText.h"

namespace vantora {

ModelContext::ModelContext(const SchemaDescription& schema, QString connectionName)
    : m_schema(schema)
    , m_connectionName(std::move(connectionName)) {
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
            state.nextRow = query.value(0).toLongLong() + 1;
        }
    }
}

ModelContext::~ModelContext() {
    // Changes made just before the store closes still reach the file when autosave is on.
    if (m_autosave && hasChanges()) {
        try {
            save();
        } catch (const Error& error) {
            qWarning("Vantora store: the last changes could not be saved: %s", error.what());
        }
    }
    for (EntityState& state : m_states) {
        for (const auto& object : std::as_const(state.objects)) {
            object->m_context = nullptr;
        }
    }
}

QSqlDatabase ModelContext::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

ModelContext::EntityState& ModelContext::state(const EntityDescription& entity) {
    const int index = m_schema.indexOf(entity);
    if (index < 0) {
        throw Error(QStringLiteral("The store has no type named %1.").arg(entity.name()));
    }
    return m_states[size_t(index)];
}

const QMap<qint64, std::shared_ptr<PersistentModel>>&
ModelContext::objects(const EntityDescription& entity) {
    ensureLoaded(entity);
    return state(entity).objects;
}

void ModelContext::ensureLoaded(const EntityDescription& entity) {
    EntityState& entityState = state(entity);
    if (entityState.loaded || entityState.loading) {
        return;
    }
    entityState.loading = true;
    try {
        load(entityState);
    } catch (...) {
        entityState.loading = false;
        throw;
    }
    entityState.loading = false;
    entityState.loaded = true;
}

void ModelContext::load(EntityState& entityState) {
    const EntityDescription& entity = *entityState.entity;
    // Owners come first, so that every stored owner reference finds its object.
    for (const PropertyDescription& property : entity.properties()) {
        if (property.kind == PropertyKind::ToOne) {
            ensureLoaded(property.target());
        }
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(entityState.table.selectAll())) {
        throw Error(sqlErrorText(query.lastError()));
    }
    QList<EntityTable::OwnerLink> links;
    QList<std::shared_ptr<PersistentModel>> loaded;
    while (query.next()) {
        loaded.append(entityState.table.read(query, links));
    }
    for (const auto& object : std::as_const(loaded)) {
        object->m_context = this;
        object->m_persisted = true;
        object->m_dirty = false;
        entityState.objects.insert(object->m_row, object);
    }
    std::stable_sort(links.begin(), links.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (const EntityTable::OwnerLink& link : std::as_const(links)) {
        const PropertyDescription& property = entity.property(link.property);
        const auto& owners = state(property.target()).objects;
        const auto owner = owners.value(link.ownerRow);
        if (!owner) {
            continue;
        }
        PersistentModel::Relation& ref = link.object->relation(link.property);
        ref.owner = owner;
        ref.order = link.order;
        owner->relation(entity.inverseIndex(link.property)).objects.append(link.object);
    }
}

void ModelContext::collectUninserted(const std::shared_ptr<PersistentModel>& object,
                                     QList<std::shared_ptr<PersistentModel>>& graph) {
    if (!object || object->m_context == this || graph.contains(object)) {
        return;
    }
    if (object->m_context) {
        throw Error(QStringLiteral("An object of another store cannot be inserted here."));
    }
    if (object->m_deleted) {
        throw Error(QStringLiteral("A deleted object cannot be inserted again."));
    }
    graph.append(object);
    for (const PersistentModel::Relation& relation : object->m_relations) {
        collectUninserted(relation.owner.lock(), graph);
        for (const auto& related : relation.objects) {
            collectUninserted(related, graph);
        }
    }
}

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
            bool taken = std::any_of(graph.begin(), graph.begin() + i,
                                     [&](const auto& other) { return clashes(*other); });
            for (const auto& stored : std::as_const(state(entity).objects)) {
                taken = taken || clashes(*stored);
            }
            if (taken) {
                throw Error(QStringLiteral("Another %1 with %2 \"%3\" is already stored.")
                                .arg(entity.name(), property.name, value.toString()));
            }
        }
    }
}

void ModelContext::insert(const std::shared_ptr<PersistentModel>& object) {
    QList<std::shared_ptr<PersistentModel>> graph;
    collectUninserted(object, graph);
    if (graph.isEmpty()) {
        return;
    }
    for (const auto& member : std::as_const(graph)) {
        ensureLoaded(member->entity());
    }
    checkUnique(graph);
    for (const auto& member : std::as_const(graph)) {
        EntityState& entityState = state(member->entity());
        member->m_row = entityState.nextRow++;
        member->m_context = this;
        member->m_persisted = false;
        member->m_dirty = true;
        entityState.objects.insert(member->m_row, member);
        m_dirty.insert(member.get());
    }
    noteContextChanged();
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
        for (const auto& related : object->relatedObjects(i)) {
            if (property.deleteRule == DeleteRule::Cascade) {
                remove(related);
            } else {
                related->setRelatedOwner(inverse, nullptr);
            }
        }
    }
    object->m_deleted = true;
    object->m_dirty = false;
    m_dirty.remove(object.get());
    EntityState& entityState = state(entity);
    entityState.objects.remove(object->m_row);
    if (object->m_persisted) {
        m_pendingDeletes.append({m_schema.indexOf(entity), object->m_row});
    }
    emit object->changed();
    noteContextChanged();
}

bool ModelContext::hasChanges() const {
    return !m_dirty.isEmpty() || !m_pendingDeletes.isEmpty();
}

std::shared_ptr<PersistentModel> ModelContext::model(const PersistentIdentifier& id) {
    for (EntityState& entityState : m_states) {
        if (entityState.entity->name() == id.entity) {
            ensureLoaded(*entityState.entity);
            return entityState.objects.value(id.row);
        }
    }
    return nullptr;
}

void ModelContext::save() {
    if (!hasChanges()) {
        return;
    }
    QSqlDatabase db = database();
    if (!db.transaction()) {
        throw Error(sqlErrorText(db.lastError()));
    }
    try {
        writeChanges(db);
        if (!db.commit()) {
            throw Error(sqlErrorText(db.lastError()));
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    for (PersistentModel* object : std::as_const(m_dirty)) {
        object->m_dirty = false;
        object->m_persisted = true;
    }
    m_dirty.clear();
    m_pendingDeletes.clear();
    emit saved();
}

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
    for (EntityState& entityState : m_states) {
        QSqlQuery insertQuery(db);
        QSqlQuery updateQuery(db);
        bool prepared = false;
        for (const auto& object : std::as_const(entityState.objects)) {
            if (!object->m_dirty) {
                continue;
            }
            if (!prepared) {
                insertQuery.prepare(entityState.table.insertRow());
                updateQuery.prepare(entityState.table.updateRow());
                prepared = true;
            }
            if (object->m_persisted) {
                entityState.table.bindUpdate(updateQuery, *object);
                run(updateQuery);
            } else {
                entityState.table.bindInsert(insertQuery, *object);
                run(insertQuery);
            }
        }
    }
}

void ModelContext::setAutosaveEnabled(bool enabled) {
    m_autosave = enabled;
    if (enabled && hasChanges()) {
        noteContextChanged();
    }
}

void ModelContext::noteObjectChanged(PersistentModel* object) {
    m_dirty.insert(object);
    noteContextChanged();
}

void ModelContext::noteContextChanged() {
    emit changed();
    if (m_autosave && !m_autosaveScheduled) {
        m_autosaveScheduled = true;
        QMetaObject::invokeMethod(this, &ModelContext::autosave, Qt::QueuedConnection);
    }
}

void ModelContext::autosave() {
    m_autosaveScheduled = false;
    if (!m_autosave) {
        return;
    }
    try {
        save();
    } catch (const std::exception& error) {
        // Runs from the event loop, so nothing may escape; the changes stay for the next save.
        qWarning("Vantora store: saving failed: %s", error.what());
        emit saveFailed(QString::fromUtf8(error.what()));
    }
}

} // namespace vantora
