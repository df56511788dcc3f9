/*
 * Shows the stored result of an AI node as a framed block with a header, an optional failure note,
 * the reasoning, the answer and a row of buttons. rebuild() reads the node's attributes into a few
 * members and makes all the widgets anew; the constructor, the service's change notices and
 * palette changes lead to it. Retry, copy and discard go straight to the owner's callbacks. Append
 * and replace open a menu whose entries end in apply(), which finds the node again and starts the
 * service's work. Widget pointers kept in members are valid just until the next rebuild.
 */
#include "ai_editing/assistant/ai_result_view.h"

#include "ai_editing/assistant/ai_answer_text.h"
#include "ai_editing/assistant/ai_node_scenario.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_view_parts.h"
#include "ai_editing/shared/thinking_text.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/image/image_insertion.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/popover/popover_handle.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr int kAiResultPadding = spaceStep::kMd;
constexpr int kAiResultGap = spaceStep::kMd;
constexpr int kAiResultSmallGap = spaceStep::kXs;
constexpr int kAiResultHeaderGap = spaceStep::kSm;
constexpr double kAiResultRadius = 8;
constexpr int kAiResultIconSize = 14;
constexpr int kAiResultButtonIconSize = 16;
constexpr int kAiResultSpinnerSize = 14;
constexpr double kAiResultSpinnerStroke = 2;
constexpr double kAiResultCostOpacity = 0.7;
constexpr int kAiResultErrorBar = 3;        // a thin rule, no step
constexpr int kAiResultErrorFaintAlpha = 20; // the error colour barely showing
// Long answers scroll inside the block rather than stretching it.
constexpr int kAiResultAnswerMaxHeight = 480;
constexpr int kAiResultMenuMinWidth = 140;
constexpr int kAiResultMenuGap = spaceStep::kXs;

// The failed run's message on a faint error background with a bar.
class AiResultErrorBox : public QLabel {
public:
    AiResultErrorBox(const QString& text, QColor error, QWidget* parent) : QLabel(text, parent), error_(error)
    {
        setWordWrap(true);
        // Keeps a message that looks like markup from being rendered as rich text.
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel::paintEvent() opens its own, since a
            // widget takes one active painter at a time. The background must come first, or it
            // would cover the text.
            QPainter painter(this);
            QColor faint = error_;
            // 20 of 255 is an opacity of about 8 percent; the bar below uses the colour at its own
            // strength.
            faint.setAlpha(kAiResultErrorFaintAlpha);
            painter.fillRect(rect(), faint);
            painter.fillRect(QRect(0, 0, kAiResultErrorBar, height()), error_);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor error_;
};

QColor aiResultCostColor(const QWidget* widget)
{
    QColor color = themeOf(widget).fixedColors.ink;
    color.setAlphaF(kAiResultCostOpacity);
    return color;
}

} // namespace

AiResultView::AiResultView(const Node& node, Params params, QWidget* parent)
    : QFrame(parent),
      nodeId_(node.id()),
      params_(std::move(params)),
      editor_(params_.editor),
      appendHandle_(std::make_unique<PopoverHandle>()),
      replaceHandle_(std::make_unique<PopoverHandle>()),
      scrollAnimation_(std::make_unique<ClockAnimation>(kScrollMs))
{
    // editor_ was initialised from this copy, which is why params_ has to be declared before it.
    // From here on the view reaches the editor through editor_ alone, which must be locked for
    // each use.
    params_.editor.reset();
    setMinimumHeight(kMinHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollAnimation_->setOnTick([this] {
        if (!answerScroll_)
            return;
        QScrollBar* bar = answerScroll_->verticalScrollBar();
        // The target is read again on each tick, so the movement still ends at the bottom if the
        // answer's area grows meanwhile. From 100 with a maximum of 500, an eased value of 0.5
        // gives 300.
        const double eased = ClockAnimation::easeOut().valueForProgress(scrollAnimation_->value());
        bar->setValue(scrollFrom_ + static_cast<int>((bar->maximum() - scrollFrom_) * eased));
    });
    rebuild(node);
    if (params_.service) {
        QPointer<AiResultView> self(this);
        // The service reports changes of other nodes too, so the id decides. The guarded pointer
        // covers a notice that comes after the view is gone.
        changes_ = params_.service->changes().listen([self](const Node& changed) {
            if (self && changed.id() == self->nodeId_)
                self->rebuild(changed);
        });
    }
}

// The menus are closed here because the handles, as members, are destroyed before the child
// widgets that refer to them, which go later in the base class.
AiResultView::~AiResultView()
{
    closePopover(*appendHandle_);
    closePopover(*replaceHandle_);
}

// The members read from the node must be set before the pieces are built: the header asks for
// processing_, and the buttons depend on the answer, the reasoning and replaceOffered_.
void AiResultView::rebuild(const Node& node)
{
    const Json& attributes = node.attributes();
    processing_ = readBool(attributes, aiNode::kIsProcessing);
    replaceOffered_ = aiNodeScenarioOf(node) == AINodeScenario::selectedText;
    // Reasoning stored in its own attribute wins, and the result text is then the answer as it
    // stands. Otherwise the result text may hold both and is split.
    const QString storedThinking = readText(attributes, aiNode::kThinkingText);
    if (!storedThinking.isEmpty()) {
        thinking_ = storedThinking;
        answer_ = readText(attributes, aiNode::kResultText);
    } else {
        const ThinkingSplit split = splitThinkingText(readText(attributes, aiNode::kResultText));
        answer_ = split.answer;
        thinking_ = split.thinking.valueOr(QString());
    }

    // The popovers and buttons live inside the old content. The menus are closed and the pointers
    // dropped before that content goes, so nothing can reach a widget about to be deleted.
    closePopover(*appendHandle_);
    closePopover(*replaceHandle_);
    appendPopover_ = nullptr;
    replacePopover_ = nullptr;
    buttons_.clear();
    answerScroll_ = nullptr;
    if (content_) {
        // Out of the view at once; deleted later, since a click inside it may
        // be what rebuilds.
        layout()->removeWidget(content_);
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("aiResultContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(kAiResultPadding, kAiResultPadding, kAiResultPadding, kAiResultPadding);
    column->setSpacing(kAiResultGap);
    column->addWidget(buildHeader(attributes));
    if (readBool(attributes, aiNode::kHasError))
        column->addWidget(buildFailure(attributes));
    if (!thinking_.isEmpty()) {
        auto* reasoning = new AiReasoningSection(kReasoningLabel, true, content_);
        reasoning->setText(thinking_);
        column->addWidget(reasoning);
    }
    // May give no widget; answerScroll_ then stays null, which is why its users test it first.
    if (QWidget* answerArea = buildAiAnswerText(answer_, processing_, content_)) {
        answerScroll_ = new AiFittedScrollArea(answerArea, content_);
        answerScroll_->setMaximumHeight(kAiResultAnswerMaxHeight);
        column->addWidget(answerScroll_, 1);
    }
    column->addWidget(buildActions(attributes));
    layout()->addWidget(content_);
    // The new scroll area has no final size yet, so scrolling to the end has to wait.
    scrollToEndLater();
}

QWidget* AiResultView::buildHeader(const Json& attributes)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* header = new QWidget(content_);
    header->setObjectName(QStringLiteral("aiResultHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kAiResultHeaderGap);
    auto* badge = new AiOperationBadge(attributes, palette.secondaryText, header);
    row->addWidget(badge);
    const QString title = aiNodeViewTitle(attributes);
    auto* titleText = new GeneralText({.text = title,
                                       .fontSize = typeStep::kBody,
                                       .fontWeight = QFont::DemiBold,
                                       .color = palette.bodyText,
                                       .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis},
                                      header);
    titleText->setObjectName(QStringLiteral("aiResultTitle"));
    titleText->setToolTip(title);
    // Texts are centred on the row's icons, not drawn at the top of its height.
    row->addWidget(titleText, 1, Qt::AlignVCenter);

    // Returns before the counts, so a run in progress shows no character or point figures, even if
    // the attributes still hold some.
    if (processing_) {
        row->addWidget(new LoadingSpinner(kAiResultSpinnerSize, badge->fill(), kAiResultSpinnerStroke, header), 0,
                       Qt::AlignVCenter);
        row->addWidget(new GeneralText({.text = kProcessingText, .fontSize = typeStep::kCaption, .color = badge->fill()},
                                       header),
                       0, Qt::AlignVCenter);
        return header;
    }
    const qint64 chars = readInt(attributes, aiNode::kValidGenerateChars);
    // The points hang on the same test as the characters: with none counted, neither figure is
    // shown, whatever the cost attribute says.
    if (chars > 0) {
        const QColor cost = aiResultCostColor(this);
        auto* info = materialIcon(material::kInfo, kAiResultIconSize, cost, header);
        info->setToolTip(kCharRules);
        auto* count = new GeneralText(
            {.text = QString::number(chars) + QStringLiteral("字"), .fontSize = typeStep::kCaption, .color = cost},
            header);
        count->setObjectName(QStringLiteral("aiResultChars"));
        count->setToolTip(kCharRules);
        // Halves go away from zero: 2.5 points show as 3.
        const double power = readDouble(attributes, aiNode::kFinalDeductionPower);
        auto* points = new GeneralText({.text = QString::number(std::llround(power)) + QStringLiteral("积分"),
                                        .fontSize = typeStep::kCaption,
                                        .color = cost},
                                       header);
        points->setObjectName(QStringLiteral("aiResultPoints"));
        row->addWidget(info, 0, Qt::AlignVCenter);
        row->addWidget(count, 0, Qt::AlignVCenter);
        row->addSpacing(kAiResultSmallGap);
        row->addWidget(new SvgIcon(QStringLiteral("assets/icons/24x/ai_icon.svg"),
                                   QSize(kAiResultIconSize, kAiResultIconSize), cost, header),
                       0, Qt::AlignVCenter);
        row->addWidget(points, 0, Qt::AlignVCenter);
    }
    return header;
}

QWidget* AiResultView::buildFailure(const Json& attributes)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("aiResultFailure"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiResultSmallGap * 2);
    auto* head = new QHBoxLayout;
    head->setSpacing(kAiResultSmallGap);
    head->addWidget(materialIcon(material::kError, kAiResultButtonIconSize, palette.error, box));
    head->addWidget(new GeneralText(
        {.text = kFailureTitle, .fontSize = typeStep::kBody, .fontWeight = QFont::DemiBold, .color = palette.error},
        box));
    head->addStretch(1);
    column->addLayout(head);
    auto* message = new AiResultErrorBox(readText(attributes, aiNode::kErrorMessage), palette.error, box);
    message->setObjectName(QStringLiteral("aiResultErrorMessage"));
    // QLabel draws its text in the WindowText role, so this colours the message while the box
    // paints its own background.
    QPalette colours = message->palette();
    colours.setColor(QPalette::WindowText, palette.bodyText);
    message->setPalette(colours);
    column->addWidget(message);
    auto* hint = new QLabel(kFailureHint, box);
    QFont italic = hint->font();
    italic.setItalic(true);
    italic.setPixelSize(typeStep::kCaption);
    hint->setFont(italic);
    // Taken afresh from the hint, so the message's colour does not carry over.
    colours = hint->palette();
    colours.setColor(QPalette::WindowText, palette.secondaryText);
    hint->setPalette(colours);
    column->addWidget(hint);
    return box;
}

// Makes one button of the action row and records it in buttons_, in the order of the calls. With
// `arrow` the label becomes a small widget of text and arrow, while the plain text is still handed
// over.
GeneralButton* AiResultView::addButton(QWidget* row, const QString& label, const QString& tooltip, QWidget* icon,
                                       std::function<void()> onPressed, bool arrow)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QWidget* labelWidget = nullptr;
    if (arrow) {
        labelWidget = new QWidget;
        auto* pieces = new QHBoxLayout(labelWidget);
        pieces->setContentsMargins(0, 0, 0, 0);
        pieces->setSpacing(0);
        pieces->addWidget(new GeneralText({.text = label, .fontSize = typeStep::kCaption, .color = palette.bodyText}));
        auto* arrowIcon = materialIcon(material::kArrowDropDown, kAiResultButtonIconSize, palette.secondaryText);
        arrowIcon->setObjectName(QStringLiteral("aiResultDropDownArrow"));
        pieces->addWidget(arrowIcon);
    }
    auto* button = new GeneralButton({.size = ButtonSize::small,
                                      .type = ButtonType::none,
                                      .onPressed = std::move(onPressed),
                                      .text = label,
                                      .label = labelWidget,
                                      .icon = icon,
                                      .backgroundColor = palette.buttonFill,
                                      .textColor = palette.bodyText},
                                     row);
    // The label doubles as the object name, by which button() and buttonLabels() work. Changing a
    // label therefore changes the key its users look up, and two buttons in the row must not share
    // one.
    button->setObjectName(label);
    button->setToolTip(tooltip);
    buttons_.push_back(button);
    return button;
}

// Which buttons appear depends on the state. A running answer with some text offers copy and
// discard. A finished one offers retry, append, replace if the node came from a selection, copy
// and discard. A finished run without an answer leaves retry and discard.
QWidget* AiResultView::buildActions(const Json& attributes)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kAiResultHeaderGap);
    QPointer<AiResultView> self(this);
    // An answer of nothing but blanks counts as none, so there is nothing to apply or copy.
    const bool hasAnswer = !answer_.trimmed().isEmpty();
    // The arrow marks a real choice, with or without the reasoning. Without reasoning the button
    // still opens the menu, which then has one entry.
    const bool arrow = !thinking_.isEmpty();
    if (!processing_) {
        buttons->addWidget(addButton(row, QStringLiteral("重试"), QStringLiteral("重试"),
                                     materialIcon(material::kRefresh, kAiResultButtonIconSize, palette.bodyText),
                                     [self] {
                                         if (self && self->params_.onRetry)
                                             self->params_.onRetry();
                                     }));
    }
    // This helper may capture by reference because it is used just within this function. The
    // callbacks it creates live on with the widgets, so they capture by value.
    const auto addApplyButton = [&](AiApplyMode mode) {
        const bool append = mode == AiApplyMode::append;
        PopoverHandle* handle = append ? appendHandle_.get() : replaceHandle_.get();
        GeneralButton* button = addButton(
            row, append ? QStringLiteral("追加") : QStringLiteral("替换"),
            append ? QStringLiteral("追加到当前位置") : QStringLiteral("替换选中节点"),
            append ? new SvgIcon(QStringLiteral("assets/icons/24x/add.svg"),
                                 QSize(kAiResultButtonIconSize, kAiResultButtonIconSize), palette.bodyText)
                   : materialIcon(material::kSwapHoriz, kAiResultButtonIconSize, palette.bodyText),
            [self, handle, mode] {
                // `handle` is a bare pointer to an object the view owns, so it is valid just as
                // long as `self` is; the test has to come before its use.
                if (!self)
                    return;
                self->openMode_ = mode;
                handle->openPopover();
            },
            arrow);
        // With no trigger of its own the popover opens through the handle, which the button's
        // callback uses after noting the mode. The handle also lets rebuild() and apply() close
        // it.
        auto* popover = new AnchoredPopover({.child = button,
                                             .popupBuilder = [self, mode]() -> QWidget* {
                                                 return self ? self->buildApplyMenu(mode) : nullptr;
                                             },
                                             .direction = PopoverDirection::bottomWithLeftAligned,
                                             .triggerActions = PopoverTrigger::none,
                                             .constraints = {.minWidth = kAiResultMenuMinWidth},
                                             .margin = QMargins(kAiResultMenuGap, kAiResultMenuGap, kAiResultMenuGap,
                                                                kAiResultMenuGap),
                                             .offset = QPointF(0, kAiResultMenuGap),
                                             .handle = handle},
                                            row);
        (append ? appendPopover_ : replacePopover_) = popover;
        buttons->addWidget(popover);
    };
    // Applying waits for the run to end, so a half-written answer cannot go into the document;
    // copying below is allowed earlier.
    if (hasAnswer && !processing_) {
        addApplyButton(AiApplyMode::append);
        if (replaceOffered_)
            addApplyButton(AiApplyMode::replace);
    }
    if (hasAnswer) {
        buttons->addWidget(addButton(row, QStringLiteral("复制"), QStringLiteral("复制内容"),
                                     new SvgIcon(QStringLiteral("assets/icons/24x/copy.svg"),
                                                 QSize(kAiResultButtonIconSize, kAiResultButtonIconSize),
                                                 palette.bodyText),
                                     [self] {
                                         // Passes the answer held at the moment of the click,
                                         // without the reasoning and without trimming.
                                         if (self && self->params_.onCopy)
                                             self->params_.onCopy(self->answer_);
                                     }));
    }
    buttons->addWidget(addButton(row, QStringLiteral("丢弃"), QStringLiteral("丢弃"),
                                 materialIcon(material::kDelete, kAiResultButtonIconSize, palette.bodyText),
                                 [self] {
                                     if (self && self->params_.onDiscard)
                                         self->params_.onDiscard();
                                 }));
    buttons->addStretch(1);
    // The row scrolls sideways when the block is too narrow for its buttons. The stretch added
    // above keeps them at the left when there is room to spare.
    QScrollArea* scroll = plainScrollArea(row, Qt::Horizontal);
    scroll->setParent(content_);
    scroll->setObjectName(QStringLiteral("aiResultActions"));
    return scroll;
}

// Builds the menu for one mode. Both entries lead to apply() and differ just in whether the
// reasoning goes along; the mode is fixed in each entry's callback, so the append and replace
// menus cannot mix.
QWidget* AiResultView::buildApplyMenu(AiApplyMode mode)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* menu = new QWidget;
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<AiResultView> self(this);
    const auto entry = [&](const QString& text, bool withReasoning, QWidget* icon) {
        auto* button = new IconTextButton(
            {.text = new GeneralText({.text = text, .fontSize = typeStep::kBodySmall, .color = palette.bodyText}),
             .onTap = [self, mode, withReasoning] {
                 if (self)
                     self->apply(mode, withReasoning);
             },
             .leftIcon = icon},
            menu);
        button->setObjectName(text);
        column->addWidget(button);
    };
    entry(kContentOnly, false, nullptr);
    // Offered just when there is reasoning to include, matching the arrow on the button.
    if (!thinking_.isEmpty())
        entry(kWithReasoning, true, materialIcon(material::kLightbulbOutline, kAiResultButtonIconSize, palette.accent));
    return menu;
}

// Looks at the append menu first, then the replace menu, and gives null when neither is open. The
// pointers may be null, since the buttons are not offered in every state.
QWidget* AiResultView::openApplyMenuPanel() const
{
    for (Popover* popover : {appendPopover_, replacePopover_}) {
        if (popover && popover->isOpen())
            return popover->panel();
    }
    return nullptr;
}

// Carries out a menu entry. The menu is closed first, even if nothing can be applied afterwards;
// the arguments are plain values, so they outlive the entry that was tapped.
void AiResultView::apply(AiApplyMode mode, bool withReasoning)
{
    closePopover(mode == AiApplyMode::append ? *appendHandle_ : *replaceHandle_);
    // Fails when the editor has gone away since the view was made; the tap then has no further
    // effect.
    const std::shared_ptr<EditorState> editor = editor_.lock();
    if (!editor || !params_.service)
        return;
    // Found anew by its id, because the document may have changed since the view was built; a node
    // no longer in it ends the call.
    Node* node = findNodeById(*editor, nodeId_);
    if (!node)
        return;
    // The reasoning goes in front, parted by a blank line: "T" and "A" give "T\n\nA".
    const QString text = withReasoning ? thinking_ + QStringLiteral("\n\n") + answer_ : answer_;
    // The block (and this view with it) may be gone when the apply ends.
    runDetached(applyAiResult(params_.service, *node, mode, text, editor));
}

// Reads the title from the widget on show, so it tells what the last rebuild displayed, and gives
// an empty string if there is none.
QString AiResultView::title() const
{
    auto* text = content_->findChild<GeneralText*>(QStringLiteral("aiResultTitle"));
    return text ? text->text() : QString();
}

QStringList AiResultView::buttonLabels() const
{
    QStringList labels;
    for (const GeneralButton* button : buttons_)
        labels << button->objectName();
    return labels;
}

// Finds a button by its exact label and gives null when the present state does not offer it. The
// result must not be kept, since the next rebuild deletes the button.
GeneralButton* AiResultView::button(const QString& label) const
{
    for (GeneralButton* button : buttons_) {
        if (button->objectName() == label)
            return button;
    }
    return nullptr;
}

bool AiResultView::hasDropDownArrow() const
{
    return content_->findChild<QWidget*>(QStringLiteral("aiResultDropDownArrow")) != nullptr;
}

// A delay of zero runs this after the current event, when the layout has had a chance to size the
// new scroll area; its maximum read at once could still be that of an empty area.
void AiResultView::scrollToEndLater()
{
    QPointer<AiResultView> self(this);
    scrollLater_ = Clock::instance().singleShot(0, [self] {
        if (!self || !self->answerScroll_)
            return;
        // The starting point must be noted before the animation starts, because each tick computes
        // its position from it.
        self->scrollFrom_ = self->answerScroll_->verticalScrollBar()->value();
        // The animation object is reused for each rebuild and may stand at its end from the last
        // run, so it is wound back first.
        self->scrollAnimation_->setValue(0);
        self->scrollAnimation_->forward();
    });
}

void AiResultView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Before the first rebuild there is no content to recolour, and the constructor builds it with
    // the palette then in force.
    if (event->type() == QEvent::PaletteChange && content_) {
        // Colours are taken when the pieces are made: make them again.
        const std::shared_ptr<EditorState> editor = editor_.lock();
        // If the editor or the node is gone, the pieces keep their former colours and just the
        // frame is repainted.
        if (Node* node = editor ? findNodeById(*editor, nodeId_) : nullptr)
            rebuild(*node);
        update();
    }
}

void AiResultView::paintEvent(QPaintEvent*)
{
    // Looked up at each paint, so the frame follows the theme even when the content could not be
    // rebuilt.
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.background);
    // The half pixel inset keeps the 1 pixel border sharp and within the widget's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiResultRadius, kAiResultRadius);
}

} // namespace mofan
