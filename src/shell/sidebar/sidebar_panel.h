#pragma once
// The sidebar: a blank strip under the title row, the new-document control,
// and the navigation list, wide from 124 px of width and compact below. The
// list scrolls where the window is too low for it; a scroll moves the hover
// to the entry that comes under the resting pointer.
#include "shell/sidebar/navigation_list.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace mofan {

class SidebarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactBelow = 124;

    // `newDocumentPanel` builds the workspace's new-document control.
    SidebarPanel(std::optional<QString> currentRoute, SidebarActions actions,
                 std::function<QWidget*()> newDocumentPanel, QWidget* parent = nullptr);

    NavigationList* list() const { return list_; }
    QWidget* newDocumentPanel() const { return newDocument_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Another page is shown: its entry is highlighted, the list stays
    // scrolled where it was and scrolls only as far as it takes to show that
    // entry whole.
    void setCurrentRoute(std::optional<QString> route);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildList(bool compact);
    // After a scroll the entry under a resting pointer is the hovered one:
    // the window hears the pointer where it is, as after a move.
    void followPointer();
    void queueFollowPointer();

    bool pointerFollowQueued_ = false;

    std::optional<QString> currentRoute_;
    SidebarActions actions_;
    QWidget* newDocument_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    NavigationList* list_ = nullptr;
};

} // namespace mofan
