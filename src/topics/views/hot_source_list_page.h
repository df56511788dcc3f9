#pragma once
// The page of "/my/paginated_list": one source's hot list, 50 items a page,
// with a pager ("1 / 5") under it. The data is the source's entry in
// IndexBloc's paginationData: a spinner while it is absent or loading,
// "数据加载失败，请重试" after a failed load, else the rows and the pager.
// The page asks for page 0 when it is made, so it always opens on the first
// page.
#include "topics/models/hot_source_summary.h"
#include "topics/state/index_state.h"

#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollArea;
class QStackedLayout;

namespace mofan {

class GeneralText;
class HotItemRow;
class IndexBloc;
class TooltipIconButton;

class HotSourceListPage : public QWidget {
    Q_OBJECT
public:
    HotSourceListPage(HotSourceSummary hotData, std::shared_ptr<IndexBloc> bloc, QWidget* parent = nullptr);
    ~HotSourceListPage() override;

    const HotSourceSummary& hotData() const { return hotData_; }
    bool showsSpinner() const;
    // What the page shows now: nullptr for what it does not show.
    GeneralText* errorText() const;
    QList<HotItemRow*> rows() const;
    GeneralText* pagerText() const { return pagerText_; }
    TooltipIconButton* previousButton() const { return previous_; }
    TooltipIconButton* nextButton() const { return next_; }

private:
    void render(const IndexState& state);
    void showPage(const HotSourceSummary& page);
    void requestPage(std::int64_t page);

    HotSourceSummary hotData_;
    std::shared_ptr<IndexBloc> bloc_;
    Subscription subscription_;
    QStackedLayout* body_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* error_ = nullptr;
    QWidget* content_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* pager_ = nullptr;
    GeneralText* pagerText_ = nullptr;
    TooltipIconButton* previous_ = nullptr;
    TooltipIconButton* next_ = nullptr;
    Ref<HotPageEntry> shown_;
};

} // namespace mofan
