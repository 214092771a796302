/*
 * Holds guarded pointers, which turn null when their model is destroyed; listing skips the null
 * ones and the next add drops them.
 */
#include "app/WindowModels.h"

#include "app/WindowModel.h"

namespace vantora {

void WindowModels::add(WindowModel* model) {
    m_models.removeIf([](const QPointer<WindowModel>& held) { return held.isNull(); });
    m_models.append(model);
}

QList<WindowModel*> WindowModels::all() const {
    QList<WindowModel*> models;
    for (const QPointer<WindowModel>& held : m_models) {
        if (!held.isNull()) {
            models.append(held.data());
        }
    }
    return models;
}

} // namespace vantora
