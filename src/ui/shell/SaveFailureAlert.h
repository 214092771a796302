#pragma once

#include <QObject>
#include <QPointer>

#include "ui/kit/AlertSheet.h"

namespace vantora {

class ModelContext;

// Tells the user when the store, or one of the program's own files (OwnFileSaves), could not
// save their changes, which stay in memory meanwhile, and lets them try again. One alert at a
// time, window-modal on the given window; a later failure updates its text.
class SaveFailureAlert : public QObject {
    Q_OBJECT

public:
    SaveFailureAlert(ModelContext& context, QWidget* window);

    // The alert on screen, if any.
    AlertSheet* box() const { return m_box; }

private:
    void show(const QString& reason);
    void present(const QString& reason);

    ModelContext& m_context;
    QPointer<QWidget> m_window;
    QPointer<AlertSheet> m_box;
};

} // namespace vantora
