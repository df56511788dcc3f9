/*
 * Shows what was produced for one task and opens each artifact in a dialog fitting its type. The
 * page's cubit holds the data: the constructor draws its first state, subscribes and then starts
 * the load, and later states arrive in showState(), which replaces the body only when something
 * visible changed. Download and refresh go through the same cubit, so the widgets keep no data
 * that would have to be written back. Colours are read while widgets are built, so a switch
 * between light and dark rebuilds both header and body.
 */
#include "studio_tasks/views/knowledge/task_knowledge_page.h"

#include "studio_tasks/state/task_knowledge_cubit.h"
#include "studio_tasks/views/knowledge/analysis_report_view.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/collaboration_plan_view.h"
#include "studio_tasks/views/knowledge/content_brief_view.h"
#include "studio_tasks/views/knowledge/knowledge_overview.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/broadcast.h"
#include "shell/router/navigation.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace mofan {

namespace {

const QString kStudioHomePath = QStringLiteral("/ai_studio_v2");
constexpr int kKnowledgeHeaderButton = 36;
// The task's title: between the headline steps, as the design has it.
constexpr int kKnowledgeTitleSize = 21;

// A round icon control of the header.
class HeaderIconButton : public TapArea {
public:
    HeaderIconButton(int icon, QColor colour, QColor hover, const QString& tip, std::function<void()> onTap)
        : TapArea(std::move(onTap)), hover_(hover)
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(tip);
        setFixedSize(kKnowledgeHeaderButton, kKnowledgeHeaderButton);
        // The icon's 20 pixels and a margin of 8 on each side fill the button's 36 exactly; change
        // one and the others have to follow.
        knowledgeRow(this, 0, spaceStep::kSm)->addWidget(materialIcon(icon, 20, colour));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Only the hover ground is painted here, since the icon is a child widget. The fixed
        // square size makes the ellipse a circle.
        if (!isHovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover_);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor hover_;
};

} // namespace

// `page` must not be null: it lends the palette, the window's width and the place to show the
// dialog. The dialog runs detached, so this returns while it is still open.
void openArtifactDetail(const KnowledgeArtifact& artifact, const QList<KnowledgeArtifact>& artifacts, QWidget* page,
                        const NewArticleServices& services)
{
    const StudioTaskPalette palette = StudioTaskPalette::of(page);
    const ArtifactInsertHost host{page, services};
    // Taken from the whole window, not the page, and only once, at opening.
    const int width = page->window()->width();
    ArtifactDetailView* view = nullptr;
    switch (artifact.type) {
    case KnowledgeArtifactType::requirementAnalysis:
        view = new ContentBriefView(artifact, palette, host, width);
        break;
    case KnowledgeArtifactType::collaborationPlan:
        view = new CollaborationPlanView(artifact, palette, host, width);
        break;
    case KnowledgeArtifactType::webSourceList:
        view = new WebSourcesDetailView(artifact, palette, host, width);
        break;
    case KnowledgeArtifactType::analysisReport:
        view = new AnalysisReportView(artifact, palette, host, width);
        break;
    case KnowledgeArtifactType::webPageContent:
        view = new WebPageDetailView(artifact, palette, host, width);
        break;
    case KnowledgeArtifactType::scratchpad:
        view = new TaskLogDetailView(artifact, palette, host, width);
        break;
    // Drafts and every type without a case above share the version viewer. It also gets the full
    // artifact list, and `draft` tells it which of the two it has. It is shown by a function of
    // its own, hence the return before the common call below.
    default: {
        const bool draft = artifact.type == KnowledgeArtifactType::articleDraft;
        runDetached(showVersionViewer(new ArtifactVersionViewer(artifact, artifacts, draft, palette, host, width), page));
        return;
    }
    }
    runDetached(showArtifactDetail(view, page));
}

KnowledgeContentView::KnowledgeContentView(const QList<KnowledgeArtifact>& artifacts, QWidget* page,
                                           NewArticleServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("knowledgeContentView"));
    // Read from the page because this view may have no parent yet.
    const StudioTaskPalette p = StudioTaskPalette::of(page);
    auto* card =
        new KnowledgeBlock(withAlpha(p.knowledgeNeutralFill, p.dark ? 0.5 : 0.7), withAlpha(p.outline, 0.2), 16);
    knowledgeColumn(this)->addWidget(card);

    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, 0, spaceStep::k2xl);
    // The callbacks below can outlive the page; the guarded pointer turns null with it, and a tap
    // then does nothing.
    QPointer<QWidget> owner(page);
    // Holds its own copies of the list and the services, as the constructor's arguments are gone
    // by the time of a tap. The overview and the section list both open artifacts through it.
    auto open = [owner, artifacts, services](const KnowledgeArtifact& artifact) {
        if (owner)
            openArtifactDetail(artifact, artifacts, owner, services);
    };
    column->addWidget(new KnowledgeOverview(
        artifacts, p,
        [open, artifacts] {
            // Opens the first draft in list order and stops there; a list without drafts opens
            // nothing.
            for (const KnowledgeArtifact& a : artifacts)
                if (a.type == KnowledgeArtifactType::articleDraft)
                    return open(a);
        },
        [owner, artifacts] {
            if (owner)
                compareAllDrafts(artifacts, owner);
        }));
    column->addSpacing(spaceStep::k3xl);
    column->addWidget(new ArtifactSectionList(artifacts, p, open));
    // Takes up spare height so that a short list stays at the top.
    column->addStretch(1);
    QScrollArea* scroll = knowledgeScroll(content);
    scroll->setObjectName(QStringLiteral("knowledgeScroll"));
    // The margin of one pixel keeps the scroll area off the outline that the card paints along its
    // edge.
    knowledgeColumn(card, 0, 1)->addWidget(scroll);
}

TaskKnowledgePage::TaskKnowledgePage(QString taskId, Nullable<QString> taskTitle, TaskKnowledgePageServices services,
                                     QWidget* parent)
    : QWidget(parent), taskId_(std::move(taskId)), taskTitle_(std::move(taskTitle)), services_(std::move(services)),
      cubit_(std::make_shared<TaskKnowledgeCubit>())
{
    setObjectName(QStringLiteral("taskKnowledgePage"));
    // The column has to exist before build(), which inserts the header into it.
    column_ = knowledgeColumn(this);
    // Remembers the theme that build() is about to draw, for changeEvent() to compare with.
    dark_ = StudioTaskPalette::of(this).dark;
    build();
    QPointer<TaskKnowledgePage> self(this);
    // Subscribed before the load starts, so that none of the states it emits are missed. build()
    // has already drawn the state the cubit began with.
    subscription_ = std::make_unique<Subscription>(cubit_->listen([self](const TaskKnowledgeState& state) {
        if (self)
            self->showState(state, false);
    }));
    runDetached(cubit_->loadForTask(taskId_));
}

TaskKnowledgePage::~TaskKnowledgePage()
{
    // The subscription ends before the cubit closes, so nothing emitted while closing reaches a
    // page that is being destroyed.
    subscription_.reset();
    runDetached(cubit_->close());
}

void TaskKnowledgePage::build()
{
    // Deleting a widget also takes it out of the layout, and on the first run this is null. The
    // new header goes in at index 0, above a body that may already stand there.
    delete header_;
    header_ = buildHeader();
    column_->insertWidget(0, header_);
    // Forced, because the state is usually the same as before and showState() would otherwise keep
    // a body in the old colours.
    showState(cubit_->state(), true);
}

QWidget* TaskKnowledgePage::buildHeader()
{
    const StudioTaskPalette s = StudioTaskPalette::of(this);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("knowledgeHeader"));
    auto* row = knowledgeRow(header, spaceStep::kSm);
    row->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    auto* back = new HeaderIconButton(material::kArrowBack, s.pageText, s.pageHoverFill, QStringLiteral("返回"),
                                      [this] { goBack(); });
    back->setObjectName(QStringLiteral("knowledgeBack"));
    row->addWidget(back);
    // An untitled task's card hands an empty title: it reads as none, as in the export.
    const bool titled = taskTitle_ && !taskTitle_->isEmpty();
    auto* title = new KnowledgeText(titled ? *taskTitle_ : QStringLiteral("知识库详情"),
                                    {.format = {studioTaskRole::pageText, kKnowledgeTitleSize, 600}, .maxLines = 1});
    title->setObjectName(QStringLiteral("knowledgeTitle"));
    // The stretch gives the title all the width between the buttons; with its limit of one line it
    // is elided there instead of pushing them out.
    row->addWidget(title, 1);
    // The local variable hides the method of the same name inside the lambda, so the call needs
    // `this->`; the refresh button below is the same.
    auto* download = new HeaderIconButton(material::kCloudDownload, s.pageText, s.pageHoverFill,
                                          QStringLiteral("下载知识库数据"), [this] { this->download(); });
    download->setObjectName(QStringLiteral("knowledgeDownload"));
    row->addWidget(download);
    auto* refresh = new HeaderIconButton(material::kRefresh, s.pageText, s.pageHoverFill, QStringLiteral("刷新"),
                                         [this] { this->refresh(); });
    refresh->setObjectName(QStringLiteral("knowledgeRefresh"));
    row->addWidget(refresh);
    return header;
}

void TaskKnowledgePage::goBack()
{
    goToPageOutsideHistory(kStudioHomePath, QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("tasks")}});
}

void TaskKnowledgePage::download()
{
    // Exports the artifacts of the current state, without loading again. The title goes along as
    // it was given, possibly null, not as the header's fallback text.
    runDetached(exportKnowledgeMarkdown(this, cubit_->state().artifacts, taskTitle_, services_.chooseSaveFile,
                                        services_.downloadsFolder));
}

void TaskKnowledgePage::refresh()
{
    // Names no task, so it counts on the constructor having called loadForTask() first. The
    // header's button and the error view's retry both end here.
    runDetached(cubit_->loadTaskKnowledge());
}

void TaskKnowledgePage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Palette changes also come without a switch of theme; only a flip between light and dark is
    // worth a rebuild, which would lose the scroll position.
    if (event->type() != QEvent::PaletteChange)
        return;
    const bool dark = StudioTaskPalette::of(this).dark;
    if (dark == dark_)
        return;
    // Stored before build(), so a further palette event raised by the rebuild finds no difference
    // and stops above.
    dark_ = dark;
    build();
}

// Serves both the error and the empty view: `retry` picks the error colour for the icon and adds
// the button. Equal stretches above and below keep the group in the middle, and the text has no
// line limit, so a long error message wraps in full.
QWidget* TaskKnowledgePage::buildCentred(int icon, const QString& text, bool retry)
{
    const StudioTaskPalette s = StudioTaskPalette::of(this);
    auto* view = new QWidget;
    auto* column = knowledgeColumn(view, spaceStep::kLg, spaceStep::k2xl);
    column->addStretch(1);
    column->addWidget(materialIcon(icon, 64, retry ? s.pageErrorIcon : s.pageStateIcon), 0, Qt::AlignHCenter);
    auto* label = new KnowledgeText(text, {.format = {studioTaskRole::pageSecondaryText, typeStep::kBodyLarge}});
    label->setObjectName(QStringLiteral("knowledgeStateText"));
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    if (retry) {
        auto* button = new KnowledgeFilledButton({.fill = s.pageAccent,
                                                  .onFill = s.onAccent,
                                                  .text = QStringLiteral("重试"),
                                                  .paddingX = spaceStep::k2xl,
                                                  .paddingY = spaceStep::kSmMd},
                                                 [this] { refresh(); });
        button->setObjectName(QStringLiteral("knowledgeRetry"));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return view;
}

void TaskKnowledgePage::showState(const TaskKnowledgeState& state, bool force)
{
    // Artifacts win over everything else, so a refresh that is running or has failed leaves them
    // in place. Without any, loading comes before an error, and an error before the empty view.
    Body next = Body::content;
    if (state.artifacts.isEmpty())
        next = state.isLoading ? Body::loading : state.errorMessage ? Body::error : Body::empty;
    const QString error = state.errorMessage.valueOr(QString());
    // Content is compared by its artifacts and an error by its message; the other bodies have
    // nothing that could differ. A refresh over three artifacts that brings the same three builds
    // nothing and keeps the scroll position, while a fourth one rebuilds the body.
    if (!force && next == shown_ && (next != Body::content || state.artifacts == shownArtifacts_) &&
        (next != Body::error || error == shownError_))
        return;
    shown_ = next;
    shownError_ = error;
    // The list is kept only while it is on screen, as the comparison above needs it for no other
    // body.
    shownArtifacts_ = next == Body::content ? state.artifacts : QList<KnowledgeArtifact>{};
    // The old body leaves the layout before its successor is made, so the column never holds two.
    delete body_;
    switch (next) {
    case Body::loading: {
        body_ = new QWidget;
        auto* column = knowledgeColumn(body_);
        column->addWidget(new LoadingSpinner(36, StudioTaskPalette::of(this).pageAccent, 3), 0, Qt::AlignCenter);
        break;
    }
    case Body::error:
        body_ = buildCentred(material::kError, error, true);
        break;
    case Body::empty:
        body_ = buildCentred(material::kFolderOpen, QStringLiteral("此任务暂无任何产出"), false);
        break;
    // Only content gets here, since `none` merely marks that nothing has been shown yet.
    default: {
        body_ = new QWidget;
        knowledgeColumn(body_, 0, spaceStep::kLg)
            ->addWidget(new KnowledgeContentView(state.artifacts, this, services_.newArticle));
        break;
    }
    }
    body_->setObjectName(QStringLiteral("knowledgeBody"));
    // Appended below the header; the stretch gives the body all the height that the header leaves.
    column_->addWidget(body_, 1);
}

} // namespace mofan
