#pragma once
// The list under a PublishCollectionField's input: a spinner row while the
// first page loads, the shown items (scrolling beyond the list height), a
// last row "加载更多" (a spinner while the next page loads) that is reached
// by scrolling, and a "刷新" bar under the list; "无结果" when nothing is
// shown. Its top corners are square so that it joins the focused input.
// Rows are made only while they are in view (and a few around it), so a
// long list costs no more than a short one.
#include "kit/dropdown/dropdown_item_model.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QScrollArea;

namespace mofan {

class GeneralText;
class SearchSelectItem;
class TapArea;

class PublishCollectionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBorderWidth = 1;
    static const QString loadMoreText; // "加载更多"
    static const QString refreshText;  // "刷新"

    struct Shown {
        bool loading = false;         // a first load or refresh runs
        QList<DropdownItemModel> items {};
        QString searchText {};
        std::optional<Json> selectedId {};
        bool extraRow = false;        // the last row that pages on
        bool loadingMore = false;     // the next page is loading
        bool refreshBar = false;
    };

    PublishCollectionList(int listHeight, int rowHeight, std::function<void(const DropdownItemModel&)> onChoose,
                          std::function<void()> onRefresh, QWidget* parent = nullptr);

    // Shows the field's state; the list keeps its scroll position.
    void showState(const Shown& shown);

    bool showsLoading() const { return loadingRow_ != nullptr; }
    bool showsNoResults() const { return noResults_ != nullptr; }
    // The item rows made now (those in view and a few around), in order.
    QList<SearchSelectItem*> items() const;
    // Whether the list ends with the paging row ("加载更多" or its spinner).
    bool showsExtraRow() const { return !shown_.items.isEmpty() && shown_.extraRow; }
    bool extraRowShowsSpinner() const { return showsExtraRow() && shown_.loadingMore; }
    // The paging row while it is made (in view), else nullptr.
    QWidget* extraRow() const;
    // The "刷新" bar while shown, else nullptr.
    TapArea* refreshBar() const { return refreshBar_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the rows in view and drops those far from it.
    void buildVisibleRows();
    int rowCount() const;
    QWidget* makeRow(int index);

    int listHeight_;
    int rowHeight_;
    std::function<void(const DropdownItemModel&)> onChoose_;
    std::function<void()> onRefresh_;
    Shown shown_;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;       // as high as every row together
    std::map<int, QWidget*> built_; // row index -> the row made for it
    QWidget* loadingRow_ = nullptr;
    GeneralText* noResults_ = nullptr;
    TapArea* refreshBar_ = nullptr;
};

} // namespace mofan
