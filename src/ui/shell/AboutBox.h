#pragma once

#include <QDialog>

namespace vantora {

// The About box: the program's icon, its name, and its version with the build in brackets.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    // "Version 0.1.0 (1)".
    static QString versionLine();
};

} // namespace vantora
