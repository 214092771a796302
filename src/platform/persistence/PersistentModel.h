#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QList>
#include <QVariant>

#include "platform/Observable.h"
#include "platform/persistence/PersistentIdentifier.h"

namespace vantora {

class EntityDescription;
class EntityTable;
class ModelContext;

// Base of every stored model object. Objects are made with std::make_shared, never get a
// QObject parent, and are compared by identity: a context keeps one object per stored row, so
// two references are equal exactly when they denote the same stored object.
//
// Setters go through setIfChanged, which emits changed() once per real change and marks the
// object for the next save. Relationships are kept here generically, by property index.
class PersistentModel : public Observable, public std::enable_shared_from_this<PersistentModel> {
    Q_OBJECT

public:
    ~PersistentModel() override;

    virtual const EntityDescription& entity() const = 0;

    // Invalid until the object is inserted into a context.
    PersistentIdentifier persistentId() const;
    // The context the object lives in; null before insertion and after the store closes.
    ModelContext* context() const { return m_context; }
    bool isDeleted() const { return m_deleted; }
    // Whether the object has changes that the store has not saved yet.
    bool hasUnsavedChanges() const { return m_dirty; }


protected:
    PersistentModel();

    template<typename T, typename V>
    bool setIfChanged(T& member, V&& value) {
        if (member == value) {
            return false;
        }
        member = std::forward<V>(value);
        noteChanged();
        return true;
    }

    // The objects of the to-many relationship at property, in the order they were appended.
    QList<std::shared_ptr<PersistentModel>> relatedObjects(int property) const;
    template<typename T>
    QList<std::shared_ptr<T>> relatedObjectsAs(int property) const {
        QList<std::shared_ptr<T>> result;
        const auto objects = relatedObjects(property);
        result.reserve(objects.size());
        for (const auto& object : objects) {
            result.append(std::static_pointer_cast<T>(object));
        }
        return result;
    }
    // One attribute of each object of the to-many relationship at property, in the same order,
    // read without keeping the objects in memory when it does not hold them yet.
    QList<QVariant> relatedValues(int property, int attribute) const;
    // Appends object to the to-many relationship at property and points its inverse here,
    // taking it out of a previous owner's list. Objects related to one in a context join it.
    void appendRelated(int property, const std::shared_ptr<PersistentModel>& object);

    // The owner held by the to-one relationship at property.
    std::shared_ptr<PersistentModel> relatedOwner(int property) const;
    // Sets the owner, which appends this object to the owner's list; null takes it out.
    void setRelatedOwner(int property, const std::shared_ptr<PersistentModel>& owner);

    void noteChanged();

    // Throws vantora::Error when another live object of the context already holds value for
    // the unique attribute at property; setters of unique attributes call it before changing,
    // so the store never holds a state that cannot be saved.
    void checkUniqueValue(int property, const QVariant& value) const;

private:
    friend class EntityTable;
    friend class ModelContext;

    struct Relation {
        int property = -1;
        QList<std::shared_ptr<PersistentModel>> objects;
        std::weak_ptr<PersistentModel> owner;
        // Position among the owner's objects; kept rising so that removals need no rewrite.
        qint64 order = 0;
        // Whether objects holds every stored member; a stored owner reads its list on first use.
        bool complete = false;
    };

    Relation& relation(int property);
    const Relation* findRelation(int property) const;
    void ensureRelatedLoaded(int property) const;
    // Takes this object out of its owner's list for the to-one relationship at property.
    void detachFromOwner(int property);

    ModelContext* m_context = nullptr;
    qint64 m_row = 0;
    bool m_persisted = false;
    bool m_dirty = false;
    bool m_deleted = false;
    std::vector<Relation> m_relations;
};

} // namespace vantora
