/*
 * Stores header fields as a flat list and finds them by scanning it, with one case-blind name
 * comparison behind every lookup and removal.
 */
#include "platform/HttpHeaders.h"

namespace vantora {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
    : m_fields(fields) {}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
    // Removing first drops all duplicates, whatever their case; the new field then goes to the
    // end, so a replaced field loses its old place in the order.
    remove(name);
    add(name, value);
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) {
    m_fields.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name) {
    m_fields.removeIf([&](const Field& field) { return sameName(field.first, name); });
}

bool HttpHeaders::contains(const QByteArray& name) const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [&](const Field& field) { return sameName(field.first, name); });
}

QByteArray HttpHeaders::value(const QByteArray& name) const {
    for (const Field& field : m_fields) {
        if (sameName(field.first, name)) {
            return field.second;
        }
    }
    return {};
}

} // namespace vantora
