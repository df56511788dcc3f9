/*
 * Shows one stored run: the raw response is parsed into events, the render mode picks the view for
 * them, and a delete button fades in over it while the pointer is inside. AIResponseView remembers
 * the text it last parsed, so its content is rebuilt only when the record's id or raw response
 * changes. Parsing and building share the work: parseResponseRecord() places the content itself
 * for an empty or non-array response, and buildResponseContent() handles the rest. The workflow
 * and completion views it can place draw the same rounded card, one with a row for each output
 * text, the other with an answer that switches between markdown and plain text.
 */
#include "instant_creation/output/views/ai_response_view.h"

#include "instant_creation/output/views/long_text_output.h"
#include "instant_creation/output/views/output_pieces.h"
#include "instant_creation/output/views/output_text_views.h"
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/actions/views/output_actions.h"

#include "ai_editing/shared/thinking_text.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/animated_like_button.h"
#include "kit/feedback/toast.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/clipboard/editor_clipboard.h"
#include "records/json.h"

#include <QDebug>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr double kResponseCardRadius = 12;
constexpr int kResponseCardPadding = spaceStep::kLg;
constexpr int kWorkflowRowGap = spaceStep::kSm;
constexpr int kWorkflowLikeGap = spaceStep::kMd;
constexpr int kWorkflowCopyIcon = 20;
constexpr int kWorkflowCopyButton = 28;
constexpr int kDeleteButtonSize = 28;
constexpr int kDeleteIconSize = 18;

void paintResponseCard(QWidget* widget)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The pen is centred on the path, so a path on the widget's edge would lose half the line.
    // Half a pixel further in, a card 100 wide has its path from 0.5 to 99.5 and the line fills
    // pixel columns 0 and 99 exactly.
    path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kResponseCardRadius, kResponseCardRadius);
    const AppTheme& theme = themeOf(widget);
    p.fillPath(path, theme.colorScheme().surface);
    // A hairline sets the card off from a page of the same colour.
    p.setPen(QPen(theme.colors.divider, 1));
    p.drawPath(path);
}

// One host is shared by both like buttons and their view. Its likeState starts from the record and
// is the value the view reads from then on; `changed` stays unset until the view has buttons to
// update.
std::shared_ptr<OutputActionHost> responseHost(QWidget* view, const TDWIMAiCardCallRecord& record,
                                               OutputActionServices services)
{
    auto host = std::make_shared<OutputActionHost>();
    host->context = view;
    host->callRecord = record;
    host->likeState = record.like;
    host->services = std::move(services);
    return host;
}

} // namespace

// Wraps a content view without margins, so it takes up the same area. The layout makes the wrapper
// the child's parent, and deleting the wrapper deletes the content with it.
KeepAliveView::KeepAliveView(QWidget* child, QWidget* parent) : QWidget(parent), child_(child)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child_);
}

WorkflowOutputView::WorkflowOutputView(const WorkflowFinishedEvent& finished, const TDWIMAiCardCallRecord& record,
                                       OutputActionServices services, QWidget* parent)
    : QWidget(parent), host_(responseHost(this, record, std::move(services)))
{
    setObjectName(QStringLiteral("workflowOutputView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kResponseCardPadding, kResponseCardPadding, kResponseCardPadding, kResponseCardPadding);
    column->setSpacing(kWorkflowRowGap);
    addOutput(column, finished.data.outputs);

    auto* likes = new QHBoxLayout;
    likes->setContentsMargins(0, kWorkflowRowGap, 0, 0);
    likes->setSpacing(0);
    const QColor pressed = themeOf(this).colorScheme().primaryContainer;
    like_ = makeRecordLikeButton(host_, LikeButton::like, pressed);
    likes->addWidget(new HoverTooltip(kLikeTooltip, like_));
    likes->addSpacing(kWorkflowLikeGap);
    dislike_ = makeRecordLikeButton(host_, LikeButton::dislike, pressed);
    likes->addWidget(new HoverTooltip(kDislikeTooltip, dislike_));
    likes->addStretch(1);
    column->addLayout(likes);
    // Set once both buttons exist, since it writes to both. They are read from the one likeState,
    // so a like clears a dislike and the other way round; any other value clears both.
    host_->changed = [this] {
        like_->setLiked(host_->likeState == kCallRecordLiked);
        dislike_->setLiked(host_->likeState == kCallRecordDisliked);
    };
}

// Walks the outputs recursively and adds a row for each string at any depth. Keys are not shown,
// and numbers, booleans and nulls are skipped: {"a": "x", "b": ["y", 3]} gives the two rows "x"
// and "y".
void WorkflowOutputView::addOutput(QVBoxLayout* column, const Json& value)
{
    if (value.is_array() || value.is_object()) {
        for (const Json& item : value)
            addOutput(column, item);
        return;
    }
    if (!value.is_string())
        return;
    const QString text = QString::fromStdString(value.get_ref<const std::string&>());
    auto* row = new QHBoxLayout;
    row->setSpacing(kWorkflowRowGap);
    auto* label = new SelectableText({.text = text, .fontSize = typeStep::kBody});
    label->setObjectName(QStringLiteral("workflowOutputText"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The label takes all the spare width, so the copy buttons of all rows line up at the right.
    row->addWidget(label, 1);
    QPointer<WorkflowOutputView> self(this);
    auto* copy = new TooltipIconButton(
        {.width = kWorkflowCopyButton,
         .icon = new SvgIcon(QStringLiteral("assets/icons/24x/copy.svg"), QSize(kWorkflowCopyIcon, kWorkflowCopyIcon)),
         .onPressed =
             [self, text] {
                 // The text was captured by value, so copying needs nothing from the view; only
                 // the toast needs it to exist still.
                 EditorClipboardData data;
                 data.plainText = text;
                 writeEditorClipboard(data);
                 if (self)
                     showSuccessToast(self, kCopiedMessage);
             },
         .tooltip = QStringLiteral("复制")});
    copy->setObjectName(QStringLiteral("workflowCopyButton"));
    // Aligned to the top so that the button stays beside the first line of a long text.
    row->addWidget(copy, 0, Qt::AlignTop);
    column->addLayout(row);
}

qint64 WorkflowOutputView::likeState() const
{
    return host_->likeState;
}

QStringList WorkflowOutputView::outputTexts() const
{
    QStringList texts;
    // The labels are kept in no list of their own: they are found by the object name addOutput()
    // gives them, as are the copy buttons. Renaming one there means renaming it here.
    for (const SelectableText* label : findChildren<SelectableText*>(QStringLiteral("workflowOutputText")))
        texts << label->fullText();
    return texts;
}

QList<TooltipIconButton*> WorkflowOutputView::copyButtons() const
{
    return findChildren<TooltipIconButton*>(QStringLiteral("workflowCopyButton"));
}

void WorkflowOutputView::paintEvent(QPaintEvent*)
{
    paintResponseCard(this);
}

CompletionRecordView::CompletionRecordView(const QList<MessageEvent>& messages, const TDWIMAiCardCallRecord& record,
                                           OutputActionServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("completionRecordView"));
    // The pieces are joined before the split, so that a thinking part running over several
    // messages is seen whole.
    QString joined;
    for (const MessageEvent& message : messages)
        joined += message.answer;
    try {
        ThinkingSplit split = splitStreamingThinking(joined);
        answerText_ = std::move(split.answer);
        thinkingText_ = std::move(split.thinking);
    } catch (const std::exception&) {
        // When the split throws, the whole text counts as the answer and no thinking panel is
        // made, so nothing of the run is lost from view.
        answerText_ = joined;
        thinkingText_ = {};
    }

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(kResponseCardPadding, kResponseCardPadding, kResponseCardPadding, kResponseCardPadding);
    column_->setSpacing(spaceStep::kMd);
    // Without thinking text thinking_ stays null, which is why the view toggle below tests it.
    if (thinkingText_ && !thinkingText_->isEmpty()) {
        thinking_ = new OutputThinkingPanel({.thinkingText = *thinkingText_,
                                             .expanded = thinkingExpanded_,
                                             .markdown = showMarkdown_,
                                             .onToggle =
                                                 [this] {
                                                     // The expanded state is held here and pushed into
                                                     // the panel; the panel is not asked for it.
                                                     thinkingExpanded_ = !thinkingExpanded_;
                                                     thinking_->setExpanded(thinkingExpanded_);
                                                 },
                                             .padded = false});
        column_->addWidget(thinking_);
    }
    // The first call appends to the column, so it has to come before the bar is added for the
    // answer to stand above it.
    placeAnswer();
    // The bar is given the answer without the thinking part, and `record` as it was passed in. Its
    // toggle switches the panel and the answer together, so both are always in the same form.
    bar_ = new ResultActionBar({.record = record,
                                .content = answerText_,
                                .onToggleView =
                                    [this] {
                                        showMarkdown_ = !showMarkdown_;
                                        if (thinking_)
                                            thinking_->setMarkdown(showMarkdown_);
                                        placeAnswer();
                                    },
                                .creation = {},
                                .services = std::move(services)});
    column_->addWidget(bar_);
}

// Builds the answer anew in the current form, on construction and on each toggle. The texts live
// in the members, so nothing has to be read back from the old view.
void CompletionRecordView::placeAnswer()
{
    QWidget* view = showMarkdown_ ? static_cast<QWidget*>(new MarkdownTextView(answerText_))
                                  : static_cast<QWidget*>(new PlainTextView(answerText_));
    if (answer_) {
        // Replaced in its place, since adding the new view would put it below the bar.
        // replaceWidget takes the old widget out of the layout but does not delete it.
        column_->replaceWidget(answer_, view);
        delete answer_;
    } else {
        column_->addWidget(view);
    }
    answer_ = view;
}

void CompletionRecordView::paintEvent(QPaintEvent*)
{
    paintResponseCard(this);
}

AIResponseView::AIResponseView(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), fade_(std::make_unique<ClockAnimation>(kDeleteFadeMs))
{
    setObjectName(QStringLiteral("aiResponseView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A child of the view but not in its layout, so it lies over the content; placeDeleteButton()
    // moves it.
    delete_ = new TooltipIconButton({.width = kDeleteButtonSize,
                                     .icon = materialIcon(material::kDelete, kDeleteIconSize),
                                     .onPressed =
                                         [this] {
                                             if (params_.onDelete)
                                                 params_.onDelete();
                                         },
                                     .tooltip = QStringLiteral("删除")},
                                    this);
    delete_->setObjectName(QStringLiteral("responseDelete"));
    // The button owns its effect, and deleteOpacity() reads the value back from there. It starts
    // at 0, so the button is invisible until the first hover.
    auto* opacity = new QGraphicsOpacityEffect(delete_);
    opacity->setOpacity(0);
    delete_->setGraphicsEffect(opacity);
    fade_->setOnTick([opacity, this] { opacity->setOpacity(fade_->value()); });
    // Last, because placing the content raises and moves the delete button, which has to exist by
    // then.
    buildResponseContent();
}

AIResponseView::~AIResponseView() = default;

// The new record is stored in every case, but a change in other fields alone, such as the like
// state, leaves the content as it stands.
void AIResponseView::setRecord(const TDWIMAiCardCallRecord& record)
{
    const bool newId = record.id != params_.record.id;
    const bool newRaw = record.rawResponse != params_.record.rawResponse;
    params_.record = record;
    // A new raw_response drops the old content too: kept, it would stand
    // for the new text, which then never showed.
    if (newId || newRaw) {
        // The remembered text is dropped as well: parseResponseRecord() compares only texts, and
        // another record may carry the same one.
        parsedRaw_.reset();
        events_.reset();
        placeContent(nullptr);
        buildResponseContent();
    }
}

// Sets events_ for the current text and places content only for the two outcomes that need no
// render mode: empty and not an array. For a failed or a good read content_ stays as it was, which
// leaves the choice to buildResponseContent().
void AIResponseView::parseResponseRecord()
{
    const QString& raw = params_.record.rawResponse;
    if (content_ && parsedRaw_ == raw)
        return;
    events_ = ResponseRecordEvents{};
    // Remembered before any content is placed, so that buildResponseContent() finds text and
    // content matching and does not build a second view.
    parsedRaw_ = raw;
    if (raw.isEmpty()) {
        // An empty response still gets a content widget, of no size. It marks the response as
        // dealt with, and no render mode view is built for it.
        auto* empty = new QWidget;
        empty->setFixedSize(0, 0);
        placeContent(empty);
        return;
    }
    // Qualified, because inside the class the plain name finds this member function and not the
    // free one.
    events_ = mofan::parseResponseRecord(params_.record);
    if (events_->outcome == ResponseRecordRead::notArray)
        placeContent(new GeneralText({.text = kResponseNotArrayText}));
}

void AIResponseView::buildResponseContent()
{
    parseResponseRecord();
    // True when the parse has just placed the content itself, or when the content on show already
    // belongs to this text.
    if (content_ && parsedRaw_ == params_.record.rawResponse)
        return;
    if (events_ && events_->outcome == ResponseRecordRead::failed) {
        placeContent(new GeneralText({.text = kResponseUnreadableText}));
        return;
    }
    QWidget* view = nullptr;
    // An error while building a view, for instance from outputs it cannot read, ends in a notice
    // in place of the content and does not reach the caller.
    try {
        view = buildContentView();
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Error building content widget for record ") + params_.record.id
                + QStringLiteral(": ") + QString::fromUtf8(error.what());
        view = new GeneralText({.text = kContentBuildFailedText});
    }
    placeContent(view);
}

// Relies on parseResponseRecord() having run, since it reads events_ without testing that it is
// set. A mode whose events are absent from the response gets the empty notice, so a completion run
// without a message event shows no empty card.
QWidget* AIResponseView::buildContentView()
{
    const TDWIMAiCardCallRecord& record = params_.record;
    const bool hasRaw = !record.rawResponse.isEmpty();
    // An unset mode becomes the empty text, matches no branch and ends at the unknown-mode notice.
    const QString mode = params_.renderMode.valueOr(QString());
    if (mode == u"workflow") {
        if (!events_->finished)
            return new GeneralText({.text = kResponseEmptyText});
        return new WorkflowOutputView(*events_->finished, record, params_.services.actions);
    }
    if (mode == u"longtext") {
        if (events_->textChunks.isEmpty() && hasRaw)
            return new GeneralText({.text = kResponseEmptyText});
        return new LongTextOutput({.textChunks = events_->textChunks,
                                   .record = record,
                                   .margin = {LongTextOutput::kDefaultMargin, LongTextOutput::kDefaultMargin,
                                              LongTextOutput::kDefaultMargin, LongTextOutput::kDefaultMargin},
                                   .creation = {},
                                   .services = params_.services});
    }
    if (mode == u"completion") {
        if (events_->messages.isEmpty() && hasRaw)
            return new GeneralText({.text = kResponseEmptyText});
        return new CompletionRecordView(events_->messages, record, params_.services.actions);
    }
    return new GeneralText({.text = kUnknownRenderModeText});
}

// Replaces the content and takes over `view`; null only clears. The old wrapper is deleted at once
// along with its view, so pointers into the former content must not be kept across this call.
void AIResponseView::placeContent(QWidget* view)
{
    delete content_;
    content_ = nullptr;
    if (!view)
        return;
    content_ = new KeepAliveView(view);
    content_->setObjectName(QStringLiteral("content_") + params_.record.id);
    // The wrapper does not take on its child's fixed size, so the zero size of the empty
    // placeholder is passed on by hand.
    if (view->maximumSize() == QSize(0, 0))
        content_->setFixedSize(0, 0);
    column_->addWidget(content_);
    delete_->raise();
    placeDeleteButton();
}

QString AIResponseView::contentText() const
{
    if (!content_)
        return {};
    // Only the notices are a GeneralText placed directly in the wrapper. The workflow, long text
    // and completion views give the empty text here, as no content does.
    if (const auto* text = qobject_cast<const GeneralText*>(content_->child()))
        return text->text();
    return {};
}

double AIResponseView::deleteOpacity() const
{
    // The cast relies on the constructor having set an opacity effect on the button; putting
    // another kind of effect there would break it.
    return static_cast<QGraphicsOpacityEffect*>(delete_->graphicsEffect())->opacity();
}

void AIResponseView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    // The delete button is a child, so moving the pointer onto it sends no leave event to this
    // view and the button stays visible to be pressed.
    fade_->forward();
}

void AIResponseView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    fade_->reverse();
}

void AIResponseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDeleteButton();
}

void AIResponseView::placeDeleteButton()
{
    // Content without width, such as the placeholder of an empty response, has no corner to use,
    // so the whole view serves instead.
    const QRect area = content_ && content_->width() > 0 ? content_->geometry() : rect();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. In an area of 300 by
    // 200 at the origin the 28-pixel button goes to 299 - 28 + 1 = 272 and 199 - 28 + 1 = 172,
    // flush with both edges.
    delete_->move(area.right() - delete_->width() + 1, area.bottom() - delete_->height() + 1);
    delete_->raise();
}

} // namespace mofan
