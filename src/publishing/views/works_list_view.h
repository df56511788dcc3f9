#pragma once
// The grid overview of the publish page: the workspace's views grouped by the
// day they were made ("今天", "过去7天", "过去30天", months, years), each a
// card with its name, its text, its cover when it has one and its date;
// "加载更多" while the server has more, "views.empty" without views. Picking
// a card calls the selection callback.
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/broadcast.h"
#include "workspace/models/view_entity.h"

#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

namespace mofan {

class ViewListBloc;
struct ViewsState;

class WorksListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 240;
    static constexpr int kCardHeight = 200;
    static constexpr int kSpacing = spaceStep::kLg;
    static constexpr int kMargin = spaceStep::k2xl;
    static constexpr int kHeadingSize = typeStep::kSubtitle;

    using OnSelect = std::function<void(const ViewEntity& work)>;

    explicit WorksListView(OnSelect onSelect, std::shared_ptr<ViewListBloc> viewList = {}, QWidget* parent = nullptr);
    ~WorksListView() override;

    // What a pick in the list does.
    void select(const ViewEntity& work);

    // The headings shown, top to bottom, and the names under each.
    QStringList headings() const;
    QStringList namesUnder(const QString& heading) const;
    QWidget* loadMoreButton() const { return loadMore_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(const ViewsState& state);

    OnSelect onSelect_;
    std::shared_ptr<ViewListBloc> viewList_;
    Subscription subscription_;
    QScrollArea* scroll_ = nullptr;
    QWidget* loadMore_ = nullptr;
    int columns_ = 0;
};

} // namespace mofan
