/*
 * Hosts a single root widget in a frameless window and makes the first window built reachable
 * through instance().
 */
#include "shell/window/main_window.h"

#include <QVBoxLayout>

namespace mofan {

namespace {
// A QPointer, so it turns null when the window is destroyed, and a window built later can take its
// place.
QPointer<MainWindow> g_instance;
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("墨帆"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!g_instance)
        g_instance = this;
}

MainWindow* MainWindow::instance()
{
    return g_instance;
}

void MainWindow::setContent(QWidget* content)
{
    if (content_ == content)
        return;
    // Deferred, so content that asks for its own replacement can finish its call.
    if (content_)
        content_->deleteLater();
    content_ = content;
    if (content)
        layout()->addWidget(content);
    Q_EMIT contentChanged();
}

} // namespace mofan
