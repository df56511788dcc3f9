/*
 * Builds the creation input page: a topic panel above a row with the virtual human list, a
 * scrolling middle column of choices, and a preview. State lives in settings_ and choices_; their
 * listeners, like those of the topic field and the virtual human list, queue a refresh() instead
 * of changing widgets themselves. refresh() builds the content the first time there are virtual
 * humans to show, then pushes the current state into the widgets. User actions go the other way,
 * through callbacks into settings_ or choices_. The layout also reacts to its own widths, by
 * collapsing the list and by moving the preview under the other columns.
 */
#include "instant_creation/input/views/creation_input_page.h"

#include "instant_creation/input/state/creation_input_settings.h"
#include "instant_creation/input/views/back_to_top_button.h"
#include "instant_creation/input/views/creation_input_panel.h"
#include "instant_creation/input/views/creation_options_panel.h"
#include "instant_creation/input/views/creation_panel_frame.h"
#include "instant_creation/input/views/creation_preview_panel.h"
#include "instant_creation/input/views/taxonomy_picker.h"
#include "instant_creation/input/views/virtual_human_choice_list.h"

#include "ai_editing/image/stored_image_settings.h"
#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/template_picker_panel.h"
#include "core/state/run_detached.h"
#include "instant_creation/topics/state/creation_input_controller.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kInputPageSectionGap = spaceStep::k2xl;
constexpr int kInputPageTitleWeight = 700;
constexpr int kInputPageSpinnerSize = 32;
constexpr double kInputPageSpinnerStroke = 3;
constexpr double kInputPageRowRadius = 16;
// The row keeps this much height in a short window; the page scrolls instead.
constexpr int kInputPageRowMinHeight = 420;
// Inside the row's 1 px border above and below.
constexpr int kInputPageColumnsMinHeight = kInputPageRowMinHeight - 2;
constexpr int kInputPageMiddlePadding = spaceStep::kLg;
constexpr int kInputPageMiddleGap = spaceStep::kLg;
constexpr int kInputPageListPadding = spaceStep::kSm;
constexpr int kInputPageListHeaderHeight = 32;
constexpr int kInputPageToggleSize = 28;
constexpr int kInputPageToggleIcon = 16;
constexpr int kInputPagePlaceholderPadding = spaceStep::k2xl;
constexpr double kInputPagePlaceholderRadius = 16;

// The bordered row of the three columns, with a line between them; the
// right one (the preview) may stand under the other two instead.
class CreationInputRow : public QWidget {
public:
    // Takes the outer two columns only: the middle one lies between them, so its edges follow from
    // theirs. Both are held as QPointer, so a destroyed column reads as null and its line is left
    // out.
    void setColumns(QWidget* left, QWidget* right)
    {
        left_ = left;
        right_ = right;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintCreationPanelBox(this, kInputPageRowRadius);
        QPainter painter(this);
        painter.setPen(QPen(themeOf(this).colors.divider, 1));
        // The columns are not direct children of this row while they sit in the columns box, so
        // their positions are mapped into the row's coordinates before drawing.
        const QRect left = left_ ? QRect(left_->mapTo(this, QPoint()), left_->size()) : QRect();
        // QRect::right() is the last pixel inside the list, so one more is the 1 px gap that the
        // layout's spacing leaves for this line.
        if (left_)
            painter.drawLine(left.right() + 1, left.top(), left.right() + 1, left.bottom());
        if (!right_)
            return;
        const QRect right(right_->mapTo(this, QPoint()), right_->size());
        // A preview that begins below the list's bottom is stacked and gets a horizontal line in
        // the gap above it; otherwise it stands beside the middle column and gets a vertical one.
        // Both lines stop 1 px short of the row's edges, so they don't run over the border.
        if (right.top() > left.bottom())
            painter.drawLine(1, right.top() - 1, width() - 2, right.top() - 1);
        else
            painter.drawLine(right.left() - 1, 1, right.left() - 1, height() - 2);
    }

private:
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
};

// "请先选择创作领域" where the template picker will stand, in a dashed frame.
class TemplatePlaceholderBox : public QWidget {
public:
    TemplatePlaceholderBox()
    {
        setObjectName(QStringLiteral("templatePlaceholder"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kInputPagePlaceholderPadding, kInputPagePlaceholderPadding,
                                   kInputPagePlaceholderPadding, kInputPagePlaceholderPadding);
        text_ = new GeneralText({.text = CreationInputPage::kChooseDomainFirst,
                                 .fontSize = double(typeStep::kBody),
                                 .textAlign = Qt::AlignCenter,
                                 .colorOf = secondaryTextColor});
        layout->addWidget(text_);
    }
    GeneralText* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.colors.shader5, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // The half pixel inset centres the 1 px pen on whole pixels and keeps the frame inside the
        // widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kInputPagePlaceholderRadius,
                                kInputPagePlaceholderRadius);
    }

private:
    GeneralText* text_ = nullptr;
};

// Takes a widget out of use while its own callback may still be on the stack: hiding frees its
// place in the layout at once, and deletion waits for the event loop. Null is accepted, so callers
// needn't check. The caller must clear its own pointer afterwards, or the next refresh would still
// find the old widget.
void retireInputPageWidget(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// Reduces a record to its id, and an absent record to an absent id, so that two choices can be
// compared without looking at their other fields.
template <class Record>
Nullable<QString> inputPageIdOf(const Nullable<Record>& record)
{
    return record ? Nullable<QString>(record->id) : Nullable<QString>();
}

} // namespace

CreationInputPage::CreationInputPage(Params params, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      fadeIn_(std::make_unique<ClockAnimation>(kFadeInMs)),
      scrollToTop_(std::make_unique<ClockAnimation>(kScrollToTopMs))
{
    setObjectName(QStringLiteral("creationInputPage"));
    // The settings come first because the choices are built on them; the destructor closes the two
    // in the opposite order.
    settings_ = std::make_shared<CreationInputSettings>(params_.store, params_.controller);
    choices_ = std::make_shared<CreationInputChoices>(params_.store, params_.controller, params_.templates, settings_,
                                                      params_.onSubmit);
    topicText_ = new TextController(this);
    topicFocus_ = new FocusNode(this);

    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    spinner_ = new LoadingSpinner(kInputPageSpinnerSize, themeOf(this).colors.primary, kInputPageSpinnerStroke);
    spinner_->setObjectName(QStringLiteral("creationInputSpinner"));
    stack_->addWidget(spinner_, 1, Qt::AlignCenter);

    // The start: the field's listeners, the fade, the controller bound to
    // the field, then the loads.
    connect(topicText_, &TextController::changed, this, [this] {
        // Only the step between empty and not empty matters to the page. Going from "a" to "ab"
        // changes nothing here and costs no refresh.
        const bool has = !topicText_->text().isEmpty();
        if (has == hasTopicText_)
            return;
        hasTopicText_ = has;
        scheduleRefresh();
    });
    connect(topicFocus_, &FocusNode::focusChanged, this, [this](bool focused) {
        if (focused == isTopicFieldFocused_)
            return;
        isTopicFieldFocused_ = focused;
        scheduleRefresh();
    });
    // Waits for the event loop, so the fade starts after the constructor is done and after its
    // closing refresh() has had the chance to build the content.
    QTimer::singleShot(0, this, [this] { fadeContentIn(); });
    if (params_.isAutomaticMode)
        runDetached(settings_->loadVirtualHumanListState());
    if (params_.controller)
        params_.controller->attachTopicInput(topicText_, topicFocus_);
    if (params_.isAutomaticMode)
        applyPlannedTaskPresets();
    else
        startNormalMode();

    // The loads above have already been started. A change made before this subscription is not
    // lost, as the refresh() at the end reads the current state and not the events.
    settingsSubscription_ = settings_->listen([this](const CreationInputSettingsState&) { scheduleRefresh(); });
    // Only a different virtual human id takes the inner branch; a new domain, track or template
    // for the same one just queues a refresh.
    choicesSubscription_ = choices_->listen([this](const CreationInputChoicesState& state) {
        const Nullable<QString> id = inputPageIdOf(state.selectedVirtualHuman);
        if (id != shownVirtualHumanId_) {
            // Another virtual human: the column starts over, and whether it
            // is near its end is seen after the next frame.
            shownVirtualHumanId_ = id;
            isNearBottom_ = false;
            QTimer::singleShot(0, this, [this] { recomputeNearBottom(); });
        }
        scheduleRefresh();
    });
    if (params_.virtualHumans) {
        humansSubscription_ =
            params_.virtualHumans->listen([this](const AIVirtualHumanState& state) { onVirtualHumansState(state); });
        // The list may have been loaded before this page existed, so its present state is handled
        // once by hand and does not have to wait for the next change.
        onVirtualHumansState(params_.virtualHumans->state());
    }
    // Called directly and not queued, so the page already has its spinner or its content when it
    // is first painted.
    refresh();
}

// Subscriptions are dropped before anything is closed, so that a last state change can't call back
// into a page that is being destroyed. choices_ closes before settings_, which it holds and uses.
CreationInputPage::~CreationInputPage()
{
    humansSubscription_ = {};
    settingsSubscription_ = {};
    choicesSubscription_ = {};
    choices_->close();
    settings_->close();
}

void CreationInputPage::startNormalMode()
{
    if (!params_.initialTopic.isEmpty())
        topicText_->setText(params_.initialTopic);
    settings_->startLoading();
}

void CreationInputPage::applyPlannedTaskPresets()
{
    if (!params_.initialTopic.isEmpty())
        topicText_->setText(params_.initialTopic);
    // The settings take the presets before the choices start on the same ones, as the choices work
    // with this settings object.
    settings_->applyPlannedTaskPresets(params_.presets);
    choices_->startPlannedTask(params_.initialTopic, params_.presets);
}

void CreationInputPage::fadeContentIn()
{
    // Marks the fade as begun. From here on buildContent goes by isAnimating() alone, so content
    // that is first built after the fade has run out appears at full opacity without an effect.
    contentOpacity_ = 1.0;
    fadeIn_->setOnTick([this] {
        // The clock runs whether or not there are virtual humans yet, so ticks can come before any
        // content exists.
        if (!content_)
            return;
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect()))
            effect->setOpacity(fadeIn_->value());
    });
    fadeIn_->forward([this] {
        // Fully shown: the content paints without the effect from now on.
        if (content_)
            content_->setGraphicsEffect(nullptr);
    });
}

// Every state queues a refresh, but the page's own copy of the list is taken once: as soon as
// virtualHumans_ is filled, later states stop at the check below.
void CreationInputPage::onVirtualHumansState(const AIVirtualHumanState& state)
{
    scheduleRefresh();
    if (state.virtualHumans.isEmpty() || !virtualHumans_.isEmpty())
        return;
    // After the frame that first shows them.
    runOnceAfterEvents(initPending_, &CreationInputPage::initVirtualHumans);
}

void CreationInputPage::initVirtualHumans()
{
    // Checked again because this runs later than the state that asked for it; the list is likewise
    // read afresh and may have become empty in between.
    if (!virtualHumans_.isEmpty() || !params_.virtualHumans)
        return;
    const QList<VirtualHuman> humans = params_.virtualHumans->state().virtualHumans;
    if (humans.isEmpty())
        return;
    virtualHumans_ = humans;
    for (const VirtualHuman& human : humans)
        hoveredVirtualHumans_.insert(human.id, false);
    scheduleRefresh();
    // Called after virtualHumans_ is set, so a refresh caused by the choice made here already has
    // the full list to show.
    runDetached(choices_->initVirtualHumans(humans, params_.presetVirtualHumanId));
}

// This and the methods after it hand the work to choices_ or settings_ and return that object's
// task unchanged. The page keeps no copy of the choice; it sees the result through its listeners.
// Its own callbacks pass the task to runDetached because a widget callback has nothing to await it
// with.
QCoro::Task<> CreationInputPage::selectCreationVirtualHuman(VirtualHuman virtualHuman, bool fromPlannedTask)
{
    return choices_->selectCreationVirtualHuman(std::move(virtualHuman), fromPlannedTask);
}

QCoro::Task<> CreationInputPage::restoreRememberedChoices(VirtualHuman virtualHuman)
{
    return choices_->restoreRememberedChoices(std::move(virtualHuman));
}

QCoro::Task<> CreationInputPage::chooseDomain(Nullable<CreationDomain> domain)
{
    return choices_->chooseDomain(std::move(domain));
}

QCoro::Task<> CreationInputPage::chooseSubDomain(Nullable<CreationSubDomain> subDomain)
{
    return choices_->chooseSubDomain(std::move(subDomain));
}

QCoro::Task<> CreationInputPage::chooseTrack(Nullable<CreationTrack> track)
{
    return choices_->chooseTrack(std::move(track));
}

QCoro::Task<> CreationInputPage::chooseTemplate(Ref<ArticleTemplate> articleTemplate)
{
    return choices_->chooseTemplate(std::move(articleTemplate));
}

QCoro::Task<> CreationInputPage::saveCreationSelections()
{
    return settings_->saveCreationSelections();
}

void CreationInputPage::submitCreation(const QString& topic)
{
    choices_->submitCreation(topic);
}

void CreationInputPage::toggleVirtualHumanList()
{
    // Clearing the mark makes this the user's own choice: applyNarrowLayout reopens the list only
    // while the mark is set.
    isListAutoCollapsed_ = false;
    runDetached(settings_->toggleVirtualHumanList());
}

void CreationInputPage::setHovered(const QString& id, bool hovered)
{
    hoveredVirtualHumans_.insert(id, hovered);
}

QWidget* CreationInputPage::spinner() const
{
    return spinner_->isVisibleTo(this) ? spinner_ : nullptr;
}

// The gate for the accessors below. It is null before the first virtual humans arrive and again
// whenever the list turns empty and refresh() hides the scroll area. Since buildContent creates
// the fixed widgets together, a non-null result also means that pointers such as listToggle_ and
// backToTop_ are set.
QWidget* CreationInputPage::content() const
{
    return outer_ && outer_->isVisibleTo(this) ? content_ : nullptr;
}

CreationInputPanel* CreationInputPage::inputPanel() const
{
    return content() ? panel_ : nullptr;
}

VirtualHumanChoiceList* CreationInputPage::virtualHumanList() const
{
    return content() ? list_.data() : nullptr;
}

QWidget* CreationInputPage::listColumn() const
{
    return content() ? listColumn_ : nullptr;
}

TapArea* CreationInputPage::listToggle() const
{
    // Null while the toggle is hidden, so a caller gets only a toggle that the user could press.
    return content() && listToggle_->isVisibleTo(this) ? listToggle_ : nullptr;
}

GeneralText* CreationInputPage::listTitle() const
{
    return content() && listTitle_->isVisibleTo(this) ? listTitle_ : nullptr;
}

QScrollArea* CreationInputPage::middleColumn() const
{
    return content() ? middle_ : nullptr;
}

CreationOptionsPanel* CreationInputPage::optionsPanel() const
{
    return content() ? options_ : nullptr;
}

TaxonomyPicker* CreationInputPage::taxonomyPicker() const
{
    return content() ? taxonomy_.data() : nullptr;
}

TemplatePickerPanel* CreationInputPage::templatePicker() const
{
    return content() ? templatePicker_.data() : nullptr;
}

GeneralText* CreationInputPage::templatePlaceholder() const
{
    if (!content() || !templatePlaceholder_)
        return nullptr;
    // The cast holds because refreshTemplateSection is the one place that sets this pointer, and
    // it stores a TemplatePlaceholderBox.
    return static_cast<TemplatePlaceholderBox*>(templatePlaceholder_.data())->text();
}

CreationPreviewPanel* CreationInputPage::previewPanel() const
{
    return content() ? preview_ : nullptr;
}

BackToTopButton* CreationInputPage::backToTopButton() const
{
    return content() && backToTop_->isVisibleTo(this) ? backToTop_ : nullptr;
}

// Joins repeated requests into one call of the step: if three listeners ask for a refresh during
// one event, one refresh follows. The flag is captured by reference, so it must be a member of the
// page and never a local variable. The page is the timer's context object, so a call still waiting
// is dropped when the page is destroyed.
void CreationInputPage::runOnceAfterEvents(bool& pending, void (CreationInputPage::*step)())
{
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this, &pending, step] {
        // Cleared before the step runs, so that a request made inside the step is queued for
        // another pass and not swallowed.
        pending = false;
        (this->*step)();
    });
}

void CreationInputPage::scheduleRefresh()
{
    runOnceAfterEvents(refreshPending_, &CreationInputPage::refresh);
}

void CreationInputPage::refresh()
{
    // Asks the shared list and not the page's copy: the content can therefore appear one pass
    // before initVirtualHumans fills virtualHumans_, with a list that is still empty.
    const bool hasHumans = params_.virtualHumans && !params_.virtualHumans->state().virtualHumans.isEmpty();
    spinner_->setVisible(!hasHumans);
    if (!hasHumans) {
        // The content is hidden and not destroyed, so scroll positions and entered values are
        // still there if virtual humans come back.
        if (outer_)
            outer_->hide();
        return;
    }
    if (!outer_)
        buildContent();
    outer_->show();
    // The order matters in two places: refreshListColumn sets the list's width before placePreview
    // measures with it, and the preview is given its place before it gets its contents.
    refreshPanel();
    refreshListColumn();
    placePreview();
    refreshMiddleColumn();
    refreshPreview();
}

// Runs once, at the first refresh that has virtual humans, and sets up structure and callbacks
// only; the refresh methods fill in the state right after it. Widgets are made without a parent
// and get one when they enter a layout or a scroll area.
void CreationInputPage::buildContent()
{
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("creationInputContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kInputPageSectionGap);
    auto* title = new GeneralText(
        {.text = kTitle, .fontSize = double(typeStep::kHeadline), .fontWeight = kInputPageTitleWeight});
    title->setObjectName(QStringLiteral("creationInputTitle"));
    column->addWidget(title);

    CreationInputPanelCallbacks callbacks;
    // The text is read when the user submits, not when the callback is made, and loses its outer
    // spaces on the way.
    callbacks.onSubmit = [this] { submitCreation(topicText_->text().trimmed()); };
    callbacks.onMemoryToggled = [this](const QString&, bool on) { choices_->setMemoryEnabled(on); };
    callbacks.onWebSearchToggled = [this](const QString&, bool on) {
        runDetached(settings_->setWebSearchEnabled(on));
    };
    callbacks.onImageGenerationChanged = [this](bool enabled, const Json& settings) {
        runDetached(settings_->setImageGeneration(enabled, settings));
    };
    callbacks.onMemorySelectionChanged = [this](const MemorySelection& selection) {
        choices_->setMemorySelection(selection);
    };
    CreationInputPanelInputs inputs;
    inputs.topicTextController = topicText_;
    inputs.topicFocusNode = topicFocus_;
    // A planned task's run takes its image settings from the task alone.
    inputs.readsStoredImageSettings = !params_.isAutomaticMode;
    panel_ = new CreationInputPanel(std::move(inputs), std::move(callbacks), params_.controller, params_.store);
    column->addWidget(panel_);

    auto* row = new CreationInputRow;
    row->setObjectName(QStringLiteral("creationInputRow"));
    row_ = row;
    auto* rowColumn = new QVBoxLayout(row);
    // The 1 px margins leave room for the row's border, and the 1 px spacing for the line above a
    // stacked preview.
    rowColumn->setContentsMargins(1, 1, 1, 1);
    rowColumn->setSpacing(1);
    auto* columnsBox = new QWidget;
    columnsBox->setObjectName(QStringLiteral("creationInputColumns"));
    columnsBox->setMinimumHeight(kInputPageColumnsMinHeight);
    rowColumn->addWidget(columnsBox, 1);
    auto* columns = new QHBoxLayout(columnsBox);
    columns_ = columns;
    columns->setContentsMargins(0, 0, 0, 0);
    // One pixel between the columns, which CreationInputRow fills with its dividing lines.
    columns->setSpacing(1);

    listColumn_ = new QWidget;
    listColumn_->setObjectName(QStringLiteral("virtualHumanColumn"));
    listLayout_ = new QVBoxLayout(listColumn_);
    listLayout_->setContentsMargins(kInputPageListPadding, kInputPageListPadding, kInputPageListPadding,
                                    kInputPageListPadding);
    listLayout_->setSpacing(spaceStep::kSm);
    auto* header = new QWidget;
    header->setFixedHeight(kInputPageListHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(spaceStep::kXs, 0, 0, 0);
    headerRow->setSpacing(spaceStep::kXs);
    listTitle_ = new GeneralText({.text = kListTitle,
                                  .fontSize = double(typeStep::kBody),
                                  .fontWeight = 600,
                                  .maxLines = 1,
                                  .overflow = GeneralText::Overflow::ellipsis});
    listTitle_->setObjectName(QStringLiteral("virtualHumanListTitle"));
    headerRow->addWidget(listTitle_, 1, Qt::AlignVCenter);
    listToggle_ = new CircleIconButton(kInputPageToggleSize, [this] { toggleVirtualHumanList(); });
    listToggle_->setObjectName(QStringLiteral("virtualHumanListToggle"));
    headerRow->addWidget(listToggle_, 0, Qt::AlignVCenter);
    // The header keeps index 0 of this layout; refreshListColumn inserts the list at index 1.
    listLayout_->addWidget(header);
    columns->addWidget(listColumn_);

    auto* middleContent = new QWidget;
    middleContent->setObjectName(QStringLiteral("creationMiddleContent"));
    middleColumn_ = new QVBoxLayout(middleContent);
    middleColumn_->setContentsMargins(kInputPageMiddlePadding, kInputPageMiddlePadding, kInputPageMiddlePadding,
                                      kInputPageMiddlePadding);
    middleColumn_->setSpacing(kInputPageMiddleGap);
    CreationOptionsPanel::Params optionParams;
    optionParams.onOptionsChanged = [this](const Json& options) { runDetached(settings_->setSelectedOptions(options)); };
    optionParams.onCategoriesChanged = [this](const CreationCategories& categories) {
        runDetached(settings_->setSelectedCategories(categories));
    };
    options_ = new CreationOptionsPanel(std::move(optionParams));
    // The options panel stays at index 0 and the stretch stays last. The taxonomy picker and the
    // template section are inserted between them by index, so another fixed widget here would
    // shift those indexes.
    middleColumn_->addWidget(options_);
    middleColumn_->addStretch(1);
    middle_ = plainScrollArea(middleContent);
    middle_->setObjectName(QStringLiteral("creationMiddleColumn"));
    middle_->setMinimumWidth(0);
    // The column's own resize is watched because its width also changes when the list or the
    // preview does, without the page being resized.
    middle_->installEventFilter(this);
    connect(middle_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { recomputeNearBottom(); });
    // The button is a child of the scroll area and not of the scrolled content, so it stays in its
    // corner while the column moves beneath it.
    backToTop_ = new BackToTopButton([this] { scrollMiddleColumnToTop(); }, middle_);
    // Stretch 1 gives this column the width that the list and the preview leave over.
    columns->addWidget(middle_, 1);

    preview_ = new CreationPreviewPanel;
    columns->addWidget(preview_);
    row->setColumns(listColumn_, preview_);
    row->installEventFilter(this);
    column->addWidget(row, 1);

    scrollToTop_->setOnTick([this] {
        // Scales the starting position down to zero. From 600, an eased value of 0.25 sets the bar
        // to 450, and a value of 1 sets it to 0.
        const double eased = ClockAnimation::easeInOut().valueForProgress(scrollToTop_->value());
        middle_->verticalScrollBar()->setValue(int(scrollFrom_ * (1.0 - eased)));
    });

    outer_ = plainScrollArea(content_);
    outer_->setObjectName(QStringLiteral("creationInputScroll"));
    // True when the fade is still to come or is running. The effect then starts at the clock's
    // present value, so content built halfway through joins the fade at that point.
    if (contentOpacity_ < 1.0 || fadeIn_->isAnimating()) {
        auto* effect = new QGraphicsOpacityEffect(content_);
        effect->setOpacity(fadeIn_->value());
        content_->setGraphicsEffect(effect);
    }
    stack_->addWidget(outer_, 1);
}

// Builds a full set of inputs on each refresh and hands it over. The topic text is not among them:
// the panel shares the text controller, and the page adds only whether there is text.
void CreationInputPage::refreshPanel()
{
    const CreationInputSettingsState& settings = settings_->state();
    const CreationInputChoicesState& choices = choices_->state();
    CreationInputPanelInputs inputs;
    inputs.topicTextController = topicText_;
    inputs.topicFocusNode = topicFocus_;
    inputs.isTopicFieldFocused = isTopicFieldFocused_;
    if (choices.selectedVirtualHuman)
        inputs.virtualHuman = *choices.selectedVirtualHuman;
    inputs.estimatedPoints = settings.estimatedPoints;
    inputs.hasTopicText = hasTopicText_;
    inputs.webSearchEnabled = settings.webSearchEnabled;
    inputs.imageSettings = imageSettingsValuesOfMap(settings.imageGenerationEnabled, settings.imageGenerationSettings);
    panel_->setInputs(std::move(inputs));
}

void CreationInputPage::refreshListColumn()
{
    const bool expanded = settings_->state().virtualHumanListExpanded;
    // A fixed width also sets the minimum width, which is what placePreview reads.
    listColumn_->setFixedWidth(expanded ? kListExpandedWidth : kListCollapsedWidth);
    listTitle_->setVisible(expanded);
    // The toggle is offered only on a page that is wide enough and while the list was not
    // collapsed for lack of room. resizeEvent applies the same rule, so the two must be changed
    // together.
    listToggle_->setVisible(width() >= kToggleMinPageWidth && !isListAutoCollapsed_);
    const int arrow = expanded ? material::kArrowBackIosNew : material::kArrowForwardIos;
    // The arrow last set is remembered as a property on the button, so icon and accessible name
    // change only when the list opens or closes. Before the first pass the property is unset and
    // reads as 0.
    if (listToggle_->property("arrow").toInt() != arrow) {
        listToggle_->setIcon(materialIcon(arrow, kInputPageToggleIcon));
        listToggle_->setProperty("arrow", arrow);
        listToggle_->setAccessibleName(expanded ? QStringLiteral("收起虚拟人列表") : QStringLiteral("展开虚拟人列表"));
    }

    VirtualHumanChoiceList::Params list;
    list.look = expanded ? VirtualHumanChoiceTile::Look::row : VirtualHumanChoiceTile::Look::avatar;
    list.virtualHumans = virtualHumans_;
    list.chosenId = inputPageIdOf(choices_->state().selectedVirtualHuman);
    list.onChoose = [this](const VirtualHuman& human) { runDetached(selectCreationVirtualHuman(human, false)); };
    list.onHover = [this](const QString& id, bool hovered) { setHovered(id, hovered); };
    // A change of look replaces the list instead of updating it, because its alignment in the
    // layout is fixed on insertion and differs between rows and avatars.
    if (list_ && list_->params().look != list.look) {
        retireInputPageWidget(list_);
        list_ = nullptr;
    }
    if (!list_) {
        list_ = new VirtualHumanChoiceList(std::move(list));
        // Rows keep their 200 pixels at the top; avatars take the column's height.
        listLayout_->insertWidget(1, list_, 1, expanded ? Qt::AlignTop : Qt::Alignment());
        return;
    }
    list_->setParams(std::move(list));
}

void CreationInputPage::refreshMiddleColumn()
{
    const CreationInputSettingsState& settings = settings_->state();
    // Starts from the panel's present parameters, so the callbacks given in buildContent survive.
    // They are sent back only if fields, options or categories differ; a refresh caused by, say, a
    // focus change then leaves the form alone.
    CreationOptionsPanel::Params optionParams = options_->params();
    if (!(optionParams.fields == settings.fields && optionParams.selectedOptions == settings.selectedOptions
          && optionParams.selectedCategories == settings.selectedCategories)) {
        optionParams.fields = settings.fields;
        optionParams.selectedOptions = settings.selectedOptions;
        optionParams.selectedCategories = settings.selectedCategories;
        options_->setParams(std::move(optionParams));
    }
    // Must come before the template section, whose place depends on whether there is a taxonomy
    // picker.
    refreshTaxonomyPicker();
    refreshTemplateSection();
}

void CreationInputPage::refreshTaxonomyPicker()
{
    const CreationInputChoicesState& choices = choices_->state();
    // Without a virtual human, or with one that has no domains, there is nothing to pick from, so
    // the picker goes away.
    if (!choices.selectedVirtualHuman || choices.selectedVirtualHuman->domains.isEmpty()) {
        retireInputPageWidget(taxonomy_);
        taxonomy_ = nullptr;
        return;
    }
    TaxonomyPicker::Params picker;
    picker.virtualHuman = choices.selectedVirtualHuman;
    picker.onDomainChanged = [this](const Nullable<CreationDomain>& domain) { runDetached(chooseDomain(domain)); };
    picker.onSubDomainChanged = [this](const Nullable<CreationSubDomain>& subDomain) {
        runDetached(chooseSubDomain(subDomain));
    };
    picker.onTrackChanged = [this](const Nullable<CreationTrack>& track) { runDetached(chooseTrack(track)); };
    picker.initialDomain = choices.selectedDomain;
    picker.initialSubDomain = choices.selectedSubDomain;
    picker.initialTrack = choices.selectedTrack;
    if (taxonomy_) {
        // The parameters are copied here and not moved, since the same set may be needed for a new
        // picker further down.
        taxonomy_->setParams(picker);
        // The picker keeps its own choice while its virtual human stays; a
        // choice the page made by itself (a restore) is shown by a fresh one.
        if (inputPageIdOf(taxonomy_->selectedDomain()) != inputPageIdOf(choices.selectedDomain)
            || inputPageIdOf(taxonomy_->selectedSubDomain()) != inputPageIdOf(choices.selectedSubDomain)
            || inputPageIdOf(taxonomy_->selectedTrack()) != inputPageIdOf(choices.selectedTrack)) {
            // For example, if the picker shows domain A while the state says B, it is dropped and
            // its successor starts from B through initialDomain. After a choice the user made in
            // the picker itself, the ids agree once the state has followed, and the widget stays.
            retireInputPageWidget(taxonomy_);
            taxonomy_ = nullptr;
        }
    }
    if (!taxonomy_) {
        taxonomy_ = new TaxonomyPicker(std::move(picker));
        // A retired picker keeps its layout slot, hidden, until it is deleted. Inserting at 1 puts
        // the new one in front of it, so the visible order is right either way.
        middleColumn_->insertWidget(1, taxonomy_);
    }
}

void CreationInputPage::refreshTemplateSection()
{
    const CreationInputChoicesState& choices = choices_->state();
    // Below the options form and the taxonomy picker.
    const int at = taxonomy_ ? 2 : 1;
    // Templates belong to a domain, so until one is chosen the placeholder stands in this slot.
    // Picker and placeholder replace each other: each branch retires the other widget before it
    // makes its own.
    if (!choices.selectedVirtualHuman || !choices.selectedDomain) {
        retireInputPageWidget(templatePicker_);
        templatePicker_ = nullptr;
        if (!templatePlaceholder_) {
            templatePlaceholder_ = new TemplatePlaceholderBox;
            middleColumn_->insertWidget(at, templatePlaceholder_);
        }
        return;
    }
    // Runs on every pass with a domain; after the first the pointer is null and the call does
    // nothing.
    retireInputPageWidget(templatePlaceholder_);
    templatePlaceholder_ = nullptr;
    TemplatePickerPanel::Params picker;
    picker.domainId = choices.selectedDomain->id;
    picker.subDomain = choices.selectedSubDomain;
    picker.track = choices.selectedTrack;
    picker.selectedTemplate = choices.selectedTemplate;
    picker.templates = params_.templates;
    picker.points = params_.points;
    picker.onTemplateSelected = [this](const Ref<ArticleTemplate>& chosen) { runDetached(chooseTemplate(chosen)); };
    if (!templatePicker_) {
        templatePicker_ = new TemplatePickerPanel(std::move(picker));
        middleColumn_->insertWidget(at, templatePicker_);
        return;
    }
    const TemplatePickerPanel::Params& shown = templatePicker_->params();
    // No template gives an empty id, so two absent templates count as equal.
    const auto templateId = [](const Ref<ArticleTemplate>& t) { return t ? t->id : QString(); };
    // An unchanged choice sends nothing, so the panel is not given new parameters each time some
    // other part of the page asks for a refresh.
    if (shown.domainId != picker.domainId || inputPageIdOf(shown.subDomain) != inputPageIdOf(picker.subDomain)
        || inputPageIdOf(shown.track) != inputPageIdOf(picker.track)
        || templateId(shown.selectedTemplate) != templateId(picker.selectedTemplate))
        templatePicker_->setParams(std::move(picker));
}

// The one place where both states are joined in full: form fields and switches come from
// settings_, the chosen records and the memory switch from choices_. It is sent on each refresh
// without a comparison.
void CreationInputPage::refreshPreview()
{
    const CreationInputSettingsState& settings = settings_->state();
    const CreationInputChoicesState& choices = choices_->state();
    CreationPreviewPanel::Params preview;
    preview.fields = settings.fields;
    preview.virtualHuman = choices.selectedVirtualHuman;
    preview.domain = choices.selectedDomain;
    preview.subDomain = choices.selectedSubDomain;
    preview.track = choices.selectedTrack;
    preview.articleTemplate = choices.selectedTemplate;
    preview.selectedOptions = settings.selectedOptions;
    preview.memoryEnabled = choices.memoryEnabled;
    preview.webSearchEnabled = settings.webSearchEnabled;
    preview.imageGenerationEnabled = settings.imageGenerationEnabled;
    preview_->setParams(std::move(preview));
}

bool CreationInputPage::eventFilter(QObject* watched, QEvent* event)
{
    // The button can be moved at once, but the collapse check is queued: it may change the list's
    // width, and this event comes from the very layout pass that is sharing out the widths.
    if (watched == middle_ && event->type() == QEvent::Resize) {
        placeBackToTop();
        scheduleNarrowLayout();
    }
    if (watched == row_ && event->type() == QEvent::Resize)
        placePreview();
    // The resize is only observed; passing it on lets the watched widget handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void CreationInputPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page can be resized before buildContent has run, and then there is no toggle yet.
    if (listToggle_)
        listToggle_->setVisible(width() >= kToggleMinPageWidth && !isListAutoCollapsed_);
}

void CreationInputPage::scheduleNarrowLayout()
{
    // Right after the layout pass that gave the column its width.
    runOnceAfterEvents(narrowLayoutPending_, &CreationInputPage::applyNarrowLayout);
}

// Uses two limits so that the list doesn't flicker. Collapsing it gives its freed width to the
// middle column, so kWideColumnWidth must lie above kNarrowColumnWidth by at least
// kListExpandedWidth - kListCollapsedWidth; with a smaller gap the collapse itself could bring the
// width that reopens the list, and so on without end. Between the limits nothing changes.
void CreationInputPage::applyNarrowLayout()
{
    if (!middle_)
        return;
    const int columnWidth = middle_->width();
    if (columnWidth < kNarrowColumnWidth && !isListAutoCollapsed_) {
        isListAutoCollapsed_ = true;
        settings_->setVirtualHumanListExpanded(false);
        // Asked for here because the mark also decides whether the toggle is shown, and it is not
        // part of the settings' state.
        scheduleRefresh();
    } else if (columnWidth >= kWideColumnWidth && isListAutoCollapsed_) {
        isListAutoCollapsed_ = false;
        settings_->setVirtualHumanListExpanded(true);
        scheduleRefresh();
    }
}

void CreationInputPage::placePreview()
{
    if (!row_ || !preview_)
        return;
    // By the row's width and the list's, never by the middle column's own:
    // its width follows from this choice.
    const int inner = row_->width() - 2;
    // The sum of the list, a line, the least middle width, a line and the preview. If these were
    // 200, 1, 400, 1 and 300, the preview would need 902: a row of 903 has 901 inside its border
    // and stacks it, a row of 904 keeps it beside.
    const int besideWidth = listColumn_->minimumWidth() + 1 + kPreviewBesideMinColumnWidth + 1 + CreationPreviewPanel::kWidth;
    const bool below = inner < besideWidth;
    // Runs on every row resize and every refresh, so it stops unless the place really changes. The
    // panel's own flag is checked too, so that page and panel can't disagree about the stacking.
    if (below == previewBelow_ && preview_->isStacked() == below)
        return;
    previewBelow_ = below;
    // Holds because buildContent gives the row a QVBoxLayout; another kind of layout there would
    // break this cast.
    auto* rowColumn = static_cast<QVBoxLayout*>(row_->layout());
    if (below) {
        columns_->removeWidget(preview_);
        rowColumn->addWidget(preview_);
    } else {
        rowColumn->removeWidget(preview_);
        // Added at the end, which puts the preview back to the right of the middle column.
        columns_->addWidget(preview_);
    }
    preview_->setStacked(below);
    // The dividing line moves with the preview even when the row keeps its size, so a repaint is
    // asked for.
    row_->update();
}

void CreationInputPage::recomputeNearBottom()
{
    if (!middle_)
        return;
    const QScrollBar* bar = middle_->verticalScrollBar();
    // A column with nothing to scroll is never near its end, although its bar stands at the
    // maximum. With a maximum of 1000 and a distance of 200, the answer turns true at 800.
    const bool near = bar->maximum() > bar->minimum() && bar->value() >= bar->maximum() - kNearBottomDistance;
    if (near == isNearBottom_)
        return;
    isNearBottom_ = near;
    backToTop_->setShown(isNearBottom_);
}

void CreationInputPage::placeBackToTop()
{
    if (!middle_)
        return;
    // Measured from the lower right corner of the scroll area, so it has to be repeated each time
    // that area is resized.
    backToTop_->move(middle_->width() - kBackToTopRight - BackToTopButton::kSize,
                     middle_->height() - kBackToTopBottom - BackToTopButton::kSize);
    backToTop_->raise();
}

void CreationInputPage::scrollMiddleColumnToTop()
{
    if (!middle_)
        return;
    // The start is taken before the clock is set back, as the tick handler multiplies by it. A
    // second press during the scroll therefore goes on from where the column is, and not from the
    // first starting point.
    scrollFrom_ = middle_->verticalScrollBar()->value();
    // After a finished run the clock stands at its end, so it is set to 0 before it runs forward
    // again.
    scrollToTop_->setValue(0);
    scrollToTop_->forward();
}

} // namespace mofan
