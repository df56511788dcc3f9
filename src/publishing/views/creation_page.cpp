/*
 * Fills the creation page with one of three things: the publish view while the publishing state
 * asks for it, else the works grid, else the document area with an optional works panel and line
 * at its left. A change of the publishing or appearance state runs rebuild(), which discards the
 * current widgets, makes new ones from both states and ends in place() for their geometry. Picking
 * a work in the grid turns the grid off, then asks the view list to mark that work selected.
 */
#include "publishing/views/creation_page.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_view.h"
#include "publishing/views/works_list_view.h"
#include "publishing/views/works_panel.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/main_frame.h"
#include "workspace/state/view_list_bloc.h"

#include <QPainter>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kLineWidth = 1;

// The line at the works panel's right, in the divider colour.
class PanelLine : public QWidget {
public:
    PanelLine() { setObjectName(QStringLiteral("worksPanelLine")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), themeColorsOf(this).divider);
    }
};

} // namespace

CreationPage::CreationPage(std::shared_ptr<AppearanceSettingsCubit> appearance, ViewListLookup viewList,
                           QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), viewList_(std::move(viewList)),
      publish_(std::make_shared<PublishIIBloc>())
{
    publish_->add(PublishIIEventInitial{});
    QPointer<CreationPage> self(this);
    publishSubscription_ = publish_->listen([self](const PublishIIState&) {
        if (self)
            self->rebuild();
    });
    if (appearance_) {
        appearanceSubscription_ = appearance_->listen([self](const AppearanceSettingsState&) {
            if (self)
                self->rebuild();
        });
    }
    rebuild();
}

CreationPage::~CreationPage()
{
    // The subscriptions end before the bloc closes, so closing it cannot call rebuild() on a page
    // that is being destroyed.
    publishSubscription_.cancel();
    appearanceSubscription_.cancel();
    publish_->close();
}

void CreationPage::pickWork(const ViewEntity& work)
{
    // This may rebuild the page while the grid's own callback is still running; rebuild() only
    // schedules the old grid for deletion, so the call returns into a live widget.
    if (appearance_)
        appearance_->setGridView(false);
    std::shared_ptr<ViewListBloc> viewList;
    if (viewList_)
        viewList = viewList_();
    else if (MainFrame* frame = MainFrame::of(this))
        viewList = frame->holders().read<ViewListBloc>();
    if (viewList)
        viewList->add(ViewsEventUpdateView{work, ViewUpdateData{{QStringLiteral("isSelected"), true}}});
}

void CreationPage::rebuild()
{
    // With the document area shown, shown_ and area_ are one widget, met twice here; a repeated
    // deleteLater() changes nothing. Hiding comes first because the deletion waits for the event
    // loop.
    for (QWidget* old : {shown_, panel_, line_, area_})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    shown_ = panel_ = line_ = area_ = nullptr;

    const PublishIIState& publishing = publish_->state();
    const AppearanceSettingsState appearance = appearance_ ? appearance_->state() : AppearanceSettingsState{};
    if (publishing.showPublishView) {
        shown_ = new PublishView(publishing.publishData, this);
    } else if (appearance.isGridView) {
        QPointer<CreationPage> self(this);
        shown_ = new WorksListView(
            [self](const ViewEntity& work) {
                if (self)
                    self->pickWork(work);
            },
            this);
    } else {
        if (appearance.isLeftPanelExpanded) {
            panel_ = new WorksPanel(this);
            line_ = new PanelLine;
            line_->setParent(this);
        }
        area_ = new CreationDocumentArea(appearance, this);
        shown_ = area_;
    }
    // Children added to a parent that is already visible stay hidden until shown.
    for (QWidget* w : {shown_, panel_, line_, area_})
        if (w)
            w->show();
    place();
}

void CreationPage::place()
{
    if (shown_ && shown_ != area_)
        shown_->setGeometry(rect());
    const int left = panel_ ? kPanelWidth : 0;
    if (panel_)
        panel_->setGeometry(0, 0, kPanelWidth, height());
    if (line_) {
        line_->setGeometry(kPanelWidth, 0, kLineWidth, height());
        // The line covers the area's first pixel column, so it has to stand above the area.
        line_->raise();
    }
    // At width 1000 with the panel open, left is 200 and the area gets 800; at width 150 the
    // result stops at 0 instead of -50.
    if (area_)
        area_->setGeometry(left, 0, std::max(0, width() - left), height());
}

void CreationPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace mofan
