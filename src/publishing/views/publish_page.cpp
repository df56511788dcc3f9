#include "publishing/views/publish_page.h"

#include "core/clock/clock.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/state/creation_document_cubit.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_side_column.h"
#include "publishing/views/publish_view.h"
#include "publishing/views/view_grid.h"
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

PublishPage::PublishPage(std::shared_ptr<AppearanceSettingsCubit> appearance, PublishPageServices services,
                         QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), services_(std::move(services)),
      publish_(initPublishIIBloc(services_.database, services_.run ? *services_.run : PublishRunServices{}))
{
    publish_->add(PublishIIEventInitial{});
    QPointer<PublishPage> self(this);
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

PublishPage::~PublishPage()
{
    publishSubscription_.cancel();
    appearanceSubscription_.cancel();
    publish_->close();
}

std::shared_ptr<ViewListBloc> PublishPage::viewList() const
{
    if (services_.viewList)
        return services_.viewList();
    if (MainFrame* frame = MainFrame::of(this))
        return frame->holders().read<ViewListBloc>();
    return nullptr;
}

void PublishPage::pickWork(const ViewEntity& work)
{
    if (appearance_)
        appearance_->setGridView(false);
    if (auto viewList = this->viewList())
        viewList->add(selectViewEvent(work));
}

void PublishPage::rebuild()
{
    const std::shared_ptr<ViewListBloc> views = viewList();
    const PublishIIState& publishing = publish_->state();
    const AppearanceSettingsState appearance = appearance_ ? appearance_->state() : AppearanceSettingsState{};
    // Only a change of what the page shows builds it anew: the open editor
    // stays through theme and sidebar changes.
    const int layout = (publishing.isPublishing ? 1 : 0) | (appearance.isGridView ? 2 : 0)
        | (appearance.isLeftPanelExpanded ? 4 : 0) | (views ? 8 : 0) | (appearance.isRightPanelExpanded ? 16 : 0);
    if (shown_ && layout == layout_)
        return;
    layout_ = layout;
    if (auto* area = qobject_cast<CreationDocumentArea*>(area_))
        area->shutDown();
    for (QWidget* old : {shown_, panel_, line_, area_, column_})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    shown_ = panel_ = line_ = area_ = column_ = nullptr;

    builtWithoutList_ = !views;
    if (publishing.isPublishing) {
        shown_ = new PublishView(publishing.selectView, this);
    } else if (appearance.isGridView) {
        QPointer<PublishPage> self(this);
        shown_ = new ViewGrid(
            views,
            [self](const ViewEntity& work) {
                if (self)
                    self->pickWork(work);
            },
            this);
    } else {
        if (appearance.isLeftPanelExpanded) {
            panel_ = new WorksPanel(views, this);
            line_ = new PanelLine;
            line_->setParent(this);
        }
        std::shared_ptr<CreationDocumentCubit> document;
        if (views && services_.documents)
            document = CreationDocumentCubit::create(views, services_.documents, Clock::instance());
        auto* area = new CreationDocumentArea(
            appearance, std::move(document),
            CreationEditorServices{services_.documentAppearance, services_.editorAiEntries, services_.editorImages,
                                   services_.editorImageFiles, services_.editorCloudImages, {}}, this);
        area->followShortcuts(services_.editorShortcuts);
        area_ = area;
        shown_ = area_;
        if (appearance.isRightPanelExpanded && views)
            column_ = new PublishSideColumn(views, publish_, accountPanelServices(), this);
    }
    for (QWidget* w : {shown_, panel_, line_, area_, column_})
        if (w)
            w->show();
    place();
}

void PublishPage::place()
{
    if (shown_ && shown_ != area_)
        shown_->setGeometry(rect());
    const int left = panel_ ? kPanelWidth : 0;
    if (panel_)
        panel_->setGeometry(0, 0, kPanelWidth, height());
    if (line_) {
        line_->setGeometry(kPanelWidth, 0, kLineWidth, height());
        line_->raise();
    }
    const int right = column_ ? PublishSideColumn::kWidth : 0;
    if (area_)
        area_->setGeometry(left, 0, std::max(0, width() - left - right), height());
    if (column_)
        column_->setGeometry(std::max(left, width() - right), 0, right, height());
}

PublishAccountPanelServices PublishPage::accountPanelServices() const
{
    PublishAccountPanelServices panel;
    panel.settings = services_.settings;
    panel.forms = services_.forms;
    panel.formServices.cookies = services_.cookies;
    panel.formServices.images = {services_.editorImages, services_.editorImageFiles, services_.editorCloudImages};
    panel.login.cookies = services_.cookies;
    return panel;
}

void PublishPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made before the router placed it in the main frame: now it can reach
    // the frame's view list.
    if (builtWithoutList_ && viewList())
        rebuild();
}

void PublishPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace mofan
