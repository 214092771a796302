#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace vantora {

class EntityDescription;
class PersistentModel;

// The table that holds one model type: the SQL text of its statements and the translation of
// an object to and from a row. Every identifier in the SQL comes from the compiled-in schema;
// every value travels as a bound parameter.
class EntityTable {
public:
    // A stored owner reference read from a row, resolved once all rows are read.
    struct OwnerLink {
        std::shared_ptr<PersistentModel> object;
        int property = -1;
        qint64 ownerRow = 0;
        qint64 order = 0;
        // The object was already in memory, which knows its owner better than the row.
        bool known = false;
    };

    explicit EntityTable(const EntityDescription& entity);

    const EntityDescription& entity() const { return *m_entity; }

    QStringList createStatements() const;
    QString selectAll() const;
    // The rows whose owner through the to-one relationship at property is the bound row.
    QString selectByOwner(int property) const;
    // One attribute of the rows whose owner through the to-one relationship at property is the
    // bound row, in the order the owner's list keeps them.
    QString selectValueByOwner(int property, int attribute) const;
    QString selectMaxRow() const;
    QString insertRow() const;
    QString updateRow() const;
    QString deleteRow() const;
    // Sets the unique columns of the bound row to NULL; empty for a type without them.
    QString clearUniqueColumns() const;

    // Binds the object's values for insertRow() or updateRow().
    void bindInsert(QSqlQuery& query, const PersistentModel& object) const;
    void bindUpdate(QSqlQuery& query, const PersistentModel& object) const;
    // Makes an object from the current row of a selectAll() query; its owner references are
    // appended to links.
    std::shared_ptr<PersistentModel> read(const QSqlQuery& query, QList<OwnerLink>& links) const;
    // The attribute's value in the query's column, as read() would give it to an object.
    QVariant readValue(const QSqlQuery& query, int column, int attribute) const;

private:
    struct Column {
        QString name;
        int property = -1;
        enum Role { Value, OwnerRow, OwnerOrder } role = Value;
    };

    void bindColumns(QSqlQuery& query, const PersistentModel& object) const;
    QString quotedColumns() const;

    const EntityDescription* m_entity;
    QString m_table;
    QList<Column> m_columns;
};

} // namespace vantora
