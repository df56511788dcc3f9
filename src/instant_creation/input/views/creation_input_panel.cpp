/*
 * Shows the card where a topic is typed and sent, with its memory, web search and image switches,
 * the points estimate, the topic assistant around it and a brief hint bubble at the avatar. The
 * owner hands state in through setInputs, which merges what changed into the panel's own copies of
 * the switches; refresh and refreshAssistant then write these copies into the widgets. A user's
 * action takes the other way: it changes the copy first, refreshes, then tells the owner through a
 * callback. Whether the assistant is open lives in the shared controller, whose listener brings
 * the widgets into line.
 */
#include "instant_creation/input/views/creation_input_panel.h"

#include "instant_creation/input/views/creation_feature_chip.h"
#include "instant_creation/input/views/creation_input_avatar.h"
#include "instant_creation/input/views/creation_send_button.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "instant_creation/topic_assistant/views/topic_assistant_header.h"
#include "instant_creation/topic_assistant/views/topic_assistant_panel.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_selection_dialog.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/focus/focus_node.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/painters/rounded_corners_path.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kInputCardPadding = spaceStep::kLg;
constexpr int kInputCardRowGap = spaceStep::kMd;
constexpr int kInputCardAvatarGap = spaceStep::kMd;
constexpr int kInputCardChipGap = spaceStep::kSm;
constexpr double kInputCardRadius = 22;
constexpr double kInputCardBorder = 1;
constexpr double kInputCardFocusedBorder = 1.5;
constexpr int kInputCardAssistantGap = spaceStep::kSm;
constexpr int kInputEstimateIconSize = 14;
constexpr int kInputHintGap = spaceStep::kXs;

// The card's own box: rounded, its border primary while the topic field has
// the focus. While the assistant is open the header and the panel close it
// above and below, so its corners are square.
class InputCardFrame : public QWidget {
public:
    using QWidget::QWidget;

    // Repaints on every call, also when nothing changed; both refresh and refreshAssistant call
    // it.
    void setLook(bool focused, bool joined)
    {
        focused_ = focused;
        joined_ = joined;
        update();
    }
    bool isFocusedLook() const { return focused_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double border = focused_ ? kInputCardFocusedBorder : kInputCardBorder;
        // A pen paints half its width on each side of the path, so the box is drawn in by that
        // half to keep the border inside the widget. With the focused border of 1.5 each side
        // moves in 0.75, and a widget 100 wide gets a box 98.5 wide.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        const QPainterPath path =
            roundedCornersPath(box, joined_ ? CornerRadii{} : CornerRadii{kInputCardRadius, kInputCardRadius,
                                                                           kInputCardRadius, kInputCardRadius});
        painter.fillPath(path, theme.colors.surface);
        painter.setPen(QPen(focused_ ? theme.colors.primary : theme.colors.shader5, border));
        painter.drawPath(path);
    }

private:
    bool focused_ = false;
    bool joined_ = false;
};

// Leaves out `enabled` on purpose of its caller: setInputs compares and takes over that switch
// separately, so flipping it does not touch the other image values.
bool sameImageInputs(const ImageSettingsValues& a, const ImageSettingsValues& b)
{
    return a.mode == b.mode && a.count == b.count && a.useSr == b.useSr && a.engine == b.engine
           && a.resolutionId == b.resolutionId;
}

// A none in `next` means that nothing was given, not that the value should be cleared, so the held
// value stays.
template <class T>
Option<T> newOrKept(const Option<T>& next, const Option<T>& kept)
{
    return next.isSome() ? next : kept;
}

// Null stands for no virtual human, so comparing two of these notices one arriving, leaving or
// being swapped. A human with the same id but other contents counts as unchanged.
Nullable<QString> virtualHumanIdOf(const std::optional<VirtualHuman>& human)
{
    return human ? Nullable<QString>(human->id) : Nullable<QString>();
}

} // namespace

int CreationInputPanel::assistantPanelHeight(int windowHeight)
{
    if (windowHeight > kAssistantFullFromWindowHeight)
        return kAssistantFullHeight;
    // Below the threshold the panel loses one pixel for each pixel the window lacks: a window 100
    // px under it gives a panel 100 px under the full height. At the threshold itself nothing is
    // subtracted, so the two branches meet.
    return kAssistantFullHeight - (kAssistantFullFromWindowHeight - windowHeight);
}

QString CreationInputPanel::memoryBadge(const MemorySelection& selection)
{
    // The same test as isMemoryOn, so the badge has text exactly while the chip is on. A segment
    // count of 3 gives "3段".
    if (selection.selectedSegments.isEmpty())
        return {};
    return QString::number(selection.segmentCount()) + QStringLiteral("段");
}

// Empty while the switch is off, no mode is chosen or the mode is none of the three below. A
// custom count of 4 gives "4张"; without a count the default one is shown.
QString CreationInputPanel::imageBadge(const ImageSettingsValues& settings)
{
    if (!settings.enabled || settings.mode.isNone())
        return {};
    const QString& mode = *settings.mode;
    if (mode == QStringView(imageGenerationMode::kMainImage))
        return QStringLiteral("主图");
    if (mode == QStringView(imageGenerationMode::kPerParagraph))
        return QStringLiteral("每段");
    if (mode == QStringView(imageGenerationMode::kCustomCount))
        return QString::number(settings.count.valueOr(imageSettingsDefault::kCount)) + QStringLiteral("张");
    return {};
}

// The order matters: the copies are taken before the stored settings are looked up, and buildCard
// comes before the listener and the refreshes, which use its widgets. The controller must not be
// null, as it is used here at once, while the store may be missing for the lookup.
CreationInputPanel::CreationInputPanel(CreationInputPanelInputs inputs, CreationInputPanelCallbacks callbacks,
                                       std::shared_ptr<CreationInputController> controller,
                                       std::shared_ptr<KeyValueStore> store, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), callbacks_(std::move(callbacks)),
      controller_(std::move(controller)), store_(std::move(store)),
      imageDialog_(std::make_unique<ImageSettingsDialogSlot>())
{
    setObjectName(QStringLiteral("creationInputPanel"));
    webSearchOn_ = inputs_.webSearchEnabled;
    imageSettings_ = inputs_.imageSettings;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    buildCard();
    // refreshAssistant does not touch the avatar, so its loading state is set here as well.
    controllerSubscription_ = controller_->listen([this] {
        refreshAssistant();
        if (avatar_)
            avatar_->setLoading(controller_->isTopicRecommendationLoading());
    });
    loadStoredImageSettingsIfNeeded();
    refresh();
    refreshAssistant();
}

// The hint entry, the dialog slot and the memory bloc are this panel's to end. Cancelling the
// timer first keeps the hint from being raised again while the rest is taken down.
CreationInputPanel::~CreationInputPanel()
{
    hintTimer_.cancel();
    if (hintEntry_)
        hintEntry_->remove();
    imageDialog_.reset();
    if (memoryBloc_)
        memoryBloc_->close();
}

// Runs once, from the constructor. It creates the widgets that refresh later fills, so none of
// them may be null afterwards.
void CreationInputPanel::buildCard()
{
    card_ = new InputCardFrame(this);
    card_->setObjectName(QStringLiteral("creationInputCard"));
    auto* cardColumn = new QVBoxLayout(card_);
    cardColumn->setContentsMargins(kInputCardPadding, kInputCardPadding, kInputCardPadding, kInputCardPadding);
    cardColumn->setSpacing(kInputCardRowGap);

    auto* first = new QHBoxLayout;
    first->setSpacing(kInputCardAvatarGap);
    avatar_ = new CreationInputAvatar([this] { toggleTopicAssistant(); }, card_);
    first->addWidget(avatar_, 0, Qt::AlignTop);
    // The field has a layout of its own so that bindTopicField can swap it without disturbing the
    // avatar beside it.
    fieldBox_ = new QVBoxLayout;
    fieldBox_->setContentsMargins(0, 0, 0, 0);
    first->addLayout(fieldBox_, 1);
    cardColumn->addLayout(first);
    bindTopicField();

    auto* second = new QHBoxLayout;
    second->setSpacing(kInputCardChipGap);
    // Gets no action here, unlike the other two chips: whether it can be tapped depends on the
    // virtual human, and refresh decides that.
    memoryChip_ = new CreationFeatureChip(material::kPsychology, kMemoryLabel, card_);
    memoryChip_->setObjectName(QStringLiteral("memoryChip"));
    webSearchChip_ = new CreationFeatureChip(material::kLanguage, kWebSearchLabel, card_);
    webSearchChip_->setObjectName(QStringLiteral("webSearchChip"));
    webSearchChip_->setAction([this] { toggleWebSearch(); });
    imageChip_ = new CreationFeatureChip(material::kImage, kImageLabel, card_);
    imageChip_->setObjectName(QStringLiteral("imageChip"));
    imageChip_->setAction([this] { openImageSettings(); });
    second->addWidget(memoryChip_);
    second->addWidget(webSearchChip_);
    second->addWidget(imageChip_);

    estimate_ = new QWidget(card_);
    estimate_->setObjectName(QStringLiteral("creationEstimate"));
    auto* estimateRow = new QHBoxLayout(estimate_);
    estimateRow->setContentsMargins(spaceStep::kXs, 0, 0, 0);
    estimateRow->setSpacing(spaceStep::kXs);
    estimateRow->addWidget(materialIcon(material::kStars, kInputEstimateIconSize, {}, estimate_));
    estimateText_ = new GeneralText(GeneralText::Params{.fontSize = double(typeStep::kCaption),
                                                        .colorOf = secondaryTextColor},
                                    estimate_);
    estimateText_->setObjectName(QStringLiteral("creationEstimateText"));
    estimateRow->addWidget(estimateText_, 0, Qt::AlignVCenter);
    second->addWidget(estimate_);
    // Takes up the free width, so the send button stays at the right end whether or not the
    // estimate is shown.
    second->addStretch(1);

    send_ = new CreationSendButton([this] { submit(); }, card_);
    send_->setObjectName(QStringLiteral("creationSendButton"));
    send_->setToolTip(QStringLiteral("发送"));
    second->addWidget(send_);
    cardColumn->addLayout(second);
    column_->addWidget(card_);
}

// Builds the field for the text controller in inputs_, or replaces it when a different controller
// was handed in. Only the controller is compared: a new focus node alone does not rebuild the
// field. Needs card_ and fieldBox_.
void CreationInputPanel::bindTopicField()
{
    if (field_ && boundText_ == inputs_.topicTextController)
        return;
    if (field_) {
        // The text controller comes from outside and can live on after this field. A connection
        // left behind would go on refreshing the panel for a text it no longer shows.
        disconnect(field_->controller(), nullptr, this, nullptr);
        field_->hide();
        field_->deleteLater();
        field_ = nullptr;
    }
    boundText_ = inputs_.topicTextController;
    AppTextField::Params params;
    params.controller = inputs_.topicTextController;
    params.focusNode = inputs_.topicFocusNode;
    params.maxLength = kTopicMaxLength;
    params.showCounter = false;
    params.minLines = 1;
    params.maxLines = kTopicMaxLines;
    params.growsWithLines = true;
    params.fontSize = kTopicFontSize;
    // The card paints the border and its focus colour itself, so the field drops its own in all
    // three states; otherwise a second box would stand inside the card.
    InputDecoration bare;
    bare.collapsed = true;
    bare.border = InputBorder::none();
    bare.enabledBorder = InputBorder::none();
    bare.focusedBorder = InputBorder::none();
    bare.contentPadding = QMargins(0, spaceStep::kXs, 0, spaceStep::kXs);
    params.decoration = bare;
    field_ = new AppTextField(std::move(params), card_);
    field_->setObjectName(QStringLiteral("creationTopicField"));
    // Enter breaks the line; Ctrl+Enter sends.
    field_->editorWidget()->installEventFilter(this);
    fieldBox_->addWidget(field_);
    // Each change of the text can turn the send button on or off, so typing runs the whole
    // refresh.
    connect(field_->controller(), &TextController::changed, this, [this] { refresh(); });
}

QString CreationInputPanel::topicText() const
{
    return field_ ? field_->text() : QString();
}

// Memory has no switch of its own here: it is on exactly while at least one segment is selected.
bool CreationInputPanel::isMemoryOn() const
{
    return !memorySelection_.selectedSegments.isEmpty();
}

// Compares the new inputs with the previous ones, not with the panel's copies, so an update about
// something else leaves a user's choice alone. If the user turned web search on and the inputs say
// off before and after, it stays on; only a change in the inputs themselves overrides it.
void CreationInputPanel::setInputs(CreationInputPanelInputs next)
{
    const CreationInputPanelInputs previous = inputs_;
    inputs_ = std::move(next);
    if (inputs_.webSearchEnabled != previous.webSearchEnabled)
        webSearchOn_ = inputs_.webSearchEnabled;
    if (inputs_.imageSettings.enabled != previous.imageSettings.enabled)
        imageSettings_.enabled = inputs_.imageSettings.enabled;
    if (!sameImageInputs(inputs_.imageSettings, previous.imageSettings)) {
        const ImageSettingsValues& given = inputs_.imageSettings;
        imageSettings_.mode = newOrKept(given.mode, imageSettings_.mode);
        imageSettings_.count = newOrKept(given.count, imageSettings_.count);
        imageSettings_.useSr = newOrKept(given.useSr, imageSettings_.useSr);
        imageSettings_.resolutionId = newOrKept(given.resolutionId, imageSettings_.resolutionId);
        // Taken as given, without the fallback to the held value that the four fields above have.
        imageSettings_.engine = given.engine;
    }
    bindTopicField();
    if (virtualHumanIdOf(inputs_.virtualHuman) != virtualHumanIdOf(previous.virtualHuman)) {
        // Must be read before the selection is cleared below, since isMemoryOn looks at the
        // selection.
        const bool wasOn = isMemoryOn();
        // Works from inputs_, which already holds the new virtual human here.
        recreateMemoryBloc();
        memorySelection_ = MemorySelection{};
        // The page's memory switch follows the selection, which is empty now.
        if (wasOn && callbacks_.onMemoryToggled)
            callbacks_.onMemoryToggled(topicText(), false);
        if (callbacks_.onMemorySelectionChanged)
            callbacks_.onMemorySelectionChanged(memorySelection_);
    }
    refresh();
    refreshAssistant();
}

// Writes the whole state into the card's widgets and can be called at any time after buildCard,
// however often. It does not build or remove the assistant; refreshAssistant does that.
void CreationInputPanel::refresh()
{
    const std::optional<VirtualHuman>& human = inputs_.virtualHuman;
    avatar_->setVisible(human.has_value());
    if (human)
        avatar_->setAnimation(human->animation);
    avatar_->setLoading(controller_->isTopicRecommendationLoading());

    // Works on a copy and sets it only when the hint differs, because refresh also runs on every
    // keystroke and the decoration seldom changes.
    InputDecoration decoration = field_->decorator()->decoration();
    decoration.hintText = human && !human->hintText.isEmpty() ? human->hintText : kDefaultHint;
    if (decoration != field_->decorator()->decoration())
        field_->decorator()->setDecoration(decoration);

    // A built-in persona offers no memory; without one the chip stands idle.
    memoryChip_->setVisible(!human || !human->isBuiltIn());
    const bool hasMemory = human && human->memory.hasValue();
    memoryChip_->setAction(hasMemory ? std::function<void()>([this] { runDetached(openMemorySelection()); })
                                     : std::function<void()>());
    memoryChip_->setOn(isMemoryOn());
    memoryChip_->setBadge(memoryBadge(memorySelection_));
    webSearchChip_->setOn(webSearchOn_);
    imageChip_->setOn(imageSettings_.enabled);
    imageChip_->setBadge(imageBadge(imageSettings_));

    // The estimate needs both a positive number and a topic. Whether there is a topic is the
    // owner's word here, while the send button below looks at the field itself.
    const bool showsEstimate = inputs_.estimatedPoints > 0 && inputs_.hasTopicText;
    estimate_->setVisible(showsEstimate);
    estimateText_->setText(QStringLiteral("预估 %1 积分").arg(inputs_.estimatedPoints));
    // Only an empty string turns the button off. The text is not trimmed, so blanks count as a
    // topic; submit applies the same test.
    send_->setEnabled(!topicText().isEmpty());
    // The cast holds because buildCard creates card_ as an InputCardFrame, a type known only
    // inside this source file.
    static_cast<InputCardFrame*>(card_)->setLook(inputs_.isTopicFieldFocused, isAssistantOpen());
    refreshHintBubble();
}

// Needs the controller's open flag and a virtual human. When the human goes, the assistant closes
// here although the controller's flag is left as it was.
bool CreationInputPanel::isAssistantOpen() const
{
    return controller_->isTopicPanelOpen() && inputs_.virtualHuman.has_value();
}

// Brings the assistant's widgets in line with isAssistantOpen. The header and the panel are
// created and dropped together, so header_ alone tells whether they exist, and repeated calls in
// the same state change only the card's look.
void CreationInputPanel::refreshAssistant()
{
    const bool open = isAssistantOpen();
    if (open && !header_) {
        // Both close actions hold the controller rather than this panel. They only change the
        // controller; the widgets follow when its listener calls refreshAssistant.
        header_ = new TopicAssistantHeader(controller_, [controller = controller_] { controller->closeTopicPanel(); },
                                           this);
        column_->insertWidget(0, header_);
        assistant_ = new TopicAssistantPanel(controller_, [controller = controller_] { controller->closeTopicPanel(); },
                                             assistantPanelHeight(windowHeight()), this);
        column_->addSpacing(kInputCardAssistantGap);
        column_->addWidget(assistant_);
    } else if (!open && header_) {
        // Later: the close button that led here is still tapping.
        header_->hide();
        header_->deleteLater();
        header_ = nullptr;
        assistant_->hide();
        assistant_->deleteLater();
        assistant_ = nullptr;
        // The spacing before the panel.
        delete column_->takeAt(column_->count() - 1);
    }
    static_cast<InputCardFrame*>(card_)->setLook(inputs_.isTopicFieldFocused, open);
}

// Changes only the controller, as the close actions do; nothing is built or removed here directly.
void CreationInputPanel::toggleTopicAssistant()
{
    controller_->toggleTopicPanel();
}

int CreationInputPanel::windowHeight() const
{
    const QWidget* top = window();
    // The fallback is the threshold height, for which assistantPanelHeight subtracts 0 and gives
    // the full height.
    return top ? top->height() : kAssistantFullFromWindowHeight;
}

// Runs on every show, since the panel may have been given another parent or window in between. The
// filters of the last show are therefore taken off before the present chain of ancestors gets new
// ones.
void CreationInputPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Follow the window's height (the assistant's) and every move of the
    // avatar within it (the hint bubble's place).
    for (const QPointer<QWidget>& watched : watchedAncestors_) {
        if (watched)
            watched->removeEventFilter(this);
    }
    watchedAncestors_.clear();
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        // Kept as guarded pointers, because an ancestor may be destroyed before the next show
        // comes to remove the filter.
        watchedAncestors_.append(ancestor);
        if (ancestor->isWindow())
            break;
    }
    // An assistant built before the panel had its final window was measured against another
    // height.
    if (assistant_)
        assistant_->setMaxHeight(assistantPanelHeight(windowHeight()));
    startHint();
    // Brings the bubble back when the panel was hidden and shown again while the hint's time was
    // still running.
    refreshHintBubble();
}

void CreationInputPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Takes the bubble away once the panel no longer counts as visible. hintShown_ is left alone,
    // so a show within the hint's time can restore it.
    refreshHintBubble();
}

// Receives events from the topic field's editor and from the ancestors watched since the last
// show. Key presses matter only from the editor, window resizes set the assistant's height, and
// moves and resizes from either place the bubble again.
bool CreationInputPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (field_ && watched == field_->editorWidget() && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Takes the main and the keypad Enter. Only the Ctrl bit is tested, so Ctrl+Shift+Enter
        // sends too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & Qt::ControlModifier)) {
            submit();
            // Swallows the key so that the editor does not break the line as well. This holds for
            // an empty topic too, where submit does nothing.
            return true;
        }
        return false;
    }
    if (type == QEvent::Resize && watched == window() && assistant_)
        assistant_->setMaxHeight(assistantPanelHeight(windowHeight()));
    if (type == QEvent::Move || type == QEvent::Resize)
        placeHintBubble();
    return QWidget::eventFilter(watched, event);
}

// Called on every show, but only the first one starts the timer.
void CreationInputPanel::startHint()
{
    if (started_)
        return;
    started_ = true;
    // After the first frame, once for this card: 5 seconds.
    QPointer<CreationInputPanel> self(this);
    hintTimer_ = Clock::instance().singleShot(0, [self] {
        if (!self || !self->isVisible() || self->hintUsed_)
            return;
        self->hintUsed_ = true;
        self->hintShown_ = true;
        self->refreshHintBubble();
        // Replaces the timer that has just fired, so the destructor's cancel reaches whichever of
        // the two is still waiting.
        self->hintTimer_ = Clock::instance().singleShot(kHintShownMs, [self] {
            if (!self)
                return;
            self->hintShown_ = false;
            self->refreshHintBubble();
        });
    });
}

// Shows or removes the bubble to match the flag and the visibility of panel and avatar. An entry
// already up is kept, so the frequent calls from refresh neither rebuild it nor make it flicker.
void CreationInputPanel::refreshHintBubble()
{
    // The avatar is asked too because refresh hides it while there is no virtual human, and the
    // bubble would then point at nothing.
    const bool wanted = hintShown_ && isVisible() && avatar_->isVisible();
    if (!wanted) {
        if (hintEntry_)
            hintEntry_->remove();
        hintEntry_ = nullptr;
        return;
    }
    if (hintEntry_)
        return;
    AnchoredPanelEntry::Params params;
    params.anchor = avatar_;
    params.panel = new TopicHintBubble;
    params.width = TopicHintBubble::kWidth;
    hintEntry_ = AnchoredPanelEntry::show(std::move(params));
    // Only a hint: the page under it stays usable.
    if (hintEntry_)
        hintEntry_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeHintBubble();
}

// Called for every move and resize the filter sees, so it returns at once while no bubble is up.
void CreationInputPanel::placeHintBubble()
{
    if (!hintEntry_)
        return;
    QWidget* bubble = hintEntry_->panel();
    const int height = bubble->hasHeightForWidth() ? bubble->heightForWidth(TopicHintBubble::kWidth)
                                                   : bubble->sizeHint().height();
    // Lifts the bubble by its own height plus the gap: one 40 px high gets a vertical offset of
    // -(40 + kInputHintGap). The height is measured at the bubble's fixed width, as wrapped text
    // can change it.
    hintEntry_->setOffset(QPoint(0, -(height + kInputHintGap)));
}

QWidget* CreationInputPanel::hintBubble() const
{
    return hintEntry_ ? hintEntry_->panel() : nullptr;
}

CreationInputAvatar* CreationInputPanel::avatar() const
{
    // isVisibleTo asks whether the avatar would show if the panel did, so the answer is right even
    // before the panel is on screen. memoryChip and estimateLabel ask in the same way.
    return avatar_->isVisibleTo(this) ? avatar_ : nullptr;
}

CreationFeatureChip* CreationInputPanel::memoryChip() const
{
    return memoryChip_->isVisibleTo(this) ? memoryChip_ : nullptr;
}

GeneralText* CreationInputPanel::estimateLabel() const
{
    return estimate_->isVisibleTo(this) ? estimateText_ : nullptr;
}

ImageGenerationSettingsDialog* CreationInputPanel::imageDialog() const
{
    return imageDialog_->dialog();
}

// The copy is flipped before the callback, so the owner hears the new value: from off, it is told
// true. When the owner then hands true back through setInputs, nothing changes any more.
void CreationInputPanel::toggleWebSearch()
{
    webSearchOn_ = !webSearchOn_;
    refresh();
    if (callbacks_.onWebSearchToggled)
        callbacks_.onWebSearchToggled(topicText(), webSearchOn_);
}

void CreationInputPanel::submit()
{
    // The send button is disabled for an empty topic, but Ctrl+Enter comes here without it, so the
    // test is needed again. The callback carries no text; the topic is in the text controller that
    // came with the inputs.
    if (topicText().isEmpty())
        return;
    if (callbacks_.onSubmit)
        callbacks_.onSubmit();
}

// Closes the old bloc first and leaves memoryBloc_ empty when there is no virtual human or it has
// no memory, so a bloc never outlasts the human it was made for.
void CreationInputPanel::recreateMemoryBloc()
{
    if (memoryBloc_) {
        memoryBloc_->close();
        memoryBloc_.reset();
    }
    const std::optional<VirtualHuman>& human = inputs_.virtualHuman;
    if (!human || human->memory.isNull())
        return;
    memoryBloc_ = createMemoryDocumentsBloc(human->id);
}

QCoro::Task<> CreationInputPanel::openMemorySelection()
{
    const std::optional<VirtualHuman>& human = inputs_.virtualHuman;
    if (!human || human->memory.isNull())
        co_return;
    // The constructor makes no bloc, so for the virtual human the panel started with it is created
    // on the first opening. A later change of human creates it in setInputs.
    if (!memoryBloc_)
        recreateMemoryBloc();
    if (!memoryBloc_)
        co_return;
    QPointer<CreationInputPanel> self(this);
    // The dialog may stay open while setInputs replaces memoryBloc_ or the panel goes away. The
    // coroutine therefore holds its own share of the bloc and its own copy of the selection, and
    // touches no member after the wait.
    const std::shared_ptr<MemoryDocumentsBloc> bloc = memoryBloc_;
    const MemorySelection current = memorySelection_;
    MemorySelectionDialog::OnConfirm onConfirm = [self](const MemorySelection& selection) {
        if (self)
            self->confirmMemorySelection(selection);
    };
    co_await showMemorySelectionDialog(bloc, current, std::move(onConfirm), this);
}

// The selection is stored first because isMemoryOn reads it: confirming an empty one reports
// memory as off. Both callbacks run on every confirmation, even if the selection is the same as
// before.
void CreationInputPanel::confirmMemorySelection(const MemorySelection& selection)
{
    memorySelection_ = selection;
    refresh();
    if (callbacks_.onMemoryToggled)
        callbacks_.onMemoryToggled(topicText(), isMemoryOn());
    if (callbacks_.onMemorySelectionChanged)
        callbacks_.onMemorySelectionChanged(memorySelection_);
}

void CreationInputPanel::openImageSettings()
{
    ImageGenerationSettingsDialog::Params params;
    params.initial = imageSettings_;
    QPointer<CreationInputPanel> self(this);
    params.onChanged = [self](const ImageGenerationSettings& settings) {
        if (self)
            self->changeImageSettings(settings);
    };
    // Nothing is left to do on closing, since each change was already applied through onChanged.
    params.onClose = [] {};
    imageDialog_->open(this, std::move(params));
}

// Replaces all held image values at once, unlike the merge in setInputs. The same JSON goes to the
// store and to the owner.
void CreationInputPanel::changeImageSettings(const ImageGenerationSettings& settings)
{
    imageSettings_ = imageSettingsValuesOf(settings);
    const Json json = settings.toJson();
    // The saving is not waited for; the chip and the owner get the new settings straight away.
    runDetached(saveImageGenerationSettings(store_, json));
    refresh();
    if (callbacks_.onImageGenerationChanged)
        callbacks_.onImageGenerationChanged(settings.enabled, json);
}

// Looks into the store only if the given settings are incomplete, there is a store and the inputs
// allow reading it. Settings that arrive later call refresh themselves.
void CreationInputPanel::loadStoredImageSettingsIfNeeded()
{
    if (!lacksImageSettings(imageSettings_) || !store_ || !inputs_.readsStoredImageSettings)
        return;
    runDetached(applyStoredImageSettings(QPointer<CreationInputPanel>(this), store_, imageSettings_));
}

// Takes its arguments by value and the panel as a guarded pointer, because it goes on after its
// caller has returned and the panel may be gone by then. Only the panel's copy is filled in;
// onImageGenerationChanged is not called.
QCoro::Task<> CreationInputPanel::applyStoredImageSettings(QPointer<CreationInputPanel> panel,
                                                           std::shared_ptr<KeyValueStore> store,
                                                           ImageSettingsValues current)
{
    const ImageSettingsValues loaded = co_await loadStoredImageSettings(std::move(store), current);
    if (!panel || loaded == current)
        co_return;
    // Only while still missing: the page may have handed values meanwhile.
    ImageSettingsValues& held = panel->imageSettings_;
    if (!lacksImageSettings(held))
        co_return;
    // The switch may have been flipped during the loading, so the held one wins over the loaded
    // one: held on and loaded off ends as on, with the loaded mode, count and the rest.
    const bool enabled = held.enabled;
    held = loaded;
    held.enabled = enabled;
    panel->refresh();
}

} // namespace mofan
