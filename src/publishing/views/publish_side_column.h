#pragma once
// The column at the creation page's right while its right panel is open: for
// the document selected in the view list it tells the publish bloc which
// document is published and shows that document's account panel after a gap;
// another document gets a fresh panel, none selected shows nothing. It holds
// the place of the page's publish coordinator, which also publishes for the
// scheduled tasks.
#include "publishing/views/publish_account_panel.h"
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

namespace mofan {

class PublishIIBloc;
class ViewListBloc;
struct ViewsState;

class PublishSideColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 16;
    // The platform forms are 400 wide.
    static constexpr int kPanelWidth = 400;
    static constexpr int kWidth = kGap + kPanelWidth;

    PublishSideColumn(std::shared_ptr<ViewListBloc> views, std::shared_ptr<PublishIIBloc> bloc,
                      PublishAccountPanelServices services, QWidget* parent = nullptr);
    ~PublishSideColumn() override;

    // Null while no document is selected.
    PublishAccountPanel* panel() const { return panel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(const ViewsState& state);
    void place();

    std::shared_ptr<ViewListBloc> views_;
    std::shared_ptr<PublishIIBloc> bloc_;
    PublishAccountPanelServices services_;
    Subscription subscription_;
    PublishAccountPanel* panel_ = nullptr;
};

} // namespace mofan
