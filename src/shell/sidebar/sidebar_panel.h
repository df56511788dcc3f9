#pragma once
// The sidebar: a blank strip under the title row, the new-document control,
// and the navigation list, wide from 124 px of width and compact below.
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildList(bool compact);

    std::optional<QString> currentRoute_;
    SidebarActions actions_;
    QWidget* newDocument_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    NavigationList* list_ = nullptr;
};

} // namespace mofan
