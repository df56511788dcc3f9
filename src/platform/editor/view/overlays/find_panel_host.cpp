/*
 * Builds a new panel on each opening and discards it on dismissal, so a set panel_ means an open
 * one. Filters on the editor and the panel call place() again when either changes size.
 */
#include "platform/editor/view/overlays/find_panel_host.h"

#include "platform/editor/view/editor_widget.h"

#include <QEvent>

namespace mofan {

namespace {

constexpr int kTop = 52;
constexpr int kRight = 40;

} // namespace

FindPanelHost::FindPanelHost(EditorWidget& editor, FindPanelBuilder builder)
    : QObject(&editor), editor_(&editor), builder_(std::move(builder))
{
    editor.installEventFilter(this);
}

FindPanelHost::~FindPanelHost()
{
    delete panel_;
}

void FindPanelHost::open()
{
    if (!builder_ || !editor_)
        return;
    if (panel_) {
        panel_->raise();
        return;
    }
    // The callback may outlive this host, so it holds a guarded pointer.
    QPointer<FindPanelHost> self(this);
    panel_ = builder_(editor_->state(), [self] {
        if (self)
            self->dismiss();
    }, editor_);
    if (!panel_)
        return;
    panel_->installEventFilter(this);
    panel_->adjustSize();
    place();
    panel_->show();
    panel_->raise();
}

void FindPanelHost::dismiss()
{
    if (!panel_)
        return;
    // The panel may be inside its own close button's handler.
    QWidget* panel = panel_;
    // Cleared before hiding, so a dismissal arriving meanwhile returns early.
    panel_ = nullptr;
    panel->hide();
    panel->deleteLater();
    if (editor_)
        editor_->setFocus(Qt::OtherFocusReason);
}

void FindPanelHost::place()
{
    if (!panel_ || !editor_)
        return;
    // In an editor 1000 wide a panel of 300 goes to 660; at 320 wide the result of -20 becomes 0,
    // keeping the left edge in view.
    panel_->move(std::max(0, editor_->width() - kRight - panel_->width()), kTop);
}

bool FindPanelHost::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == editor_ && event->type() == QEvent::Resize)
        || (watched == panel_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))) {
        // Only a layout request resizes the panel; a resize just moves it, so the two do not feed
        // each other.
        if (watched == panel_ && event->type() == QEvent::LayoutRequest)
            panel_->adjustSize();
        place();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mofan
