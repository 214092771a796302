#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "ui/domain/WordChipKind.h"

namespace vantora {

class Chip;
class FlowLayout;

// A titled line of word chips ("Adds", "Drops") that follows its words in place: a keystroke
// that changes the last word rewrites that chip and leaves the others, and the line around, as
// they were.
class WordChipLine : public QWidget {
    Q_OBJECT

public:
    WordChipLine(const QString& title, WordChipKind::Role role, QWidget* parent = nullptr);

    void setWords(const QStringList& words);
    QStringList words() const;

private:
    WordChipKind::Role m_role;
    FlowLayout* m_flow;
    QWidget* m_chipBox;
    QList<Chip*> m_chips;
};

} // namespace vantora
