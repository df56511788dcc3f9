/*
 * An event filter that sits on a dialog and on its current parent. A parent change moves the
 * second filter to the new parent; a new parent, or a resize of it, passes its size to the
 * callback.
 */
#include "kit/dialogs/parent_size_follower.h"

#include <QEvent>
#include <QWidget>

namespace mofan {

void ParentSizeFollower::attach(QWidget* dialog, Apply apply)
{
    new ParentSizeFollower(dialog, std::move(apply));
}

ParentSizeFollower::ParentSizeFollower(QWidget* dialog, Apply apply)
    : QObject(dialog), dialog_(dialog), apply_(std::move(apply))
{
    dialog_->installEventFilter(this);
    watchParent();
}

void ParentSizeFollower::watchParent()
{
    QWidget* parent = dialog_->parentWidget();
    if (parent == parent_)
        return;
    if (parent_)
        parent_->removeEventFilter(this);
    parent_ = parent;
    if (!parent)
        return;
    parent->installEventFilter(this);
    apply_(dialog_, parent->size());
}

bool ParentSizeFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog_ && event->type() == QEvent::ParentChange)
        watchParent();
    else if (watched == parent_ && event->type() == QEvent::Resize)
        apply_(dialog_, parent_->size());
    // Only observes: returning false lets both widgets handle their events as usual.
    return false;
}

} // namespace mofan
