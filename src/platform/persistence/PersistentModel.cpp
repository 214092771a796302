/*
 * Keeps the two ends of each relationship in step and reports an object's changes to the context
 * it lives in. An owner holds its members by shared pointer in list order, while a member points
 * back weakly and carries its position, so the pair never keeps itself alive. Linking goes through
 * appendRelated, also when the member sets its owner, and unlinking through detachFromOwner. With
 * a context, a list is completed from the store before use; without one, memory alone answers.
 */
#include "platform/persistence/PersistentModel.h"

#include "platform/Error.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/ModelContext.h"

namespace vantora {

PersistentModel::PersistentModel() = default;

PersistentModel::~PersistentModel() = default;

PersistentIdentifier PersistentModel::persistentId() const {
    if (m_row == 0) {
        return {};
    }
    return {entity().name(), m_row};
}

void PersistentModel::noteChanged() {
    // An object outside a context, or a deleted one, is not marked for saving but still tells its
    // observers.
    if (m_context && !m_deleted) {
        m_dirty = true;
        m_context->noteObjectChanged(this);
    }
    notifyChanged();
}

// Adding an entry can move the vector's storage, so a reference obtained earlier from the same
// object may dangle after a call for a new property.
PersistentModel::Relation& PersistentModel::relation(int property) {
    for (Relation& relation : m_relations) {
        if (relation.property == property) {
            return relation;
        }
    }
    m_relations.push_back(Relation{property, {}, {}, 0, false});
    return m_relations.back();
}

const PersistentModel::Relation* PersistentModel::findRelation(int property) const {
    for (const Relation& relation : m_relations) {
        if (relation.property == property) {
            return &relation;
        }
    }
    return nullptr;
}

void PersistentModel::ensureRelatedLoaded(int property) const {
    if (m_context) {
        // Reading a stored list is not a change of this object, only of what memory holds.
        m_context->faultRelation(const_cast<PersistentModel&>(*this), property);
    }
}

void PersistentModel::checkUniqueValue(int property, const QVariant& value) const {
    if (m_context && !m_deleted) {
        m_context->checkUniqueValue(*this, property, value);
    }
}

QList<std::shared_ptr<PersistentModel>> PersistentModel::relatedObjects(int property) const {
    Q_ASSERT(entity().property(property).kind == PropertyKind::ToMany);
    ensureRelatedLoaded(property);
    const Relation* found = findRelation(property);
    return found ? found->objects : QList<std::shared_ptr<PersistentModel>>();
}

QList<QVariant> PersistentModel::relatedValues(int property, int attribute) const {
    Q_ASSERT(entity().property(property).kind == PropertyKind::ToMany);
    if (m_context) {
        // Reading a stored list is not a change of this object, only of what memory holds.
        return m_context->relatedValues(const_cast<PersistentModel&>(*this), property, attribute);
    }
    QList<QVariant> values;
    if (const Relation* found = findRelation(property)) {
        // The attribute index counts in the member type's description, not in this object's own.
        const PropertyDescription& read = entity().property(property).target().property(attribute);
        for (const auto& object : found->objects) {
            values.append(read.get(*object));
        }
    }
    return values;
}

// Null when no owner was set and also when the owner has been destroyed, since the link is weak.
std::shared_ptr<PersistentModel> PersistentModel::relatedOwner(int property) const {
    Q_ASSERT(entity().property(property).kind == PropertyKind::ToOne);
    const Relation* found = findRelation(property);
    return found ? found->owner.lock() : nullptr;
}

void PersistentModel::appendRelated(int property, const std::shared_ptr<PersistentModel>& object) {
    Q_ASSERT(entity().property(property).kind == PropertyKind::ToMany);
    if (!object) {
        return;
    }
    if (m_deleted || object->m_deleted) {
        throw Error(QStringLiteral("A deleted object cannot be related to another object."));
    }
    if (m_context && object->m_context && m_context != object->m_context) {
        throw Error(QStringLiteral("Objects of two different stores cannot be related."));
    }
    // Whichever side lives in a context brings the other along, so a saved child never points
    // at an owner the store does not know.
    if (ModelContext* context = m_context ? m_context : object->m_context) {
        // Both joins run before any link is touched, so an insert that throws leaves the two
        // relations as they were.
        context->insert(shared_from_this());
        context->insert(object);
    }
    // Has to follow the joins, which may have just given this object its context, and precede the
    // position below, which is taken from the last member.
    ensureRelatedLoaded(property);
    const int inverse = entity().inverseIndex(property);
    // Both sides are kept in step, so the object's owner tells whether it is already listed
    // here without a scan of the list.
    if (const Relation* current = object->findRelation(inverse);
        current && current->owner.lock().get() == this) {
        return;
    }
    Relation& mine = relation(property);
    // Must run before the new owner is set, because it clears the member's owner link.
    object->detachFromOwner(inverse);
    Relation& theirs = object->relation(inverse);
    // Positions 0, 1, 2 with the middle member removed leave 0 and 2, and the next one appended
    // gets 3.
    theirs.order = mine.objects.isEmpty() ? 0 : mine.objects.last()->relation(inverse).order + 1;
    theirs.owner = weak_from_this();
    mine.objects.append(object);
    // The link and position are kept on the member, so it is the one marked for saving; the owner
    // only notifies.
    object->noteChanged();
    notifyChanged();
}

void PersistentModel::setRelatedOwner(int property, const std::shared_ptr<PersistentModel>& owner) {
    Q_ASSERT(entity().property(property).kind == PropertyKind::ToOne);
    if (owner) {
        owner->appendRelated(entity().inverseIndex(property), shared_from_this());
        return;
    }
    if (relatedOwner(property)) {
        detachFromOwner(property);
        noteChanged();
    }
}

// Marks nothing for saving; the callers do that once the new state is in place.
void PersistentModel::detachFromOwner(int property) {
    Relation& mine = relation(property);
    const std::shared_ptr<PersistentModel> owner = mine.owner.lock();
    mine.owner.reset();
    if (!owner) {
        return;
    }
    Relation& list = owner->relation(entity().inverseIndex(property));
    // The owner notifies only if its list in memory held this object.
    if (list.objects.removeOne(shared_from_this())) {
        owner->notifyChanged();
    }
}

} // namespace vantora
