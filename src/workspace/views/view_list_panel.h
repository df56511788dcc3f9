#pragma once
// The view list panel at the left of the publish page: one card per view of
// the workspace, the selected one shaded; a click selects, a right click
// opens the card's menu. Below the cards "加载更多" loads the next page while
// the server has more. Without views it offers to create the first article.
// Rebuilt on every state of the view list.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class ViewListBloc;
class ViewListItem;
struct ViewsState;

class ViewListPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmptyGap = spaceStep::kSm;
    static constexpr int kEmptyTextSize = typeStep::kCaption;

    explicit ViewListPanel(std::shared_ptr<ViewListBloc> viewList, QWidget* parent = nullptr);
    ~ViewListPanel() override;

    QList<ViewListItem*> cards() const;
    // "加载更多", while shown.
    QWidget* loadMoreButton() const { return loadMore_; }
    // The empty state's button, while shown.
    GeneralButton* newArticleButton() const { return newArticle_; }
    QString emptyText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild(const ViewsState& state);
    void rebuildAll(const ViewsState& state);
    bool updateInPlace(const ViewsState& state);
    ViewListItem* makeCard(const struct ViewEntity& view);

    std::shared_ptr<ViewListBloc> viewList_;
    Subscription subscription_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* loadMore_ = nullptr;
    GeneralButton* newArticle_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
};

} // namespace mofan
