/*
 * Shows a generating image block and drives the polling of its server task. The constructor builds
 * the column, subscribes to the service's node updates and schedules a first check; later
 * nodeUpdated starts or stops the timers as the node's status changes. A tick goes through
 * pollImageTaskOnce to the detached runAiImagePoll, where the service writes the answer into the
 * node and announces it, which leads back to nodeUpdated. The view keeps no copy of status or task
 * id; both are read from the node before a request.
 */
#include "ai_editing/image/ai_image_generating_view.h"

#include "ai_editing/image/ai_image_generation_service.h"
#include "ai_editing/image/ai_image_node.h"
#include "ai_editing/shared/ai_points_refresh.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "editor/image/image_insertion.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <exception>
#include <functional>

namespace mofan {

namespace {

constexpr int kAiImageGeneratingPadding = spaceStep::kLg;
constexpr int kAiImageGeneratingGap = spaceStep::kMd;
constexpr int kAiImageGeneratingSpinner = 14;
constexpr double kAiImageGeneratingStroke = 2;

void printAiImagePollLine(const QString& line)
{
    qDebug().noquote() << line;
}

// One poll, awaited apart from the view (which may go meanwhile) and without
// keeping a closed document; `done` tells the view that is still there.
QCoro::Task<> runAiImagePoll(std::shared_ptr<AiImageGenerationService> service, std::weak_ptr<EditorState> weakEditor,
                             QString nodeId, QString taskId, std::function<void()> done)
{
    try {
        std::shared_ptr<EditorState> editor = weakEditor.lock();
        const Node* node = editor ? findNodeById(*editor, nodeId) : nullptr;
        if (node) {
            // A QCoro task starts running at the call, so the service has read the node before its
            // first wait. Dropping the strong reference ahead of the await lets the document close
            // while the server answers.
            QCoro::Task<> poll = service->applyImagePollResult(editor, *node, taskId);
            editor.reset();
            co_await std::move(poll);
        }
    } catch (const std::exception& e) {
        printAiImagePollLine(QStringLiteral("轮询任务状态出错: ") + QString::fromUtf8(e.what()));
    }
    // Reached after a caught exception and when the document or node is gone, too. Without it
    // asking_ would stay true and later ticks would all return early.
    done();
}

// A block that is generating with a task to follow.
bool followsAiImageTask(const Node& node)
{
    // A node without a stored status does not count, whatever aiImageStatusOf returns for it. The
    // id can be empty while the create call is unanswered, and then there is nothing to ask about.
    const Json& attributes = node.attributes();
    return readNullableText(attributes, aiImageNode::kStatus).hasValue()
        && aiImageStatusOf(node) == AIImageStatus::generating && !readText(attributes, aiImageNode::kId).isEmpty();
}

} // namespace

AiImageGeneratingView::AiImageGeneratingView(const Node& node, std::shared_ptr<EditorState> editor,
                                             std::shared_ptr<AiImageGenerationService> service, QWidget* parent)
    : AiImageBlockPart(node, std::move(editor), std::move(service), kMinHeight, parent)
{
    setObjectName(QStringLiteral("aiImageGeneratingView"));
    const AiBlockPalette& palette = AiBlockPalette::of(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kAiImageGeneratingPadding, kAiImageGeneratingPadding, kAiImageGeneratingPadding,
                               kAiImageGeneratingPadding);
    column->setSpacing(kAiImageGeneratingGap);
    header_ = new AiImageHeader(kTitle, {}, this);
    column->addWidget(header_);

    promptSection_ = new QWidget(this);
    auto* prompt = new QVBoxLayout(promptSection_);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(spaceStep::kXs);
    promptLabel_ = new GeneralText(
        {.text = kPromptLabel, .fontSize = typeStep::kCaption, .fontWeight = QFont::DemiBold, .color = palette.secondaryText},
        promptSection_);
    prompt_ = new GeneralText({.fontSize = typeStep::kBodySmall,
                               .color = palette.bodyText,
                               .maxLines = kPromptMaxLines,
                               .overflow = GeneralText::Overflow::ellipsis},
                              promptSection_);
    prompt_->setObjectName(QStringLiteral("aiImageGeneratingPrompt"));
    prompt->addWidget(promptLabel_);
    prompt->addWidget(prompt_);
    column->addWidget(promptSection_);

    auto* progress = new QHBoxLayout;
    progress->setSpacing(spaceStep::kSm);
    spinner_ = new LoadingSpinner(kAiImageGeneratingSpinner,
                                  aiImageEngineColor(AIImageEngineType::huoshan, themeOf(this)),
                                  kAiImageGeneratingStroke, this);
    progress->addWidget(spinner_, 0, Qt::AlignVCenter);
    progress_ = new GeneralText({.text = kProgressText, .fontSize = typeStep::kBodySmall, .color = palette.secondaryText},
                                this);
    progress->addWidget(progress_, 1, Qt::AlignVCenter);
    column->addLayout(progress);
    column->addStretch(1);
    showPrompt(node);

    QPointer<AiImageGeneratingView> self(this);
    if (service_) {
        // The registry can share one service between several blocks, so changes to other nodes
        // arrive here too and are filtered out by id.
        updates_ = service_->nodeUpdates().listen([self](const Node& changed) {
            if (self && changed.id() == self->nodeId_)
                self->nodeUpdated(changed);
        });
    }
    // Right after the start: a block left generating (a reopened document)
    // is followed again.
    startCheck_ = Clock::instance().singleShot(0, [self] {
        if (self)
            self->startIfGenerating();
    });
}

AiImageGeneratingView::~AiImageGeneratingView()
{
    // A request already sent is not cancelled: its coroutine holds the service itself, can still
    // update the node, and finds the QPointer in done empty.
    stopImageTaskPolling();
    updates_.cancel();
}

void AiImageGeneratingView::startIfGenerating()
{
    try {
        const Node* current = node();
        if (current && followsAiImageTask(*current))
            startImageTaskPolling();
    } catch (const std::exception& e) {
        printAiImagePollLine(QStringLiteral("初始化轮询时出错: ") + QString::fromUtf8(e.what()));
    }
}

void AiImageGeneratingView::startImageTaskPolling()
{
    // asking_ is not reset. If an earlier request is still out when polling restarts, the
    // immediate tick is skipped and a later one asks for the new task.
    stopImageTaskPolling();
    QPointer<AiImageGeneratingView> self(this);
    const auto tick = [self] {
        if (self)
            self->pollImageTaskOnce();
    };
    timer_ = Clock::instance().periodic(kPollIntervalMs, tick);
    // The periodic timer accounts for the polls at 3000 ms, 6000 ms and so on; this one adds the
    // poll at 0 ms.
    pollNow_ = Clock::instance().singleShot(0, tick);
}

void AiImageGeneratingView::stopImageTaskPolling()
{
    timer_.cancel();
    pollNow_.cancel();
}

void AiImageGeneratingView::pollImageTaskOnce()
{
    // Polls never overlap: the answer of the one still waiting decides first.
    if (asking_)
        return;
    // Read afresh here, so a deleted block, another status or a missing task id ends the polling
    // even if no update was announced, as after an undo.
    const Node* current = node();
    if (!current || !followsAiImageTask(*current) || !service_) {
        stopImageTaskPolling();
        return;
    }
    // Set before the coroutine starts, because it can finish before runDetached returns, for
    // instance when the document is gone; setting it afterwards would undo the reset in done and
    // block further polls.
    asking_ = true;
    QPointer<AiImageGeneratingView> self(this);
    std::function<void()> done = [self] {
        if (!self)
            return;
        self->asking_ = false;
        const Node* polled = self->node();
        if (polled && aiImageStatusOf(*polled) == AIImageStatus::completed)
            self->refreshPointsAfterImage();
    };
    // The task id is copied now, so the service can compare it with the node's id when the answer
    // comes and drop an answer to an older task.
    runDetached(runAiImagePoll(service_, editor_, nodeId_, readText(current->attributes(), aiImageNode::kId),
                               std::move(done)));
}

void AiImageGeneratingView::nodeUpdated(const Node& changed)
{
    showPrompt(changed);
    const AIImageStatus status = aiImageStatusOf(changed);
    if (status == AIImageStatus::generating) {
        if (!isPolling())
            startImageTaskPolling();
    } else if (isPolling()) {
        // The reload belongs to the end of a polling run: a repeated announcement of a completed
        // node finds the timer stopped and does nothing more here.
        stopImageTaskPolling();
        if (status == AIImageStatus::completed)
            refreshPointsAfterImage();
    }
}

void AiImageGeneratingView::showPrompt(const Node& node)
{
    const QString text = readText(node.attributes(), aiImageNode::kPrompt);
    prompt_->setText(text);
    promptSection_->setVisible(!text.isEmpty());
    updateGeometry();
}

QString AiImageGeneratingView::shownPrompt() const
{
    // isVisible would be false while the view or a parent is still hidden; isVisibleTo asks
    // whether the section would show together with the view.
    return promptSection_->isVisibleTo(this) ? prompt_->text() : QString();
}

QString AiImageGeneratingView::progressText() const
{
    return progress_->text();
}

void AiImageGeneratingView::refreshPointsAfterImage()
{
    refreshPointsAfterAiRun(this);
}

void AiImageGeneratingView::applyTheme()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    // The texts got their colours as plain values when they were made, so a new palette has to be
    // handed to them again.
    promptLabel_->setColor(palette.secondaryText);
    prompt_->setColor(palette.bodyText);
    progress_->setColor(palette.secondaryText);
}

void AiImageGeneratingView::changeEvent(QEvent* event)
{
    AiImageBlockPart::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && prompt_)
        applyTheme();
}

} // namespace mofan
