#include "publishing/views/publish_work_area.h"

#include "core/clock/clock.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "kit/theme/spacing_steps.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/state/auto_publish_run.h"
#include "publishing/state/creation_document_cubit.h"
#include "publishing/views/document_title_field.h"
#include "publishing/views/general_publish_settings.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_panel_controls.h"
#include "publishing/views/publish_video_area.h"
#include "publishing/views/work_title_field.h"
#include "workspace/state/view_list_bloc.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kWorkAreaTitleMax = 30;
// The editor's text stands in from the area's edges; at its left stands
// the block bar (BlockActionsBar::kStartRoom).
constexpr int kWorkAreaTextLeft = 48;
constexpr int kWorkAreaTextRight = 30;
constexpr int kWorkAreaTextTop = 8;
// The settings under the content stand in from the sides; an article's as
// far at the left as its text does.
constexpr int kWorkAreaSettingsSide = 18;
constexpr int kWorkAreaSettingsBottom = 16;
// Under an article's editor, whose text they would crowd.
constexpr int kWorkAreaArticleSettingsTop = spaceStep::kLg;

const QString kArticleType = QStringLiteral("article");
const QString kVideoType = QStringLiteral("video");

void dropWorkAreaPart(QWidget* part)
{
    if (!part)
        return;
    part->hide();
    part->deleteLater();
}

} // namespace

PublishWorkArea::PublishWorkArea(AppearanceSettingsState appearance, PublishWorkAreaServices services,
                                 std::optional<QStringList> accountIds, PublishFinished onPublishFinished,
                                 QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance)), services_(std::move(services)),
      accountIds_(std::move(accountIds))
{
    setObjectName(QStringLiteral("publishWorkArea"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    Clock& clock = services_.clock ? *services_.clock : Clock::instance();
    const QPointer<PublishWorkArea> self(this);
    if (accountIds_ && services_.bloc) {
        autoRun_ = std::make_shared<AutoPublishRun>(services_.bloc, *accountIds_, std::move(onPublishFinished), clock);
        autoRun_->readCurrentDocumentWith(
            [self](const ViewEntity& started) { return self ? self->currentDocument(started) : started; });
    }
    if (services_.viewList && services_.documents)
        document_ =
            CreationDocumentCubit::create(services_.viewList, services_.documents, clock, services_.followedId);
    if (document_)
        documentSubscription_ = document_->listen([self](const CreationDocumentState&) {
            if (self)
                self->follow();
        });
    if (services_.viewList)
        viewsSubscription_ = services_.viewList->listen([self](const ViewsState&) {
            if (self)
                self->follow();
        });
    follow();
}

PublishWorkArea::~PublishWorkArea()
{
    shutDown();
}

void PublishWorkArea::shutDown()
{
    documentSubscription_.cancel();
    viewsSubscription_.cancel();
    // A run under way hears nothing more: a removed area reports nothing.
    if (autoRun_)
        autoRun_->cancel();
    if (article_)
        article_->shutDown();
    if (document_)
        document_->close();
}

ViewEntity PublishWorkArea::currentDocument(const ViewEntity& held) const
{
    ViewEntity document = held;
    if (services_.viewList) {
        for (const ViewEntity& listed : services_.viewList->state().views) {
            if (listed.id == held.id) {
                document = listed;
                break;
            }
        }
    }
    WorkNameField* title = articleTitle_.data();
    if (!title && settings_ && settings_->videoSettings())
        title = settings_->videoSettings()->titleField();
    if (title && title->work().id == document.id)
        document.name = title->editedName();
    return document;
}

const ViewEntity* PublishWorkArea::shownView() const
{
    if (!document_ || !services_.viewList)
        return nullptr;
    const QString id = document_->state().viewId;
    if (id.isEmpty() || !document_->state().editor)
        return nullptr;
    for (const ViewEntity& view : services_.viewList->state().views)
        if (view.id == id)
            return &view;
    return nullptr;
}

void PublishWorkArea::follow()
{
    const ViewEntity* view = shownView();
    const std::shared_ptr<EditorState> editor = view ? document_->state().editor : nullptr;
    const QString id = view ? view->id : QString();
    const QString type = view ? view->viewType : QString();
    const QList<ViewMedia> media = view ? view->viewMedia.valueOr({}) : QList<ViewMedia>();
    // Nothing shown yet, but a chosen document is on its way.
    const bool loading = !view && document_ && !document_->state().openingId.isEmpty();
    // Only another document, editor, type or media builds the content anew:
    // the editor stays while its own saves change the record.
    if (!built_ || id != shownId_ || editor != shownEditor_ || type != shownType_ || media != shownMedia_
        || loading != shownLoading_) {
        built_ = true;
        shownId_ = id;
        shownEditor_ = editor;
        shownType_ = type;
        shownMedia_ = media;
        shownLoading_ = loading;
        buildContent(view);
    } else if (view) {
        if (video_)
            video_->setDocument(*view);
    }
    buildCoordinator(view);
}

void PublishWorkArea::dropContent()
{
    if (article_) {
        // It may hear the holder's state that made this change: it stops first.
        article_->shutDown();
        row_->removeWidget(article_);
    }
    for (QWidget* part : {hint_, static_cast<QWidget*>(article_), static_cast<QWidget*>(videoScroll_)}) {
        if (part)
            row_->removeWidget(part);
        dropWorkAreaPart(part);
    }
    hint_ = nullptr;
    article_ = nullptr;
    videoScroll_ = nullptr;
    video_ = nullptr;
    settings_ = nullptr;
    articleTitle_.clear();
}

QWidget* PublishWorkArea::makeSettings(const std::shared_ptr<EditorState>& editor, const ViewEntity& view,
                                       QWidget* parent)
{
    if (!appearance_.isBottomPanelExpanded)
        return nullptr;
    GeneralPublishSettingsServices settings;
    settings.viewList = services_.viewList;
    settings.documents = services_.documents;
    settings.images = services_.panel.formServices.images;
    settings.documentAppearance = services_.editor.documentAppearance;
    settings.shortcuts = services_.shortcuts;
    settings_ = new GeneralPublishSettings(editor, view, std::move(settings), parent);
    settings_->setContentsMargins(kWorkAreaSettingsSide, 0, kWorkAreaSettingsSide, kWorkAreaSettingsBottom);
    return settings_;
}

void PublishWorkArea::buildContent(const ViewEntity* view)
{
    dropContent();
    QWidget* shown = nullptr;
    if (view && view->viewType == kArticleType) {
        CreationAreaLayout layout;
        layout.ownsHolder = false;
        layout.padding = QMarginsF(kWorkAreaTextLeft, kWorkAreaTextTop, kWorkAreaTextRight, kWorkAreaTextTop);
        const ViewEntity record = *view;
        const QPointer<PublishWorkArea> self(this);
        layout.underToolbar = [self, record](const std::shared_ptr<EditorState>&, QWidget* parent) -> QWidget* {
            if (!self)
                return nullptr;
            auto* title = new DocumentTitleField(
                kWorkAreaTitleMax, record, WorkNameFieldServices{self->services_.documents, self->services_.viewList},
                parent);
            self->articleTitle_ = title;
            return title;
        };
        layout.underEditor = [self, record](const std::shared_ptr<EditorState>& editor, QWidget* parent) -> QWidget* {
            QWidget* settings = self ? self->makeSettings(editor, record, parent) : nullptr;
            if (settings)
                settings->setContentsMargins(kWorkAreaTextLeft, kWorkAreaArticleSettingsTop,
                                             kWorkAreaSettingsSide, kWorkAreaSettingsBottom);
            return settings;
        };
        article_ = new CreationDocumentArea(appearance_, document_, services_.editor, std::move(layout), this);
        article_->followShortcuts(services_.shortcuts);
        shown = article_;
    } else if (view && view->viewType == kVideoType) {
        videoScroll_ = new QScrollArea(this);
        videoScroll_->setObjectName(QStringLiteral("publishVideoColumn"));
        videoScroll_->setFrameShape(QFrame::NoFrame);
        videoScroll_->setWidgetResizable(true);
        videoScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* column = new QWidget;
        column->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        video_ = new PublishVideoArea(*view, PublishVideoAreaServices{services_.viewList, services_.videoFiles}, column);
        layout->addWidget(video_);
        if (QWidget* settings = makeSettings(shownEditor_, *view, column))
            layout->addWidget(settings);
        layout->addStretch(1);
        videoScroll_->setWidget(column);
        videoScroll_->viewport()->setAutoFillBackground(false);
        shown = videoScroll_;
    } else {
        hint_ = shownLoading_ ? static_cast<QWidget*>(new DocumentLoadingHint(this)) : new NoViewChosenHint(this);
        shown = hint_;
    }
    // In a narrow window the publish panel keeps its width and the document
    // takes what is left, rather than pushing the panel past the window's edge.
    QSizePolicy policy = shown->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    shown->setSizePolicy(policy);
    row_->insertWidget(0, shown, 1);
    shown->show();
}

void PublishWorkArea::buildCoordinator(const ViewEntity* view)
{
    const bool forTask = accountIds_ && !accountIds_->isEmpty();
    bool wanted = false;
    if (view && view->viewType == kArticleType)
        wanted = appearance_.isRightPanelExpanded || forTask;
    else if (view && view->viewType == kVideoType)
        wanted = appearance_.isRightPanelExpanded;
    // Only another document or media gives a new coordinator: a local save
    // changes the record's version and content every pause, and a new
    // coordinator would reset the account panel and reload its records. The
    // mark of the selection leaves the shown document first when another is
    // chosen: a coordinator made again then would read the records of the one
    // the user left.
    if (coordinator_ && wanted && coordinatorView_ && coordinatorView_->id == view->id &&
        coordinatorView_->viewMedia == view->viewMedia)
        return;
    if (coordinator_) {
        row_->removeWidget(coordinator_);
        dropWorkAreaPart(coordinator_);
        coordinator_ = nullptr;
        coordinatorView_.reset();
    }
    if (!wanted)
        return;
    PublishCoordinatorSources sources;
    sources.viewList = services_.viewList;
    sources.bloc = services_.bloc;
    sources.panel = services_.panel;
    sources.followedId = services_.followedId;
    // The coordinator stays while the document is named and edited: the job
    // takes it as it is at the press.
    const QPointer<PublishWorkArea> self(this);
    sources.panel.currentDocument = [self](const ViewEntity& held) {
        return self ? self->currentDocument(held) : held;
    };
    // A video is never published automatically.
    const bool automatic = view->viewType == kArticleType;
    coordinator_ = new PublishCoordinator(*view, std::move(sources), automatic ? autoRun_ : nullptr, this);
    coordinatorView_ = *view;
    row_->addWidget(coordinator_, 0, Qt::AlignTop);
    coordinator_->show();
}

} // namespace mofan
