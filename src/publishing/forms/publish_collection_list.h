#pragma once
// The list under a PublishCollectionField's input: a spinner row while the
// first page loads, the shown items (scrolling beyond the list height), a
// last row "加载更多" (a spinner while the next page loads) that is reached
// by scrolling, and a "刷新" bar under the list; "无结果" when nothing is
// shown. Its top corners are square so that it joins the focused input.
#include "kit/dropdown/dropdown_item_model.h"

#include <QList>
#include <QWidget>
#include <functional>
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
    QList<SearchSelectItem*> items() const { return items_; }
    // The last row while shown ("加载更多" or its spinner), else nullptr.
    QWidget* extraRow() const { return extraRow_; }
    bool extraRowShowsSpinner() const { return extraSpinner_; }
    // The "刷新" bar while shown, else nullptr.
    TapArea* refreshBar() const { return refreshBar_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int listHeight_;
    int rowHeight_;
    std::function<void(const DropdownItemModel&)> onChoose_;
    std::function<void()> onRefresh_;
    QScrollArea* scroll_ = nullptr;
    QList<SearchSelectItem*> items_;
    QWidget* loadingRow_ = nullptr;
    GeneralText* noResults_ = nullptr;
    QWidget* extraRow_ = nullptr;
    bool extraSpinner_ = false;
    TapArea* refreshBar_ = nullptr;
};

} // namespace mofan
