#pragma once
// Attaching a post to one of the account's collections. The form hands in
// three loaders (first page, first page again, the page after the last one);
// the field keeps what they loaded, filters it by the typed text without
// asking again, loads the next page when the list is scrolled near its end,
// and reports the chosen item or the clearing. The list is open exactly
// while the input has the focus. A failing loader is never shown: the first
// load falls back to no items, a refresh or next page keeps the items. A
// loader that answers after the field went changes nothing. A refresh
// supersedes a next page on its way (its answer continues the list before
// the refresh and is dropped), and no next page is asked while the first
// page or a refresh is.
#include "kit/dropdown/dropdown_item_model.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "core/state/request_order.h"
#include "publishing/forms/publish_collection_list.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mofan {

class FocusNode;
class GeneralText;
class SearchSelectBox;
class TextController;

class PublishCollectionField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListOffset = 44;     // 4 px below the 40 px input
    static constexpr int kNextPageDistance = 50; // from the list's end

    using Loader = std::function<QCoro::Task<QList<DropdownItemModel>>()>;
    using OnSelected =
        std::function<void(std::shared_ptr<const Json> data, const QList<DropdownItemModel>& selection)>;

    struct Params {
        QList<DropdownItemModel> selected {}; // empty or one item
        int labelWidth = 100;
        int listHeight = 200;
        int width = 300;
        int rowHeight = 40;
        int pageSize = 10;
        std::function<void()> onClear {};
        OnSelected onSelected {};
        Loader loadFirstPage {};
        Loader refresh {};
        Loader loadNextPage {};
    };

    explicit PublishCollectionField(Params params, QWidget* parent = nullptr);
    ~PublishCollectionField() override;

    const QList<DropdownItemModel>& allItems() const { return allItems_; }
    const QList<DropdownItemModel>& shownItems() const { return shownItems_; }
    const QList<DropdownItemModel>& selectedItems() const { return selectedItems_; }
    bool isLoaded() const { return isLoaded_; }
    bool isLoading() const { return isLoading_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    bool hasMore() const { return hasMore_; }
    const QString& searchText() const { return searchText_; }
    QString text() const;

    GeneralText* label() const { return label_; }
    SearchSelectBox* box() const { return box_; }
    FocusNode* focusNode() const { return focusNode_; }
    // The spinner shown instead of the input until the first load ends.
    QWidget* loadingIndicator() const { return loading_; }
    bool isListOpen() const { return entry_ != nullptr; }
    // The open list, or nullptr.
    PublishCollectionList* list() const { return list_; }

    // Shows the current state in the open list; nothing while it is closed.
    void refreshDropdownOverlay();
    // The "刷新" bar's work: the first page again.
    QCoro::Task<> loadDropdownOptions();

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> loadFirst();
    QCoro::Task<> loadMore();
    // A next page on its way is dropped.
    void dropNextPage();
    void onScrolled(int value);
    void onFocusChanged(bool focused);
    void onTyped(const QString& text);
    void choose(const DropdownItemModel& item);
    void clearSelection();
    void showOverlayEntry();
    void removeOverlayEntry();
    void showLoaded();
    bool showsPagingRows() const;
    QList<DropdownItemModel> filtered() const;

    Params params_;
    TextController* controller_ = nullptr;
    FocusNode* focusNode_ = nullptr;
    GeneralText* label_ = nullptr;
    SearchSelectBox* box_ = nullptr;
    QWidget* loading_ = nullptr;
    QPointer<AnchoredPanelEntry> entry_;
    QPointer<PublishCollectionList> list_;
    QList<DropdownItemModel> allItems_;
    QList<DropdownItemModel> shownItems_;
    QList<DropdownItemModel> selectedItems_;
    bool isLoaded_ = false;
    bool isLoading_ = false;
    bool isLoadingMore_ = false;
    // The next pages asked: a refresh or first page makes those on their way stale.
    RequestOrder nextPages_;
    bool hasMore_ = true;
    QString searchText_;
};

} // namespace mofan
