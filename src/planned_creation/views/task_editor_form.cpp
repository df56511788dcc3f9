/*
 * Builds the scrolling form for one planned task and keeps it in step with the shared TaskEditor.
 * Data runs in a circle: a widget's callback calls a setter on the editor, and the state passed to
 * render is compared with what each part shows before it is pushed back into the widgets. Parts
 * that depend on a virtual human are hidden or retired when there is none. Template loading is the
 * one delayed path: a taxonomy change is noted first, its requests go out on a zero timer, and
 * only then does the template panel take the new choice. Image settings live in a working copy
 * beside the editor's draft.
 */
#include "planned_creation/views/task_editor_form.h"

#include "planned_creation/state/task_editor.h"
#include "planned_creation/views/publish_account_picker.h"
#include "planned_creation/views/schedule_time_picker.h"
#include "planned_creation/views/task_editor_parts.h"
#include "planned_creation/views/virtual_human_picker.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/template_picker_panel.h"

#include "ai_editing/image/image_generation_settings_dialog.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "instant_creation/input/views/creation_options_panel.h"
#include "instant_creation/input/views/taxonomy_picker.h"
#include "kit/animation/clock_animation.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kTaskFormPadding = spaceStep::kXl;
constexpr int kTaskFormSectionGap = spaceStep::kLg;
constexpr int kTaskSwitchGap = 12;
constexpr int kTaskSwitchPadding = spaceStep::kMd;
constexpr double kTaskSwitchRadius = 10;
constexpr int kTaskSwitchIconSize = 20;
constexpr int kTaskNoticePadding = spaceStep::kMd;
constexpr double kTaskNoticeRadius = 8;
constexpr int kTaskNoticeIconSize = 18;
constexpr int kTaskTitleIconSize = 18;

void printTaskFormLine(const QString& line)
{
    // Without noquote, QDebug would wrap the line in quotation marks.
    qDebug().noquote() << line;
}

QString taskFormOptionText(const Option<QString>& value)
{
    // None is printed as the word null, so an unset value can be told from a set one in the log.
    return value.isNone() ? QStringLiteral("null") : *value;
}

QString taskFormBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

Nullable<QString> taskFormIdOf(const QString& id)
{
    // Gives a chosen id the same type as the requested ids, where an empty Nullable stands for no
    // choice at that level.
    return Nullable<QString>(id);
}

// The orange notice above the virtual humans.
class TaskNoticeBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor orange = taskEditorWarningColor(this);
        // The fill is copied before either alpha is set, so one base colour yields an 8 percent
        // fill and a 40 percent outline.
        QColor fill = orange;
        fill.setAlphaF(0.08);
        orange.setAlphaF(0.4);
        p.setPen(QPen(orange, 1));
        p.setBrush(fill);
        // A pen one unit wide is centred on its path, so the half-unit inset keeps the whole
        // outline inside the widget. At width 100 the path runs from 0.5 to 99.5 and the stroke
        // covers 0 to 1 and 99 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTaskNoticeRadius, kTaskNoticeRadius);
    }
};

// Reads the settings instant creation stored last; the form may be gone by then.
QCoro::Task<> loadCachedImageSettings(QPointer<TaskEditorForm> form, std::shared_ptr<KeyValueStore> store,
                                      std::function<void(TaskEditorForm*, const QString&)> apply)
{
    // A local lives in the coroutine's frame, so the key stays valid while the read is suspended.
    const QString key = kImageGenerationSettingsKey;
    const Result<QString> stored = co_await store->read(key);
    // The form is checked after the wait, because it can be destroyed while the read is running. A
    // failed read or an empty text leaves the working copy as it was.
    if (!form || stored.isLeft() || stored.value().isEmpty())
        co_return;
    apply(form, stored.value());
}
} // namespace

TaskOptionSwitch::TaskOptionSwitch(int icon, QString label, std::function<void(bool)> onReport, QWidget* parent)
    : TapArea({}, parent), iconCode_(icon), onReport_(std::move(onReport))
{
    // The base is built without a handler and gets it here, where the lambda can capture this.
    setOnTap([this] { tapTile(); });
    setObjectName(QStringLiteral("taskOptionSwitch"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTaskSwitchPadding, kTaskSwitchPadding, kTaskSwitchPadding, kTaskSwitchPadding);
    row->setSpacing(spaceStep::kSm);
    // The host has a fixed size, so replacing the icon inside it in restyle does not shift the
    // label.
    iconHost_ = new QWidget;
    iconHost_->setFixedSize(kTaskSwitchIconSize, kTaskSwitchIconSize);
    new QHBoxLayout(iconHost_);
    iconHost_->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(iconHost_);
    row->addWidget(new GeneralText({.text = std::move(label), .fontSize = typeStep::kBody, .fontWeight = 500}), 1);
    switch_ = new ToggleSwitch(false, [this](bool value) {
        // The tile shows what the editor holds; the report decides.
        switch_->setOn(on_);
        if (onReport_)
            onReport_(value);
    });
    row->addWidget(switch_);
    restyle();
}

QWidget* TaskOptionSwitch::switchWidget() const
{
    return switch_;
}

// The one place where the shown value changes. It makes no report itself, so a render can call it
// without sending the value back to the editor, and the early return spares rebuilding the icon on
// renders that change nothing.
void TaskOptionSwitch::setValue(bool on)
{
    if (on_ == on)
        return;
    on_ = on;
    switch_->setOn(on);
    restyle();
}

// Reports the wanted value and leaves on_ alone: with on_ false it reports true, and the tile
// still looks off until setValue(true) arrives from a render.
void TaskOptionSwitch::tapTile()
{
    if (onReport_)
        onReport_(!on_);
}

void TaskOptionSwitch::restyle()
{
    // The icon gets its colour when it is made, so a new colour needs a new icon. Deleting the old
    // one also takes it out of the host's layout; on the first call the pointer is null and the
    // delete does nothing.
    delete icon_;
    const AppTheme& theme = themeOf(this);
    const QColor colour = on_ ? theme.colorScheme().primary : theme.colors.icon;
    // Code 0 selects the globe drawn from the editor's own outlines instead of a glyph of the
    // material set; the web-search tile uses it.
    if (iconCode_ == 0)
        icon_ = taskEditorIcon(TaskEditorIcon::globe, kTaskSwitchIconSize, colour);
    else
        icon_ = materialIcon(iconCode_, kTaskSwitchIconSize, colour);
    iconHost_->layout()->addWidget(icon_);
    update();
}

void TaskOptionSwitch::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovering gives the outline the same colour as being on. The theme is read at every paint, so
    // the frame needs no rebuilding when the theme changes, unlike the icon.
    p.setPen(QPen(on_ || isHovered() ? theme.colorScheme().primary : theme.colors.divider, 1));
    p.setBrush(taskEditorCardColor(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTaskSwitchRadius, kTaskSwitchRadius);
}

void TaskOptionSwitch::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // A palette change signals a new theme, and the icon still carries the old theme's colour.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

TaskEditorForm::TaskEditorForm(Params params, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      imageDialog_(std::make_unique<ImageSettingsDialogSlot>()),
      scrollAnimation_(std::make_unique<ClockAnimation>(kScrollToTopMs))
{
    setObjectName(QStringLiteral("taskEditorForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(kTaskFormPadding, kTaskFormPadding, kTaskFormPadding, kTaskFormPadding);
    column_->setSpacing(kTaskFormSectionGap);
    scroll_ = plainScrollArea(content);
    outer->addWidget(scroll_);

    // The callbacks below capture this plain pointer. The form's params_ holds the shared owner,
    // so the editor stays alive while the form is in use.
    TaskEditor* editor = params_.editor.get();
    column_->addWidget(buildTitleSection());

    auto* timeCard = new TaskSectionCard;
    timePicker_ = new ScheduleTimePicker([editor](const QDateTime& time) { editor->setScheduledTime(time); });
    timeCard->column()->addWidget(timePicker_);
    column_->addWidget(timeCard);

    auto* publishCard = new TaskSectionCard;
    publishPicker_ = new PublishAccountPicker([editor](const QString& id) { editor->togglePublishTarget(id); });
    publishCard->column()->addWidget(publishPicker_);
    column_->addWidget(publishCard);

    notice_ = buildNotice();
    column_->addWidget(notice_);

    auto* humanCard = new TaskSectionCard;
    humanPicker_ = new VirtualHumanPicker([editor](const VirtualHuman& human) { editor->selectVirtualHuman(human); });
    humanCard->column()->addWidget(humanPicker_);
    column_->addWidget(humanCard);

    // One container holds everything that needs a virtual human, so a single setVisible shows or
    // hides it all. Its column starts with the switches at index 0 and the options at index 1,
    // which renderHumanParts relies on when it inserts the taxonomy picker.
    humanParts_ = new QWidget;
    humanPartsColumn_ = new QVBoxLayout(humanParts_);
    humanPartsColumn_->setContentsMargins(0, 0, 0, 0);
    humanPartsColumn_->setSpacing(kTaskFormSectionGap);
    auto* switches = new QHBoxLayout;
    switches->setSpacing(kTaskSwitchGap);
    webSearch_ = new TaskOptionSwitch(0, kWebSearch, [editor](bool on) { editor->setWebSearchEnabled(on); });
    // The reported value is ignored: a tap on this tile only opens the settings. The tile changes
    // once the dialog reports a new value to the editor and a render brings it back.
    imageSwitch_ = new TaskOptionSwitch(material::kImage, kImageGeneration, [this](bool) { showImageSettingsPanel(); });
    switches->addWidget(webSearch_, 1);
    switches->addWidget(imageSwitch_, 1);
    humanPartsColumn_->addLayout(switches);
    CreationOptionsPanel::Params optionParams;
    optionParams.background = taskEditorCardColor(this);
    optionParams.onOptionsChanged = [editor](const Json& options) { editor->setCreationConfigs(options); };
    optionParams.onCategoriesChanged = [editor](const CreationCategories& categories) {
        editor->setCreationCategories(categories);
    };
    options_ = new CreationOptionsPanel(std::move(optionParams));
    humanPartsColumn_->addWidget(options_);
    column_->addWidget(humanParts_);
    column_->addStretch(1);

    // The working copy of the image settings: the task's own, completed from
    // what instant creation stored.
    const TaskDraft& draft = editorState().draft;
    imageSettings_ = taskImageSettingsOf(draft.imageGenerationEnabled, draft.imageGenerationSettings);
    // The baseline is taken before any stored settings arrive. A first render with the same draft
    // then counts as unchanged and does not undo what the store supplied.
    imageInputs_ = imageSettings_;
    // For an existing task the notice stays off for the life of the form, since no code here sets
    // the flag back to true.
    if (draft.isEditing)
        noticeVisible_ = false;
    if (needsCachedImageSettings(imageSettings_) && params_.store) {
        // applyStoredImageSettings is private, so the free coroutine cannot call it. This lambda
        // is written inside a member function and has the access, and the coroutine only carries
        // it along.
        const std::function<void(TaskEditorForm*, const QString&)> apply = [](TaskEditorForm* form,
                                                                             const QString& text) {
            form->applyStoredImageSettings(text);
        };
        // The read runs on after the constructor returns. The weak form pointer lets the form go
        // meanwhile, and the shared store pointer keeps the store alive until the read ends.
        runDetached(loadCachedImageSettings(QPointer<TaskEditorForm>(this), params_.store, apply));
    }

    scrollAnimation_->setOnTick([this] {
        // Progress is turned into the share of the way still left. From 800, an eased value of
        // 0.75 gives 200, and 1.0 gives exactly 0.
        const double eased = ClockAnimation::easeOut().valueForProgress(scrollAnimation_->value());
        scroll_->verticalScrollBar()->setValue(int(scrollFrom_ * (1.0 - eased)));
    });

    // A request refused while lists were loading gets another chance here when the holder's state
    // changes. Before the first render the listener does nothing, because the parts below have not
    // yet been given a state.
    if (params_.templates)
        templatesSubscription_ = params_.templates->listen([this](const AIArticleTemplateState&) {
            if (rendered_)
                renderTemplateSection(editorState());
        });
    // Once after the first frame: a restored domain asks for its templates.
    QTimer::singleShot(0, this, [this] {
        if (params_.templates && editorState().draft.domain)
            requestTemplatesForTaxonomy(params_.templates->state());
    });
}

// The listener is dropped first so that no template state reaches a form being taken apart. The
// dialog is closed because its change callback captures this form.
TaskEditorForm::~TaskEditorForm()
{
    templatesSubscription_ = {};
    imageDialog_->close();
}

const TaskEditorState& TaskEditorForm::editorState() const
{
    return params_.editor->state();
}

QWidget* TaskEditorForm::buildTitleSection()
{
    auto* card = new TaskSectionCard;
    card->column()->addWidget(taskSectionHeading(kTitleHeading));
    // The row is built once and kept; render shows it only while the title is empty.
    titleWarning_ = taskWarningRow(kTitleMissing);
    card->column()->addWidget(titleWarning_);
    auto* row = new QHBoxLayout;
    row->setSpacing(spaceStep::kSm);
    row->addWidget(taskEditorIcon(TaskEditorIcon::pencil, kTaskTitleIconSize, themeOf(this).colors.hint));
    TaskEditor* editor = params_.editor.get();
    AppTextField::Params field;
    field.hint = kTitleHint;
    field.initialText = editorState().draft.title;
    field.onChanged = [editor](const QString& text) { editor->setTitle(text); };
    titleField_ = new AppTextField(std::move(field));
    titleField_->setObjectName(QStringLiteral("taskTitleField"));
    row->addWidget(titleField_, 1);
    card->column()->addLayout(row);
    return card;
}

QWidget* TaskEditorForm::buildNotice()
{
    auto* box = new TaskNoticeBox;
    box->setObjectName(QStringLiteral("autoConfigNotice"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(kTaskNoticePadding, kTaskNoticePadding, kTaskNoticePadding, kTaskNoticePadding);
    row->setSpacing(spaceStep::kSm);
    const QColor orange = taskEditorWarningColor(this);
    row->addWidget(materialIcon(material::kInfo, kTaskNoticeIconSize, orange), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new GeneralText({.text = kNoticeLine, .fontSize = typeStep::kBodySmall, .fontWeight = 500}));
    lines->addWidget(new GeneralText(
        {.text = kNoticeHint, .fontSize = typeStep::kCaption, .color = themeOf(this).colors.hint}));
    row->addLayout(lines, 1);
    auto* close = new TapArea([this] { closeNotice(); });
    close->setObjectName(QStringLiteral("autoConfigNoticeClose"));
    close->setCursor(Qt::PointingHandCursor);
    auto* closeRow = new QHBoxLayout(close);
    closeRow->setContentsMargins(2, 2, 2, 2);
    closeRow->addWidget(materialIcon(material::kClose, 16));
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

// The flag matters as much as hiding the widget: render works out the notice's visibility from it,
// so without it the next state with a virtual human would bring the notice back.
void TaskEditorForm::closeNotice()
{
    noticeVisible_ = false;
    notice_->setVisible(false);
}

// The tile exists from construction on, so absence is judged by its container. isVisibleTo asks
// whether the container would show if the form did, which gives the right answer even before the
// form is on screen. The next two accessors work the same way.
TaskOptionSwitch* TaskEditorForm::webSearchSwitch() const
{
    return humanParts_->isVisibleTo(this) ? webSearch_ : nullptr;
}

TaskOptionSwitch* TaskEditorForm::imageSwitch() const
{
    return humanParts_->isVisibleTo(this) ? imageSwitch_ : nullptr;
}

CreationOptionsPanel* TaskEditorForm::optionsPanel() const
{
    return humanParts_->isVisibleTo(this) ? options_ : nullptr;
}

// Unlike the tiles, this picker is really removed when it is not needed, so its pointer alone
// tells whether it is there.
TaxonomyPicker* TaskEditorForm::taxonomyPicker() const
{
    return taxonomy_;
}

TemplatePickerPanel* TaskEditorForm::templatePanel() const
{
    return templatePanel_;
}

ImageGenerationSettingsDialog* TaskEditorForm::imageSettingsDialog() const
{
    return imageDialog_->dialog();
}

// Pushes one state into every section. It can be called for each new state, because the parts that
// hold input of their own are compared before they are written.
void TaskEditorForm::render(const TaskEditorState& state)
{
    rendered_ = true;
    const TaskDraft& draft = state.draft;
    // Typing sends the text to the editor, and the resulting state comes back here. Skipping equal
    // text keeps that echo from rewriting the field while the user is in it.
    if (titleField_->text() != draft.title)
        titleField_->controller()->setText(draft.title);
    titleField_->setEnabled(!state.isBusy);
    titleWarning_->setVisible(draft.title.isEmpty());

    timePicker_->setInputs(draft.scheduledTime, state.isBusy);
    publishPicker_->setInputs({draft.shouldPublish, draft.targetAccountIds, draft.accounts,
                               draft.imageGenerationEnabled.valueOr(false), state.isBusy});
    // Both conditions must hold: the user has not closed the notice, and there is a virtual human
    // whose options it speaks of.
    notice_->setVisible(noticeVisible_ && draft.virtualHuman.hasValue());
    humanPicker_->setInputs(params_.editor->virtualHumans(), draft.virtualHuman, state.isBusy);
    // A state that changed the task's image values (a restore of remembered
    // choices, say) reaches the working copy; an unchanged one leaves the user's.
    const TaskImageSettings inputs = taskImageSettingsOf(draft.imageGenerationEnabled, draft.imageGenerationSettings);
    followTaskImageInputs(imageSettings_, imageInputs_, inputs);
    // The baseline moves on only after the comparison above; done earlier, old and new values
    // would be the same and no change would be seen.
    imageInputs_ = inputs;
    renderHumanParts(state);
}

void TaskEditorForm::renderHumanParts(const TaskEditorState& state)
{
    const TaskDraft& draft = state.draft;
    humanParts_->setVisible(draft.virtualHuman.hasValue());
    // The switches and options are only hidden and keep their widgets. The taxonomy picker and
    // template section are removed, so a virtual human chosen later starts with new ones.
    if (!draft.virtualHuman) {
        retireTaskWidget(taxonomy_);
        taxonomy_ = nullptr;
        retireTemplateSection();
        return;
    }
    // A value that was never set is shown as off.
    webSearch_->setValue(draft.webSearchEnabled.valueOr(false));
    imageSwitch_->setValue(draft.imageGenerationEnabled.valueOr(false));

    // Starting from the panel's current parameters keeps the callbacks given in the constructor,
    // which would otherwise have to be set again.
    CreationOptionsPanel::Params optionParams = options_->params();
    optionParams.fields = state.options;
    optionParams.selectedOptions = state.chosenOptions;
    optionParams.selectedCategories = state.chosenCategories;
    optionParams.background = taskEditorCardColor(this);
    // The panel is updated only when its fields or choices differ, so a state that changed
    // something else, such as the title, leaves it alone.
    if (!(optionParams.fields == options_->params().fields
          && optionParams.selectedOptions == options_->params().selectedOptions
          && optionParams.selectedCategories == options_->params().selectedCategories))
        options_->setParams(std::move(optionParams));

    // A virtual human without domains offers nothing to pick, so it gets no taxonomy picker.
    if (draft.virtualHuman->domains.isEmpty()) {
        retireTaskWidget(taxonomy_);
        taxonomy_ = nullptr;
    } else {
        TaskEditor* editor = params_.editor.get();
        TaxonomyPicker::Params taxonomy;
        taxonomy.virtualHuman = draft.virtualHuman;
        taxonomy.onDomainChanged = [editor](const Nullable<CreationDomain>& domain) { editor->selectDomain(domain); };
        taxonomy.onSubDomainChanged = [editor](const Nullable<CreationSubDomain>& subDomain) {
            editor->selectSubDomain(subDomain);
        };
        taxonomy.onTrackChanged = [editor](const Nullable<CreationTrack>& track) { editor->selectTrack(track); };
        taxonomy.background = taskEditorCardColor(this);
        taxonomy.initialDomain = draft.domain;
        taxonomy.initialSubDomain = draft.subDomain;
        taxonomy.initialTrack = draft.track;
        // The picker keeps its own choice while its virtual human stays; a
        // choice the editor restored by itself is shown by a fresh picker.
        const bool differs = taxonomy_
                             && (taxonomy_->selectedDomain() != draft.domain
                                 || taxonomy_->selectedSubDomain() != draft.subDomain
                                 || taxonomy_->selectedTrack() != draft.track);
        if (differs) {
            retireTaskWidget(taxonomy_);
            taxonomy_ = nullptr;
        }
        if (!taxonomy_) {
            taxonomy_ = new TaxonomyPicker(std::move(taxonomy));
            // Index 2 comes right after the switches and the options. A plain append would put a
            // replacement picker below a template section that is already there.
            humanPartsColumn_->insertWidget(2, taxonomy_);
        } else {
            taxonomy_->setParams(std::move(taxonomy));
        }
    }
    renderTemplateSection(state);
}

// Decides between removing, waiting and showing. It is reached from render, from the templates
// listener and from the end of loadTemplatesAfterFrame.
void TaskEditorForm::renderTemplateSection(const TaskEditorState& state)
{
    const TaskDraft& draft = state.draft;
    if (!draft.virtualHuman || !draft.domain || !params_.templates) {
        retireTemplateSection();
        return;
    }
    // A newly found change has just scheduled its step, and a pending one was scheduled by an
    // earlier call. In both cases the panel keeps its old taxonomy, and the step calls back here
    // when it has run.
    if (requestTemplatesForTaxonomy(params_.templates->state()) || templateStepPending_)
        return;
    showTemplatePanel(state);
}

void TaskEditorForm::retireTemplateSection()
{
    retireTaskWidget(templateSection_);
    // The widgets are deleted later, so the weak pointers would still be set for a while. Clearing
    // them now lets the next call build a new section instead of updating the retired one.
    templateSection_ = nullptr;
    templatePanel_ = nullptr;
}

void TaskEditorForm::showTemplatePanel(const TaskEditorState& state)
{
    const TaskDraft& draft = state.draft;
    // The picker being made sends its first loads, whose states come back here.
    if (!draft.virtualHuman || !draft.domain || !params_.templates || (templateSection_ && !templatePanel_))
        return;
    TaskEditor* editor = params_.editor.get();
    TemplatePickerPanel::Params panel;
    panel.domainId = draft.domain->id;
    panel.subDomain = draft.subDomain;
    panel.track = draft.track;
    panel.selectedTemplate = draft.template_;
    panel.backgroundColor = taskEditorCardColor(this);
    panel.templates = params_.templates;
    panel.points = params_.points;
    panel.onTemplateSelected = [editor](const Ref<ArticleTemplate>& chosen) { editor->selectTemplate(chosen); };
    if (!templateSection_) {
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("taskTemplateSection"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        // This must be set before the panel is constructed. A nested call during construction sees
        // a section without a panel and returns; otherwise it would build a second section.
        templateSection_ = section;
        templatePanel_ = new TemplatePickerPanel(std::move(panel));
        column->addWidget(templatePanel_);
        humanPartsColumn_->addWidget(section);
        return;
    }
    const TemplatePickerPanel::Params& shown = templatePanel_->params();
    const auto subId = [](const Nullable<CreationSubDomain>& s) { return s ? Nullable<QString>(s->id) : Nullable<QString>(); };
    const auto trackId = [](const Nullable<CreationTrack>& t) { return t ? Nullable<QString>(t->id) : Nullable<QString>(); };
    const auto templateId = [](const Ref<ArticleTemplate>& t) { return t ? t->id : QString(); };
    // Taxonomy and template are compared by id, so a new object for the same choice does not
    // disturb the panel. The template holder, points and callback are left out because they stay
    // the same for the life of the form.
    if (shown.domainId != panel.domainId || subId(shown.subDomain) != subId(panel.subDomain)
        || trackId(shown.track) != trackId(panel.track)
        || templateId(shown.selectedTemplate) != templateId(panel.selectedTemplate)
        || shown.backgroundColor != panel.backgroundColor)
        templatePanel_->setParams(std::move(panel));
}

bool TaskEditorForm::requestTemplatesForTaxonomy(const AIArticleTemplateState& templates)
{
    const TaskDraft& draft = editorState().draft;
    // Leaving while a list is loading does not record the ids, so the change is still found by a
    // later call once loading has ended.
    if (!draft.domain || templates.isLoadingSystem || templates.isLoadingUser)
        return false;
    const Nullable<QString> domainId = taskFormIdOf(draft.domain->id);
    const Nullable<QString> subDomainId = draft.subDomain ? taskFormIdOf(draft.subDomain->id) : Nullable<QString>();
    const Nullable<QString> trackId = draft.track ? taskFormIdOf(draft.track->id) : Nullable<QString>();
    // Any level counts as a change. Going from domain A with no track to domain A with track T
    // differs only in the last id, yet it starts a new request.
    const bool changed =
        !(domainId == requestedDomainId_ && subDomainId == requestedSubDomainId_ && trackId == requestedTrackId_);
    if (changed) {
        templatesRequested_ = false;
        requestedDomainId_ = domainId;
        requestedSubDomainId_ = subDomainId;
        requestedTrackId_ = trackId;
    }
    // Reached with the same taxonomy. False here means an earlier step has not sent its requests,
    // for instance because a list was loading when it ran, so another step is scheduled.
    if (templatesRequested_)
        return false;
    const QString domain = *domainId;
    // The ids are captured by value, so the step can compare them with the draft as it is when the
    // timer fires. Passing this as context drops the step if the form is destroyed first.
    QTimer::singleShot(0, this, [this, domain, subDomainId, trackId, changed] {
        loadTemplatesAfterFrame(domain, subDomainId, trackId, changed);
    });
    // Only a change holds the panel back. A repeated attempt for the same taxonomy returns false,
    // and the panel may be shown at once.
    if (changed)
        templateStepPending_ = true;
    return changed;
}

void TaskEditorForm::loadTemplatesAfterFrame(const QString& domainId, const Nullable<QString>& subDomainId,
                                             const Nullable<QString>& trackId, bool changed)
{
    // Cleared before the early returns below and before the final render, which would otherwise
    // find the step still pending and show no panel.
    if (changed)
        templateStepPending_ = false;
    if (!params_.templates || params_.editor->isClosed())
        return;
    const TaskDraft& draft = editorState().draft;
    // If the user has moved to another domain since scheduling, these ids are out of date and no
    // load is sent for them.
    if (draft.domain && draft.domain->id == domainId) {
        // A copy rather than a reference: sending the first load may change the holder's state,
        // and the check for user templates should still see the state from before it.
        const AIArticleTemplateState state = params_.templates->state();
        if (!state.isLoadingSystem && !state.isLoadingUser) {
            // After a change, lists that are already filled are loaded again, since they were
            // asked for under another taxonomy. Without a change only an empty list is loaded:
            // with 5 system templates and no user templates, just the user load goes out.
            if (state.systemTemplates.isEmpty() || changed)
                params_.templates->add(AIArticleTemplateEventLoadSystemTemplates{domainId, subDomainId, trackId});
            if (state.userTemplates.isEmpty() || changed)
                params_.templates->add(
                    AIArticleTemplateEventLoadUserTemplates{domainId, subDomainId, trackId, {}, changed});
            templatesRequested_ = true;
        }
    }
    // The picker shows the taxonomy now; its own loads of lists already
    // loading are dropped by the holder.
    if (changed)
        renderTemplateSection(editorState());
}

// Completes the working copy from the stored text. The editor is not told, so these values reach
// the task only when the dialog reports a change.
void TaskEditorForm::applyStoredImageSettings(const QString& text)
{
    TaskImageSettings next = imageSettings_;
    try {
        applyCachedImageSettings(next, text);
        imageSettings_ = next;
        printTaskFormLine(QStringLiteral("读取缓存图片初始化设置: ") + taskFormOptionText(imageSettings_.mode)
                          + QStringLiteral(" ") + QString::number(imageSettings_.count.valueOr(0))
                          + QStringLiteral(" ") + taskFormBoolText(imageSettings_.useSuperResolution.valueOr(false))
                          + QStringLiteral(" ")
                          + (imageSettings_.engine.isNone() ? QStringLiteral("null")
                                                            : imageEnginePrintedForm(*imageSettings_.engine))
                          + QStringLiteral(" ") + taskFormOptionText(imageSettings_.resolutionId));
    } catch (const std::exception& error) {
        // What was read before the fault stays.
        imageSettings_ = next;
        printTaskFormLine(QStringLiteral("Error loading image settings from KV: ") + QString::fromUtf8(error.what()));
    }
}

void TaskEditorForm::showImageSettingsPanel()
{
    printTaskFormLine(QStringLiteral("[TaskEditor] 界面交互: 显示图片生成设置 - ") + taskFormBoolText(imageSettings_.enabled));
    ImageGenerationSettingsDialog::Params dialog;
    dialog.initial = imageDialogValuesOf(imageSettings_);
    // Nothing is left to do on closing, because each change has already gone to the editor through
    // onChanged.
    dialog.onClose = [] {};
    dialog.onChanged = [this](const ImageGenerationSettings& settings) { onImageSettingsChanged(settings); };
    imageDialog_->open(this, std::move(dialog));
}

void TaskEditorForm::onImageSettingsChanged(const ImageGenerationSettings& settings)
{
    // The working copy is updated before the editor is called, so a render set off by that call
    // already finds the dialog's latest values.
    copyDialogImageSettings(imageSettings_, settings);
    const Json map = settings.toJson();
    params_.editor->setImageGeneration(settings.enabled, map);
}

void TaskEditorForm::scrollEditorToTop()
{
    if (!scroll_)
        return;
    printTaskFormLine(QStringLiteral("[TaskEditor] 滚动到顶部"));
    // The start is read at each press and the animation is rewound, so a second press during a run
    // continues from the current position and takes the full duration again.
    scrollFrom_ = scroll_->verticalScrollBar()->value();
    scrollAnimation_->setValue(0);
    scrollAnimation_->forward();
}

} // namespace mofan
