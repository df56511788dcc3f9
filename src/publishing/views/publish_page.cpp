#include "publishing/views/publish_page.h"

#include "core/logging/log.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_result_view.h"
#include "publishing/views/publish_work_area.h"
#include "publishing/views/view_grid.h"
#include "publishing/views/works_panel.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/header/app_header.h"
#include "shell/main_frame/main_frame.h"
#include "workspace/state/view_list_bloc.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace mofan {

namespace {

constexpr int kLineWidth = 1;
// The document's least width beside the works panel: the editor's toolbar up
// to its overflow button, the title with its counter, the three cover choices.
constexpr int kPublishPageDocumentMinWidth = 360;

// The last document whose local copy a result view took off the list; it
// outlives every page.
QString& lastClearedViewId()
{
    static QString id;
    return id;
}

// The header's delete button deletes the list's selected document: it is off
// while a run's result stands in for the list and the document.
void offerDeleteInHeader(const QWidget* page, bool offered)
{
    MainFrame* frame = MainFrame::of(page);
    if (frame && frame->header())
        frame->header()->setDeleteEnabled(offered);
}

void sendClearAfterPublished(ViewListBloc& list, const ViewEntity& document)
{
    list.add(ViewsEventClearAfterPublished{document});
}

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

PublishWorkAreaServices publishWorkAreaServices(const PublishPageServices& services,
                                                std::shared_ptr<ViewListBloc> viewList,
                                                std::shared_ptr<PublishIIBloc> bloc)
{
    PublishWorkAreaServices area;
    area.viewList = std::move(viewList);
    area.documents = services.documents;
    area.bloc = std::move(bloc);
    area.editor = CreationEditorServices{services.documentAppearance, services.editorAiEntries, services.editorImages,
                                         services.editorImageFiles, services.editorCloudImages, {}};
    area.shortcuts = services.editorShortcuts;
    area.panel.settings = services.settings;
    area.panel.forms = services.forms;
    area.panel.formServices.cookies = services.cookies;
    area.panel.formServices.images = {services.editorImages, services.editorImageFiles, services.editorCloudImages};
    area.panel.login.cookies = services.cookies;
    area.videoFiles = services.videoFiles ? services.videoFiles : services.editorImageFiles;
    return area;
}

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
    offerDeleteInHeader(this, true);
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
    offerDeleteInHeader(this, !publishing.isPublishing);
    // Only a change of what the page shows builds it anew: the open editor
    // stays through theme and sidebar changes.
    const int layout = (publishing.isPublishing ? 1 : 0) | (appearance.isGridView ? 2 : 0)
        | (appearance.isLeftPanelExpanded ? 4 : 0) | (views ? 8 : 0) | (appearance.isRightPanelExpanded ? 16 : 0)
        | (appearance.isBottomPanelExpanded ? 32 : 0);
    // Only a run in which an account took the document takes it off the
    // list; after the frame that shows its result.
    if (publishing.isPublishing && publishing.publishSuccess && publishing.selectView) {
        QPointer<PublishPage> self(this);
        const ViewEntity document = *publishing.selectView;
        QTimer::singleShot(0, this, [self, document] {
            if (self)
                self->clearPublishedLocally(document);
        });
    }
    if (shown_ && layout == layout_)
        return;
    layout_ = layout;
    if (auto* area = qobject_cast<PublishWorkArea*>(area_))
        area->shutDown();
    for (QWidget* old : {shown_, panel_, line_, area_})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    shown_ = panel_ = line_ = area_ = nullptr;

    builtWithoutList_ = !views;
    if (publishing.isPublishing) {
        const ViewEntity document = publishing.selectView.valueOr(ViewEntity{});
        shown_ = new PublishResultView(document, publish_, this);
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
        PublishWorkAreaServices area = publishWorkAreaServices(services_, views, publish_);
        area_ = new PublishWorkArea(appearance, std::move(area), std::nullopt, {}, this);
        shown_ = area_;
    }
    for (QWidget* w : {shown_, panel_, line_, area_})
        if (w)
            w->show();
    place();
}

void PublishPage::clearPublishedLocally(const ViewEntity& document)
{
    if (document.id == lastClearedViewId())
        return;
    const std::shared_ptr<ViewListBloc> views = viewList();
    if (!views)
        return;
    lastClearedViewId() = document.id;
    logDebug(QStringLiteral("【数据校验通过,开始执行发布并删除本地 View 作品数据】"));
    sendClearAfterPublished(*views, document);
}

void PublishPage::place()
{
    if (shown_ && shown_ != area_)
        shown_->setGeometry(rect());
    // In a narrow window the works panel gives its room to the document
    // rather than squeeze it; it comes back when the page is wide enough.
    const bool rightPanel = appearance_ && appearance_->state().isRightPanelExpanded;
    const int besideDocument = rightPanel ? PublishCoordinator::kGap + PublishCoordinator::kPanelWidth : 0;
    const bool panelFits = width() >= kPanelWidth + kLineWidth + kPublishPageDocumentMinWidth + besideDocument;
    const int left = panel_ && panelFits ? kPanelWidth : 0;
    if (panel_) {
        panel_->setVisible(panelFits);
        panel_->setGeometry(0, 0, kPanelWidth, height());
    }
    if (line_) {
        line_->setVisible(panelFits);
        line_->setGeometry(kPanelWidth, 0, kLineWidth, height());
        line_->raise();
    }
    if (area_)
        area_->setGeometry(left, 0, std::max(0, width() - left), height());
}

void PublishPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made before the router placed it in the main frame: now it can reach
    // the frame's view list and header.
    if (builtWithoutList_ && viewList())
        rebuild();
    else
        offerDeleteInHeader(this, !publish_->state().isPublishing);
}

void PublishPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace mofan
