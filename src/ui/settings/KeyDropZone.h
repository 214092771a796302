#pragma once

#include <optional>

#include <QUrl>
#include <QWidget>

namespace vantora {

class CrossFade;
class KitLabel;
class PillButton;
class SymbolGlyph;

// Where the key file is dropped or chosen; it shows whether a key is loaded or the last file
// was turned away.
class KeyDropZone : public QWidget {
    Q_OBJECT

public:
    enum class Phase { idle, targeted, loaded, error };
    // A shown error outranks a drag, and a drag outranks a loaded file.
    static Phase phaseFor(const std::optional<QString>& fileError, bool targeted,
                          const std::optional<QString>& fileName, bool hasKey);

    explicit KeyDropZone(QWidget* parent = nullptr);

    void show(const std::optional<QString>& fileError, const std::optional<QString>& fileName,
              bool hasKey);
    Phase phase() const { return m_phase; }
    QString title() const;
    // The dissolve from the last look to the present one.
    const CrossFade& fade() const { return *m_fade; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A file was dropped; only the first of several is told.
    void fileDropped(const QUrl& file);
    // Choose File… was pressed.
    void chooseFileRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void apply();

    std::optional<QString> m_fileError;
    std::optional<QString> m_fileName;
    bool m_hasKey = false;
    bool m_targeted = false;
    Phase m_phase = Phase::idle;
    SymbolGlyph* m_icon;
    KitLabel* m_title;
    KitLabel* m_detail;
    PillButton* m_button;
    CrossFade* m_fade;
};

} // namespace vantora
