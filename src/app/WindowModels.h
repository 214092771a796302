#pragma once

#include <QList>
#include <QPointer>

namespace vantora {

class WindowModel;

// The models of the open main windows, so a change that concerns every window (an app deleted
// in one of them) reaches all. A window's model leaves the list when it is destroyed.
class WindowModels {
public:
    void add(WindowModel* model);
    QList<WindowModel*> all() const;

private:
    QList<QPointer<WindowModel>> m_models;
};

} // namespace vantora
