/*
 * Keeps the metadata drafts in memory and writes the whole list to one JSON file after each
 * change. The constructor fills the list from the file; add, update and setStatus then alter it,
 * announce the change and save, in that order, so the change stands in memory even when the write
 * fails. The outcome of the latest save stays in m_saveError, which decides whether a retry
 * request does anything.
 */
#include "publish/DraftStore.h"

#include <algorithm>

#include <QDir>
#include <QJsonArray>

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/OwnFileSaves.h"
#include "platform/TextForms.h"

namespace vantora {

DraftStore::DraftStore(const QString& folder, QObject* parent)
    : Observable(parent)
    , m_file(QDir(folder.isEmpty() ? AppPaths::applicationSupport() : folder)
                 .filePath(QStringLiteral("drafts.json"))) {
    m_file.load(
        [this](const QJsonObject& object) { m_drafts.append(PlanDraft::fromJson(object)); });
    // Saves again only after a failure, so a retry meant for other files neither rewrites this one
    // nor creates it early.
    connect(&OwnFileSaves::shared(), &OwnFileSaves::retryRequested, this, [this] {
        if (m_saveError) {
            save();
        }
    });
}

QList<PlanDraft> DraftStore::pending(const std::optional<QString>& appId) const {
    QList<PlanDraft> found;
    for (const PlanDraft& draft : m_drafts) {
        if (draft.status == PlanDraft::Status::pending && (!appId || draft.appId == *appId)) {
            found.append(draft);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const PlanDraft& a, const PlanDraft& b) {
        return a.createdAt > b.createdAt;
    });
    return found;
}

std::optional<PlanDraft> DraftStore::draft(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    if (index < 0) {
        return std::nullopt;
    }
    return m_drafts[index];
}

bool DraftStore::add(const PlanDraft& draft) {
    // Must come before the append: when it throws, the list is still unchanged.
    draft.checkHashedFields();
    m_drafts.append(draft);
    notifyChanged();
    return save();
}

bool DraftStore::update(const QUuid& id, const std::optional<QString>& name,
                        const std::optional<QString>& subtitle,
                        const std::optional<QString>& keywords,
                        const MetadataValidation& validation) {
    const qsizetype index = indexOf(id);
    if (index < 0 || m_drafts[index].status != PlanDraft::Status::pending) {
        // Nothing was changed, so nothing is left unsaved; false is kept for a failed write.
        return true;
    }
    // Edits a copy, so that a throw from checkHashedFields leaves the stored draft as it was.
    PlanDraft edited = m_drafts[index];
    edited.name = TextForms::trimmedOrAbsent(name);
    edited.subtitle = TextForms::trimmedOrAbsent(subtitle);
    edited.keywords = TextForms::trimmedOrAbsent(keywords);
    edited.checkHashedFields();
    edited.validation = validation;
    edited.updatedAt = Clock::current().now();
    m_drafts[index] = edited;
    notifyChanged();
    return save();
}

bool DraftStore::setStatus(const QUuid& id, PlanDraft::Status status) {
    const qsizetype index = indexOf(id);
    if (index < 0) {
        return true;
    }
    m_drafts[index].status = status;
    m_drafts[index].updatedAt = Clock::current().now();
    notifyChanged();
    return save();
}

qsizetype DraftStore::indexOf(const QUuid& id) const {
    for (qsizetype i = 0; i < m_drafts.size(); ++i) {
        if (m_drafts[i].id == id) {
            return i;
        }
    }
    return -1;
}

bool DraftStore::save() {
    QJsonArray records;
    for (const PlanDraft& draft : m_drafts) {
        records.append(draft.toJson());
    }
    // Every save carries all drafts, so it also writes changes an earlier failed save left behind,
    // and success clears the old error.
    m_saveError = m_file.save(records);
    return !m_saveError;
}

} // namespace vantora
