#pragma once
// Keeps a dialog's size in step with the widget it is shown on (the modal
// barrier that covers the window): each time that parent is set or resized,
// `apply` gets the dialog and the parent's size.
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;

namespace mofan {

class ParentSizeFollower : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void(QWidget* dialog, QSize parentSize)>;

    // Owned by the dialog.
    static void attach(QWidget* dialog, Apply apply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ParentSizeFollower(QWidget* dialog, Apply apply);
    void watchParent();

    QWidget* dialog_;
    QPointer<QWidget> parent_;
    Apply apply_;
};

} // namespace mofan
