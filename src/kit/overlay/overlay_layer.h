#pragma once
// The overlay layer of a window: floating controls (popovers, tooltips, select
// lists) are widgets inserted here. Entries cover the whole window, stay above
// the window's other children in insertion order and follow its size. An
// entry that should only take the pointer in part of the window sets a mask.
#include <QObject>
#include <QPointer>
#include <QList>

class QWidget;

namespace mofan {

class OverlayLayer : public QObject {
    Q_OBJECT
public:
    // The layer of the window that `widget` belongs to, created on first use.
    static OverlayLayer* of(QWidget* widget);

    QWidget* window() const;
    void insert(QWidget* entry);
    // Takes the entry out and deletes it (later, so it may be removed from
    // inside its own event handlers).
    void remove(QWidget* entry);
    QList<QWidget*> entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayLayer(QWidget* window);
    void restack();

    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> entries_;
    bool restacking_ = false;
};

} // namespace mofan
