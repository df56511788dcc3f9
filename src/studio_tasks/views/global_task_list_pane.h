#pragma once
// The middle pane of the task page: the loaded tasks as cards in the band of
// the window's width (taskGridLayout), the paging footer ("第 n 页", the
// total, the count shown, then a spinner while loading or "加载更多") while
// more pages exist or a load runs, and "没有任务" alone when the list is empty
// and idle. It owns no tasks and calls no service: the page hands it the
// list's values and it reports taps, actions and "加载更多" back; only a
// task's knowledge page it opens itself. Card rows are built as they scroll
// into view and kept by their tasks' ids, so a new list with the same tasks
// updates only the built cards, whatever its length. Scrolling to the end
// loads nothing.
#include "studio_tasks/models/task_records.h"
#include "studio_tasks/views/task_grid_layout.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollBar;

namespace mofan {

class GlobalTaskCard;
struct GlobalTaskCardParams;
class KeyedLazyList;
class WindowWidthWatch;

struct GlobalTaskListPaneInput {
    QList<GlobalTask> tasks;
    std::optional<int> selectedIndex {};
    bool isLoading = false;
    bool hasMore = false;
    std::int64_t currentPage = 0;
    std::int64_t totalCount = 0;
};

struct GlobalTaskListPaneCallbacks {
    std::function<void(int index)> onTaskSelected {};
    std::function<void(const QString& taskId, TaskAction action)> onTaskAction {};
    std::function<void()> onLoadMore {};
};

class GlobalTaskListPane : public QWidget {
    Q_OBJECT
public:
    explicit GlobalTaskListPane(GlobalTaskListPaneCallbacks callbacks, QWidget* parent = nullptr);
    ~GlobalTaskListPane() override;

    void setInput(GlobalTaskListPaneInput input);
    const GlobalTaskListPaneInput& input() const { return input_; }

    // The band of the window's width now.
    const TaskGridLayout& gridLayout() const { return layout_; }
    int windowWidth() const;
    // The card of a task while it is built, else null.
    GlobalTaskCard* card(const QString& taskId) const;
    int builtCardCount() const;
    // The footer while it is built, else null; its spinner and button.
    QWidget* footer() const;
    QWidget* emptyView() const;
    KeyedLazyList* list() const { return list_; }
    QScrollBar* scrollBar() const;

private:
    struct Row {
        int first = 0;
        int count = 0;
    };

    void render(bool force);
    void layOut();
    QWidget* buildEntry(const QString& key);
    void updateBuilt();
    std::vector<GlobalTaskCardParams> rowParams(const QString& key) const;

    GlobalTaskListPaneCallbacks callbacks_;
    GlobalTaskListPaneInput input_;
    TaskGridLayout layout_;
    KeyedLazyList* list_ = nullptr;
    QWidget* empty_ = nullptr;
    std::unique_ptr<WindowWidthWatch> windowWatch_;
    int windowWidth_ = -1;
    // What the rows were made from.
    QStringList ids_;
    bool footerShown_ = false;
    QStringList rowKeys_;
    QHash<QString, Row> rows_;
    QHash<QString, QString> rowOfTask_;
};

} // namespace mofan
