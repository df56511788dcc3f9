#pragma once
// The page of "/creationII": provides the publishing state holder and shows,
// after its state and the appearance flags, the publish view, the works grid,
// or the works panel (200 wide, with a 1-pixel line at its right) beside the
// document area.
#include "records/broadcast.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AppearanceSettingsCubit;
class PublishIIBloc;
class ViewListBloc;
struct ViewEntity;

class CreationPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 200;

    using ViewListLookup = std::function<std::shared_ptr<ViewListBloc>()>;

    // The view list is the main frame's unless a lookup is given; without
    // one a picked work only leaves the grid.
    explicit CreationPage(std::shared_ptr<AppearanceSettingsCubit> appearance, ViewListLookup viewList = {},
                          QWidget* parent = nullptr);
    ~CreationPage() override;

    std::shared_ptr<PublishIIBloc> publishBloc() const { return publish_; }
    // What fills the page now (for tests).
    QWidget* shownView() const { return shown_; }
    QWidget* worksPanel() const { return panel_; }
    QWidget* panelLine() const { return line_; }
    QWidget* documentArea() const { return area_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    void pickWork(const ViewEntity& work);

    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    ViewListLookup viewList_;
    std::shared_ptr<PublishIIBloc> publish_;
    Subscription appearanceSubscription_;
    Subscription publishSubscription_;
    QWidget* shown_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* line_ = nullptr;
    QWidget* area_ = nullptr;
};

} // namespace mofan
