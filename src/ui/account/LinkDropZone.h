#pragma once

#include <optional>

#include <QList>
#include <QUrl>
#include <QWidget>

namespace vantora {

// A dashed strip that takes App Store links dragged from a browser; other drops are refused.
class LinkDropZone : public QWidget {
    Q_OBJECT

public:
    explicit LinkDropZone(QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    // What a drop of these links does; true when one was taken.
    bool take(const QList<QUrl>& urls);

signals:
    // An App Store link was dropped or taken.
    void linkDropped(const QUrl& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool m_targeted = false;
};

} // namespace vantora
