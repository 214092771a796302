/*
 * Lays out one model type as a table, builds the SQL text for it, and carries objects to and from
 * its rows. The constructor fixes the column list, and the statements, the binding and the reading
 * all walk that list in the same order, so values meet their columns by position and not by name.
 * Owners are stored as row numbers; reading a row leaves them as links for the caller to resolve.
 */
#include "platform/persistence/EntityTable.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include "platform/Error.h"
#include "platform/persistence/EntityDescription.h"
#include "platform/persistence/PersistentModel.h"

namespace vantora {

namespace {

const QString rowColumn = QStringLiteral("_pk");

// Escapes nothing inside the name; this holds because checkIdentifier() refuses a schema name that
// contains a quote.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// Names reach SQL text, so only plain identifiers from the schema are accepted.
void checkIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!plain.match(name).hasMatch()) {
        throw Error(QStringLiteral("The store schema holds the unusable name \"%1\".").arg(name));
    }
}

QString sqlType(AttributeType type) {
    switch (type) {
    case AttributeType::Text:
    case AttributeType::Uuid:
        return QStringLiteral("TEXT");
    case AttributeType::Double:
        return QStringLiteral("REAL");
    case AttributeType::Bytes:
        return QStringLiteral("BLOB");
    // Dates are stored as milliseconds and booleans as 0 or 1, so they share the integer type with
    // Int64.
    case AttributeType::Date:
    case AttributeType::Bool:
    case AttributeType::Int64:
        break;
    }
    return QStringLiteral("INTEGER");
}

// Dates are kept as whole milliseconds since 1970 UTC; texts and bytes are never bound as
// NULL unless absent, so an empty value reads back as empty rather than missing.
QVariant toSql(const PropertyDescription& property, const QVariant& value) {
    if (!value.isValid()) {
        return QVariant();
    }
    switch (property.type) {
    case AttributeType::Text: {
        const QString text = value.toString();
        // Qt binds a null QString as NULL, so a null text is swapped for an empty one that is not
        // null.
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    }
    case AttributeType::Date: {
        const QDateTime date = value.toDateTime();
        // An invalid date has no milliseconds to store and becomes NULL; one and a half seconds
        // after the start of 1970 UTC becomes 1500.
        return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
    }
    case AttributeType::Bool:
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case AttributeType::Double:
        return QVariant(value.toDouble());
    case AttributeType::Int64:
        return QVariant(value.toLongLong());
    case AttributeType::Uuid:
        return QVariant(value.toUuid().toString(QUuid::WithoutBraces));
    case AttributeType::Bytes: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isNull() ? QVariant(QByteArray("")) : QVariant(bytes);
    }
    }
    return QVariant();
}

// Stands in for NULL in a property that is neither optional nor has a default, so its setter still
// gets a value of the right type.
QVariant emptyValue(AttributeType type) {
    switch (type) {
    case AttributeType::Text:
        return QString();
    case AttributeType::Date:
        return QDateTime();
    case AttributeType::Bool:
        return false;
    case AttributeType::Double:
        return 0.0;
    case AttributeType::Int64:
        return qint64(0);
    case AttributeType::Uuid:
        return QUuid();
    case AttributeType::Bytes:
        return QByteArray();
    }
    return QVariant();
}

QVariant fromSql(const PropertyDescription& property, const QSqlQuery& query, int column) {
    if (query.isNull(column)) {
        // A NULL gives the default first, then absence for an optional property, then the type's
        // empty value: an Int64 that is not optional and has no default reads as 0.
        if (property.defaultValue) {
            return *property.defaultValue;
        }
        return property.optional ? QVariant() : emptyValue(property.type);
    }
    const QVariant raw = query.value(column);
    switch (property.type) {
    case AttributeType::Text:
        return raw.toString();
    case AttributeType::Date:
        // The stored number keeps the instant but not the time zone the date was set in, so each
        // date comes back in UTC.
        return QDateTime::fromMSecsSinceEpoch(raw.toLongLong(), Qt::UTC);
    case AttributeType::Bool:
        return raw.toLongLong() != 0;
    case AttributeType::Double:
        return raw.toDouble();
    case AttributeType::Int64:
        return raw.toLongLong();
    case AttributeType::Uuid:
        return QUuid::fromString(raw.toString());
    case AttributeType::Bytes:
        return raw.toByteArray();
    }
    return QVariant();
}

} // namespace

EntityTable::EntityTable(const EntityDescription& entity)
    : m_entity(&entity)
    , m_table(quoted(entity.name())) {
    // m_table already holds the name by now, but throwing here means no table object with a
    // refused name ever exists to build SQL from it.
    checkIdentifier(entity.name());
    const auto& properties = entity.properties();
    for (int i = 0; i < properties.size(); ++i) {
        const PropertyDescription& property = properties[i];
        checkIdentifier(property.name);
        switch (property.kind) {
        case PropertyKind::Attribute:
            m_columns.append({property.name, i, Column::Value});
            break;
        case PropertyKind::ToOne:
            m_columns.append({property.name, i, Column::OwnerRow});
            // The order column has to follow its owner column, because read() puts the order on
            // the link that the owner column has just made. A to-one property "folder" at index 2
            // gives "folder" and "_order_folder", both pointing back to property 2.
            m_columns.append({QStringLiteral("_order_") + property.name, i, Column::OwnerOrder});
            break;
        // A to-many relationship takes no column in this table; the rows on its other side name
        // their owner in their own to-one column.
        case PropertyKind::ToMany:
            break;
        }
    }
}

// The table comes before its indexes, which need it to exist. ModelContainer runs these statements
// at every opening, which IF NOT EXISTS allows; a table that is already there keeps the columns it
// has.
QStringList EntityTable::createStatements() const {
    QStringList definitions{quoted(rowColumn) + QStringLiteral(" INTEGER PRIMARY KEY")};
    QStringList indexes;
    for (const Column& column : m_columns) {
        const PropertyDescription& property = m_entity->property(column.property);
        QString definition = quoted(column.name) + QLatin1Char(' ');
        if (column.role == Column::Value) {
            definition += sqlType(property.type);
            if (property.unique) {
                // SQLite lets NULL repeat in a UNIQUE column, so several rows may lack the value.
                definition += QStringLiteral(" UNIQUE");
            }
        } else {
            definition += QStringLiteral("INTEGER");
        }
        definitions.append(definition);
        if (column.role == Column::OwnerRow) {
            // selectByOwner() and selectValueByOwner() filter on this column; without the index
            // each would scan the whole table.
            indexes.append(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                               .arg(quoted(m_entity->name() + QLatin1Char('_') + column.name),
                                    m_table, quoted(column.name)));
        }
    }
    QStringList statements{QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                               .arg(m_table, definitions.join(QStringLiteral(", ")))};
    return statements + indexes;
}

QString EntityTable::quotedColumns() const {
    QStringList names;
    for (const Column& column : m_columns) {
        names.append(quoted(column.name));
    }
    return names.join(QStringLiteral(", "));
}

// The row number comes first and the columns after it, which is the layout read() expects.
QString EntityTable::selectAll() const {
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
        .arg(quoted(rowColumn), quotedColumns(), m_table);
}

// Yields the same columns as selectAll(), so read() can take its rows too. The property must be a
// to-one relationship, as a to-many has no column to compare.
QString EntityTable::selectByOwner(int property) const {
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
        .arg(quoted(rowColumn), quotedColumns(), m_table,
             quoted(m_entity->property(property).name));
}

QString EntityTable::selectValueByOwner(int property, int attribute) const {
    const QString owner = m_entity->property(property).name;
    // Rows with equal order values fall back to the row number, which keeps the result the same
    // from one run to the next.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %5")
        .arg(quoted(m_entity->property(attribute).name), m_table, quoted(owner),
             quoted(QStringLiteral("_order_") + owner), quoted(rowColumn));
}

QVariant EntityTable::readValue(const QSqlQuery& query, int column, int attribute) const {
    return fromSql(m_entity->property(attribute), query, column);
}

// On an empty table MAX still yields one row, and that row holds NULL.
QString EntityTable::selectMaxRow() const {
    return QStringLiteral("SELECT MAX(%1) FROM %2").arg(quoted(rowColumn), m_table);
}

QString EntityTable::insertRow() const {
    // One mark for each column and one more for the row number: three columns give four marks.
    QStringList marks(m_columns.size() + 1, QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
        .arg(m_table, quoted(rowColumn), quotedColumns(), marks.join(QStringLiteral(", ")));
}

// The row number is the last mark here but the first in insertRow(), which is why bindUpdate() and
// bindInsert() bind it at opposite ends.
QString EntityTable::updateRow() const {
    QStringList assignments;
    for (const Column& column : m_columns) {
        assignments.append(quoted(column.name) + QStringLiteral(" = ?"));
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(m_table, assignments.join(QStringLiteral(", ")), quoted(rowColumn));
}

QString EntityTable::deleteRow() const {
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, quoted(rowColumn));
}

QString EntityTable::clearUniqueColumns() const {
    QStringList assignments;
    for (const Column& column : m_columns) {
        if (column.role == Column::Value && m_entity->property(column.property).unique) {
            assignments.append(quoted(column.name) + QStringLiteral(" = NULL"));
        }
    }
    // With nothing to set, the statement would not be valid SQL, so the caller gets an empty text
    // and has to skip it.
    if (assignments.isEmpty()) {
        return QString();
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(m_table, assignments.join(QStringLiteral(", ")), quoted(rowColumn));
}

// Values are bound by position, so every path through the loop must bind exactly one value per
// column; a missed one would shift all that follow.
void EntityTable::bindColumns(QSqlQuery& query, const PersistentModel& object) const {
    for (const Column& column : m_columns) {
        const PropertyDescription& property = m_entity->property(column.property);
        if (column.role == Column::Value) {
            query.addBindValue(toSql(property, property.get(object)));
            continue;
        }
        const PersistentModel::Relation* relation = object.findRelation(column.property);
        const auto owner = relation ? relation->owner.lock() : nullptr;
        // With no relation, or an owner that no longer exists, both the owner and the order column
        // are bound as NULL.
        if (!owner) {
            query.addBindValue(QVariant());
        } else if (column.role == Column::OwnerRow) {
            // The owner's row number is taken as it stands, so it must be assigned before this
            // object is bound. The owner's row itself may be written later, since the table
            // declares no foreign key.
            query.addBindValue(owner->m_row);
        } else {
            query.addBindValue(relation->order);
        }
    }
}

void EntityTable::bindInsert(QSqlQuery& query, const PersistentModel& object) const {
    query.addBindValue(object.m_row);
    bindColumns(query, object);
}

void EntityTable::bindUpdate(QSqlQuery& query, const PersistentModel& object) const {
    bindColumns(query, object);
    query.addBindValue(object.m_row);
}

std::shared_ptr<PersistentModel> EntityTable::read(const QSqlQuery& query,
                                                   QList<OwnerLink>& links) const {
    std::shared_ptr<PersistentModel> object = m_entity->make();
    object->m_row = query.value(0).toLongLong();
    // Points into links, where an append may move the elements. That is harmless here because the
    // one append below sets the pointer anew.
    OwnerLink* link = nullptr;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        // Column 0 of the query is the row number, so m_columns[0] is found at 1.
        const int sqlColumn = i + 1;
        switch (column.role) {
        case Column::Value: {
            const PropertyDescription& property = m_entity->property(column.property);
            property.set(*object, fromSql(property, query, sqlColumn));
            break;
        }
        case Column::OwnerRow:
            // Forgets the previous relationship's link. If the first owner were row 7 with order 2
            // and the second NULL, the second order column would otherwise overwrite that 2.
            link = nullptr;
            if (!query.isNull(sqlColumn)) {
                // The owner may not be loaded yet, so its row number is noted instead of a
                // pointer; the order stays 0 until the next column fills it in.
                links.append(
                    {object, column.property, query.value(sqlColumn).toLongLong(), 0, false});
                link = &links.last();
            }
            break;
        case Column::OwnerOrder:
            if (link) {
                link->order = query.value(sqlColumn).toLongLong();
            }
            break;
        }
    }
    return object;
}

} // namespace vantora
