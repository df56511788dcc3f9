/*
 * Keeps one account panel in step with the selection in the view list. Each delivered list state
 * runs through follow, which swaps the panel when the selected id changes, while place lays it out
 * by hand because there is no layout.
 */
#include "publishing/views/publish_side_column.h"

#include "publishing/state/publish_ii_bloc.h"
#include "workspace/state/view_list_bloc.h"

#include <QPointer>

namespace mofan {

PublishSideColumn::PublishSideColumn(std::shared_ptr<ViewListBloc> views, std::shared_ptr<PublishIIBloc> bloc,
                                     PublishAccountPanelServices services, QWidget* parent)
    : QWidget(parent), views_(std::move(views)), bloc_(std::move(bloc)), services_(std::move(services))
{
    setObjectName(QStringLiteral("publishSideColumn"));
    if (!views_ || !bloc_)
        return;
    const QPointer<PublishSideColumn> self(this);
    subscription_ = views_->listen([self](const ViewsState& state) {
        if (self)
            self->follow(state);
    });
    follow(views_->state());
}

PublishSideColumn::~PublishSideColumn()
{
    subscription_.cancel();
}

void PublishSideColumn::follow(const ViewsState& state)
{
    const ViewEntity* selected = nullptr;
    for (const ViewEntity& view : state.views) {
        // An unset flag counts as not selected, and the first selected view wins.
        if (view.isSelected.valueOr(false)) {
            selected = &view;
            break;
        }
    }
    // The same id keeps the existing panel, so other changes in the list do not rebuild it.
    if (panel_ && selected && panel_->view().id == selected->id)
        return;
    if (panel_) {
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
    }
    if (!selected)
        return;
    const ViewEntity view = *selected;
    bloc_->add(PublishIIEventSelectView{view});
    panel_ = new PublishAccountPanel(view, bloc_, services_, this);
    place();
    panel_->show();
}

void PublishSideColumn::place()
{
    // At a width of 416 the panel gets 400; a column narrower than the gap gives 0, not a negative
    // width.
    if (panel_)
        panel_->setGeometry(kGap, 0, std::max(0, width() - kGap), height());
}

void PublishSideColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace mofan
