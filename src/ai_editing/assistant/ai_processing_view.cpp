/*
 * Shows one block's run by mirroring its node: each refresh reads title, answer, reasoning and
 * processing state from the node's attributes into the widgets. Refreshes come from two sources,
 * the service's change stream for a run of this session and the poller's writes for a block found
 * still processing. The view does not write to the node itself; stopping goes out through
 * onCancel, and its effect shows when the node next changes. Construction builds the widgets
 * first, then subscribes, then decides whether to poll, because that decision uses fields the
 * first refresh fills. Scrolling and focus are put off with zero-delay timers.
 */
#include "ai_editing/assistant/ai_processing_view.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_task_poller.h"
#include "ai_editing/assistant/ai_view_parts.h"
#include "core/clock/clock.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/image/image_insertion.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>

namespace mofan {

namespace {

constexpr int kAiProcessingPadding = spaceStep::kMd;
constexpr int kAiProcessingGap = spaceStep::kSm;
constexpr int kAiProcessingHeaderGap = spaceStep::kSm;
constexpr int kAiProcessingFooterGap = spaceStep::kXsSm;
constexpr double kAiProcessingRadius = 8;
constexpr int kAiProcessingSpinnerSize = 14;
constexpr double kAiProcessingSpinnerStroke = 2;
constexpr int kAiProcessingStopSize = 24;
constexpr int kAiProcessingStopIconSize = 16;

} // namespace

// The initialisers rely on the order of the members: params_ is declared before editor_, so the
// parameters are already moved in when the weak pointer is taken from them. The strong pointer can
// be dropped only after that.
AiProcessingView::AiProcessingView(const Node& node, Params params, QWidget* parent)
    : QFrame(parent),
      nodeId_(node.id()),
      params_(std::move(params)),
      editor_(params_.editor),
      feed_(std::make_unique<AiAnswerFeed>()),
      poller_(std::make_shared<AiTaskPoller>(Clock::sharedInstance())),
      scrollAnimation_(std::make_unique<ClockAnimation>(kScrollMs))
{
    // The view keeps its editor weakly: it never keeps a closed document.
    params_.editor.reset();
    // Key events go to the widget with the focus, so without a focus policy a click or Tab could
    // not bring Escape here.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kMinHeight);
    setMaximumHeight(kMaxHeight);
    build(node);

    scrollAnimation_->setOnTick([this] {
        QScrollBar* bar = scroll_->verticalScrollBar();
        // The maximum is read on each tick, so the glide still ends at the bottom if the answer
        // grows meanwhile. From 100 with a maximum of 300, an eased value of 0.5 gives 100 + 200 *
        // 0.5 = 200.
        const double eased = ClockAnimation::easeOut().valueForProgress(scrollAnimation_->value());
        bar->setValue(scrollFrom_ + static_cast<int>((bar->maximum() - scrollFrom_) * eased));
    });

    // The callbacks below can be held by objects that outlive the view. The guarded pointer turns
    // null when the view is destroyed, and each callback tests it first.
    QPointer<AiProcessingView> self(this);
    if (params_.service) {
        changes_ = params_.service->changes().listen([self](const Node& changed) {
            // The stream carries changes of other nodes too, so the id decides whether this block
            // is meant.
            if (!self || changed.id() != self->nodeId_)
                return;
            self->refresh(changed);
            // Keep the keys while the view has them (Escape stops the run).
            if (self->hasFocus())
                self->focusLater_ = Clock::instance().singleShot(0, [self] {
                    if (self)
                        self->setFocus(Qt::OtherFocusReason);
                });
        });
    }
    poller_->setOnNodeWritten([self] {
        if (self)
            self->refreshFromEditor();
    });

    // A block left processing (a reopened document) asks the server for its
    // task; a run this session's service reads is already followed.
    const bool runningHere = params_.service
        && (params_.service->hasSubscription(nodeId_) || params_.service->taskIds().contains(nodeId_));
    // These fields were filled by the refresh at the end of build(), so this test has to stay
    // after it. A block that is finished, or that has no task id, is not polled.
    if (processing_ && hasTaskId_ && !runningHere) {
        if (const std::shared_ptr<EditorState> editor = editor_.lock())
            poller_->start(taskId_, editor, node);
    }
}

// The poller is shared and poller() hands it out, so it may live on after the view. It is
// therefore stopped here and its callback emptied, not left to the release of the pointer.
AiProcessingView::~AiProcessingView()
{
    stopAiTaskPolling(*poller_);
    poller_->setOnNodeWritten({});
}

void AiProcessingView::build(const Node& node)
{
    const Json& attributes = node.attributes();
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kAiProcessingPadding, kAiProcessingPadding, kAiProcessingPadding,
                               kAiProcessingPadding);
    layout->setSpacing(kAiProcessingGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(kAiProcessingHeaderGap);
    badge_ = new AiOperationBadge(attributes, palette.accent, this);
    title_ = new GeneralText({.text = QString(),
                              .fontSize = typeStep::kBody,
                              .fontWeight = QFont::DemiBold,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    header->addWidget(badge_);
    // Texts are centred on the row's icons, not drawn at the top of its height.
    header->addWidget(title_, 1, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiProcessingGap);
    reasoning_ = new AiReasoningSection(kThinkingLabel, false, content);
    answer_ = new AiStreamedText(content);
    QFont answerFont = answer_->font();
    answerFont.setPixelSize(typeStep::kBody);
    answer_->setFont(answerFont);
    column->addWidget(reasoning_);
    column->addWidget(answer_);
    scroll_ = new AiFittedScrollArea(content, this);
    // The stretch gives the scroll area the height left between header and footer, so a long
    // answer scrolls inside the view's maximum height and the stop button stays in sight.
    layout->addWidget(scroll_, 1);

    footer_ = new QWidget(this);
    auto* footer = new QHBoxLayout(footer_);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(kAiProcessingFooterGap);
    footer->addWidget(new LoadingSpinner(kAiProcessingSpinnerSize, palette.accent, kAiProcessingSpinnerStroke, footer_),
                      0, Qt::AlignVCenter);
    footer->addWidget(new GeneralText({.text = kWritingText, .fontSize = typeStep::kCaption}, footer_), 0,
                      Qt::AlignVCenter);
    footer->addStretch(1);
    footer->addWidget(new GeneralText({.text = QStringLiteral("ESC"), .fontSize = typeStep::kCaption}, footer_), 0,
                      Qt::AlignVCenter);
    QPointer<AiProcessingView> self(this);
    stopButton_ = new TooltipIconButton({.width = kAiProcessingStopSize,
                                         .icon = materialIcon(material::kStop, kAiProcessingStopIconSize),
                                         .onPressed =
                                             [self] {
                                                 if (self)
                                                     self->stop();
                                             },
                                         .tooltip = kStopTooltip},
                                        footer_);
    footer->addWidget(stopButton_, 0, Qt::AlignVCenter);
    layout->addWidget(footer_);

    applyTheme();
    // Comes last because refresh() writes to the title, answer, reasoning, footer and scroll area,
    // which must all exist by then.
    refresh(node);
}

// Takes the node's attributes as the whole truth and overwrites the cached state, so it can be
// called repeatedly with the same node. The fields set first are the ones stop() and the Escape
// key test later.
void AiProcessingView::refresh(const Node& node)
{
    const Json& attributes = node.attributes();
    processing_ = readBool(attributes, aiNode::kIsProcessing);
    const Json& taskId = node.attribute(aiNode::kTaskId);
    // A task id that is absent or not a string counts as none; taskId_ is then emptied too, so an
    // id from an earlier run does not linger.
    hasTaskId_ = taskId.is_string();
    taskId_ = hasTaskId_ ? readText(attributes, aiNode::kTaskId) : QString();
    const QString title = aiNodeViewTitle(attributes);
    // Streaming refreshes the block for each change of the answer while the title mostly stays the
    // same, so label and tooltip are touched only when it differs.
    if (title != title_->text()) {
        title_->setText(title);
        title_->setToolTip(title);
    }
    showAnswerOf(attributes);
    footer_->setVisible(processing_);
    scrollToEndLater();
}

void AiProcessingView::refreshFromEditor()
{
    // Does nothing when the document has been closed or the block deleted since the poll wrote;
    // the view then keeps what it last showed.
    const std::shared_ptr<EditorState> editor = editor_.lock();
    if (const Node* node = editor ? findNodeById(*editor, nodeId_) : nullptr)
        refresh(*node);
}

// Compares the stored answer with consumed_, the bytes already given to the feed, and passes on
// the rest. With "AB" consumed, "ABCD" appends "CD", while "AX" or "A" clears everything and feeds
// the new text from its start.
void AiProcessingView::showAnswerOf(const Json& attributes)
{
    // Only what was added since the last change is split and laid out; a
    // text that changed otherwise (undone, replaced) is taken in anew.
    static const std::string kNoText;
    const auto result = attributes.find(aiNode::kResultText);
    // A missing or non-string answer is read as empty text. The static string gives the reference
    // something lasting to bind to in that case.
    const std::string& bytes =
        result != attributes.end() && result->is_string() ? result->get_ref<const std::string&>() : kNoText;
    // The size is tested first so that memcmp does not read past the end of a shorter answer.
    const bool continues = bytes.size() >= consumed_.size()
        && std::memcmp(bytes.data(), consumed_.data(), consumed_.size()) == 0;
    if (!continues) {
        // The bytes and the feed describe the same text and have to be reset together; otherwise
        // the next piece would be joined to an answer that is no longer there.
        consumed_.clear();
        feed_->reset(*answer_);
    }
    QString piece;
    if (bytes.size() > consumed_.size()) {
        const std::string_view added(bytes.data() + consumed_.size(), bytes.size() - consumed_.size());
        consumed_.append(added);
        piece = QString::fromUtf8(added.data(), static_cast<qsizetype>(added.size()));
    }
    feed_->append(piece, *answer_);
    answer_->setVisible(answer_->length() > 0);

    // A stored reasoning wins over the one inside the answer.
    QString reasoning;
    // Presence decides, not content: a stored reasoning that is empty still wins and hides the
    // section, even if the feed found one in the answer.
    if (const auto thinking = attributes.find(aiNode::kThinkingText);
        thinking != attributes.end() && thinking->is_string())
        reasoning = readText(attributes, aiNode::kThinkingText);
    else
        reasoning = feed_->thinking().valueOr(QString());
    reasoning_->setText(reasoning);
    reasoning_->setVisible(!reasoning.isEmpty());
}

void AiProcessingView::scrollToEndLater()
{
    // After the change is laid out, glide to the end.
    QPointer<AiProcessingView> self(this);
    // The scroll bar's range is still the old one at this point. The start position is also read
    // inside the timer, so the glide begins where the bar stands then, and the animation is set
    // back to 0 to run its full length again.
    scrollLater_ = Clock::instance().singleShot(0, [self] {
        if (!self)
            return;
        self->scrollFrom_ = self->scroll_->verticalScrollBar()->value();
        self->scrollAnimation_->setValue(0);
        self->scrollAnimation_->forward();
    });
}

QString AiProcessingView::title() const
{
    return title_->text();
}

QString AiProcessingView::reasoningText() const
{
    // Visibility is asked relative to this view, so the answer is right even while the view itself
    // is not on screen.
    return reasoning_->isVisibleTo(this) ? reasoning_->text() : QString();
}

QString AiProcessingView::answerText() const
{
    return answer_->text();
}

bool AiProcessingView::isReasoningShown() const
{
    return reasoning_->isVisibleTo(this);
}

bool AiProcessingView::isFooterShown() const
{
    return footer_->isVisibleTo(this);
}

// Only passes the request on. processing_ and the footer stay as they are until a changed node
// comes back through refresh(), and without a task id the call has no effect.
void AiProcessingView::stop()
{
    if (!hasTaskId_)
        return;
    if (params_.onCancel)
        params_.onCancel();
}

void AiProcessingView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (processing_)
            stop();
        // Escape is accepted even when nothing is running, so it does not travel on to the parent
        // widgets.
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AiProcessingView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    QPointer<AiProcessingView> self(this);
    // Focus is taken one event later, when showing has finished, so that Escape works without a
    // click first.
    focusLater_ = Clock::instance().singleShot(0, [self] {
        if (self)
            self->setFocus(Qt::OtherFocusReason);
    });
}

void AiProcessingView::applyTheme()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    answer_->setTextColor(palette.bodyText);
    badge_->setFallback(palette.accent);
    title_->setColor(palette.bodyText);
    // The footer's labels and spinners are found by type, not kept as members, so one added to the
    // footer later is coloured here as well.
    for (GeneralText* text : footer_->findChildren<GeneralText*>())
        text->setColor(palette.secondaryText);
    for (LoadingSpinner* spinner : footer_->findChildren<LoadingSpinner*>())
        spinner->setColor(palette.accent);
    update();
}

void AiProcessingView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A palette change can arrive while build() is still creating widgets. The footer is made
    // after the badge, title and answer that applyTheme() uses, so its pointer tells that they
    // exist.
    if (event->type() == QEvent::PaletteChange && footer_)
        applyTheme();
}

void AiProcessingView::paintEvent(QPaintEvent*)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.background);
    // A pen one pixel wide is centred on its path. Moving the path in by half a pixel makes the
    // left edge cover 0 to 1, so the border is neither clipped nor smeared over two pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiProcessingRadius, kAiProcessingRadius);
}

} // namespace mofan
