#pragma once
// "我的收藏": the user's saved hot items, a page at a time. It shows, in this
// order of precedence: a spinner while the first page loads, "数据加载失败，
// 请刷新页面重试" after a failed load with nothing to show, "暂无收藏，快去收藏
// 热点新闻吧！" for an empty collection, else the cards, with a small spinner
// under them while a further page loads. Scrolling to within 200 px of the
// end asks for the next page while one exists and none is loading.
#include "topics/models/hot_collection_item.h"

#include "records/ref.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class GeneralText;
class HotCollectionCard;
class SvgIcon;

class HotCollectionsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 200;

    struct Params {
        std::function<void()> onLoadMore {};
        std::function<void(const QString& id)> onDelete {};
    };

    explicit HotCollectionsPanel(Params params, QWidget* parent = nullptr);

    void setData(const QList<Ref<HotCollectionItem>>& collections, bool isLoading, bool hasError, bool hasMore);

    enum class Content { loading, failed, empty, list };
    Content content() const { return content_; }
    QList<HotCollectionCard*> cards() const { return cards_; }
    bool showsMoreSpinner() const;
    QScrollArea* list() const { return list_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncCards(const QList<Ref<HotCollectionItem>>& collections);
    void maybeLoadMore();
    void restyle();

    Params params_;
    bool isLoading_ = false;
    bool hasMore_ = false;
    Content content_ = Content::loading;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* failed_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* listPage_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* cardColumn_ = nullptr;
    QWidget* moreSpinner_ = nullptr;
    SvgIcon* headerIcon_ = nullptr;
    SvgIcon* emptyIcon_ = nullptr;
    GeneralText* emptyText_ = nullptr;
    QList<HotCollectionCard*> cards_;
    QList<Ref<HotCollectionItem>> shown_;
};

} // namespace mofan
