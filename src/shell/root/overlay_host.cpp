/*
 * Stacks floating widgets over one content widget and keeps the filling ones at the host's size.
 * Content and entries are held through guarded pointers, so a widget deleted elsewhere turns null
 * and is skipped. One host at a time is the global one, which of() falls back to for widgets
 * outside any host.
 */
#include "shell/root/overlay_host.h"

#include <QResizeEvent>

namespace mofan {

namespace {
QPointer<OverlayHost>& globalHost()
{
    static QPointer<OverlayHost> host;
    return host;
}
} // namespace

OverlayHost::OverlayHost(QWidget* parent) : QWidget(parent) {}

OverlayHost::~OverlayHost()
{
    // Clears the global pointer only if it still names this host, since a newer host may have
    // taken its place.
    if (globalHost() == this)
        globalHost() = nullptr;
}

void OverlayHost::setContent(QWidget* content)
{
    // Setting the same widget again must stop here, or the content would be scheduled for deletion
    // and then kept in use.
    if (content_ == content)
        return;
    if (content_)
        content_->deleteLater();
    content_ = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        // Puts new content beneath entries that are already open.
        content->lower();
        content->show();
    }
}

void OverlayHost::insert(QWidget* entry, bool fillHost)
{
    if (!entry)
        return;
    // Inserting an entry again drops its old record, so it moves to the end of the list with the
    // new fillHost value. Records of widgets deleted elsewhere go at the same time.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [entry](const Entry& e) { return !e.widget || e.widget == entry; }),
                   entries_.end());
    // Changing the parent hides a widget, hence the show() below.
    entry->setParent(this);
    if (fillHost)
        entry->setGeometry(rect());
    entries_.append({entry, fillHost});
    entry->show();
    entry->raise();
}

void OverlayHost::remove(QWidget* entry)
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].widget == entry) {
            entries_.removeAt(i);
            entry->hide();
            entry->deleteLater();
            return;
        }
    }
}

QList<QWidget*> OverlayHost::entries() const
{
    QList<QWidget*> out;
    for (const auto& e : entries_)
        if (e.widget)
            out.append(e.widget);
    return out;
}

void OverlayHost::makeGlobal()
{
    globalHost() = this;
}

OverlayHost* OverlayHost::global()
{
    return globalHost().data();
}

// The search starts at the widget itself. The result is null when no host is found and none is
// global, as for a null widget before makeGlobal().
OverlayHost* OverlayHost::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* host = qobject_cast<OverlayHost*>(const_cast<QWidget*>(w)))
            return host;
    return global();
}

void OverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
    for (const auto& e : entries_)
        if (e.widget && e.fills)
            e.widget->setGeometry(rect());
}

} // namespace mofan
