/*
 * Stacks the strip, the new-document control and a scrolling navigation list, and swaps the list
 * for its wide or compact form as the width crosses kCompactBelow. The route and the actions are
 * kept as members because each swap builds a new list from them. Scrolling and route changes both
 * end in queueFollowPointer, which waits for the event loop and then sends the window a mouse move
 * at the pointer's place, so that hover catches up without a real move.
 */
#include "shell/sidebar/sidebar_panel.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/window/window_title_bar.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace mofan {

namespace {
constexpr int kStripInset = spaceStep::kMd;
constexpr int kGapAbovePanel = spaceStep::kXs;
constexpr int kGapBelowPanel = spaceStep::kLg;
constexpr int kGapBelowList = spaceStep::kSmMd;
} // namespace

SidebarPanel::SidebarPanel(std::optional<QString> currentRoute, SidebarActions actions,
                           std::function<QWidget*()> newDocumentPanel, QWidget* parent)
    : QWidget(parent), currentRoute_(std::move(currentRoute)), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Lies under the title row.
    auto* strip = new QWidget;
    strip->setFixedHeight(WindowTitleBar::kHeight);
    strip->setContentsMargins(kStripInset, 0, kStripInset, 0);
    column->addWidget(strip);
    column->addSpacing(kGapAbovePanel);
    // Both an empty builder and a builder that returns null leave the control out; the gaps around
    // it stay.
    newDocument_ = newDocumentPanel ? newDocumentPanel() : nullptr;
    if (newDocument_)
        column->addWidget(newDocument_);
    column->addSpacing(kGapBelowPanel);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll_, 1);
    column->addSpacing(kGapBelowList);
    // Starts wide whatever the width; the first resize event corrects it. The list has to exist by
    // then, since resizeEvent asks it for its form.
    buildList(false);
    // The scroll bar belongs to the scroll area and outlives each list, so one connection serves
    // them all.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &SidebarPanel::queueFollowPointer);
}

void SidebarPanel::setCurrentRoute(std::optional<QString> route)
{
    // Kept here as well as in the list, so that a list built by a later resize highlights the same
    // page. It is copied first because the next line moves route away.
    currentRoute_ = route;
    list_->setCurrentRoute(std::move(route));
    // A route without an entry in the list selects nothing, and the scroll position is then left
    // as it is. Zero margins scroll no further than the entry's own edge.
    if (SidebarItem* selected = list_->selectedItem())
        scroll_->ensureWidgetVisible(selected, 0, 0);
    // The entries were made anew under the pointer.
    queueFollowPointer();
}

// Folds a burst of scroll steps into one call: the flag stays set until the timer fires. With this
// as the timer's context, a panel destroyed in between is never called.
void SidebarPanel::queueFollowPointer()
{
    // Once the scroll (a wheel turn's, say) has been handled.
    if (std::exchange(pointerFollowQueued_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        pointerFollowQueued_ = false;
        followPointer();
    });
}

void SidebarPanel::followPointer()
{
    // Not during a drag (the scroll bar's own) or while a popup holds the
    // pointer, and only where it rests on this sidebar and no other window.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget())
        return;
    const QPoint global = QCursor::pos();
    QWidget* under = QApplication::widgetAt(global);
    QWindow* window = this->window()->windowHandle();
    // widgetAt gives the topmost widget of this application, so a window lying over the sidebar
    // fails the ancestor test.
    if (!under || !isAncestorOf(under) || !window)
        return;
    const QPointF local = window->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
    // Sent to the native window and not to a widget, so Qt's usual dispatch finds the entry and
    // updates enter and leave.
    QCoreApplication::sendEvent(window, &move);
}

void SidebarPanel::buildList(bool compact)
{
    list_ = new NavigationList(compact, currentRoute_, actions_);
    list_->setAutoFillBackground(false);
    scroll_->setWidget(list_); // deletes the previous list
}

void SidebarPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 123 pixels the list is compact, at 124 wide; it is rebuilt only when the form changes,
    // not on each resize step.
    const bool compact = event->size().width() < kCompactBelow;
    if (compact != list_->isCompact())
        buildList(compact);
}

void SidebarPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).surface);
}

} // namespace mofan
