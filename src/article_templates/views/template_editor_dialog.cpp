/*
 * Shows the modal form for a template and wires it to a TemplateEditorController, which owns the
 * draft. Card edits, deletions and finished drags call the controller; its changed() signal comes
 * back to syncSections(), which matches the cards to the section list. Key-point and icon dialogs
 * run detached and report through callbacks guarded by QPointer. For a new template a second
 * dialog can have one extracted from text: a coroutine does the request while extracting_ blocks a
 * second start, and closing that dialog refreshes the points and the template list.
 */
#include "article_templates/views/template_editor_dialog.h"

#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/key_point_edit_dialog.h"
#include "article_templates/views/template_editor_controller.h"
#include "article_templates/views/template_extraction_dialog.h"
#include "article_templates/views/template_icon_picker.h"
#include "article_templates/views/template_section_editor.h"
#include "article_templates/views/template_text_field.h"

#include "core/account/points_bloc.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kTemplateEditorPadding = spaceStep::kXl;
constexpr int kTemplateEditorBarGap = spaceStep::kSm;
constexpr int kTemplateEditorGapBelowBar = spaceStep::kLg;
constexpr double kTemplateEditorTitleSize = typeStep::kTitle;
constexpr int kTemplateEditorCardGap = spaceStep::kLg;
constexpr int kTemplateEditorCardPadding = spaceStep::kXl;
constexpr double kTemplateEditorCardRadius = 12;
constexpr double kTemplateEditorCardTitleSize = typeStep::kSubtitle;
constexpr int kTemplateEditorCardTitleGap = spaceStep::kLg;
constexpr int kTemplateEditorFieldGap = spaceStep::kMd;
constexpr int kTemplateEditorIconBox = 72;
constexpr double kTemplateEditorIconRadius = 12;
constexpr int kTemplateEditorIconPixels = 36;
constexpr int kTemplateEditorIconGap = spaceStep::kLg;
constexpr int kTemplateEditorDescriptionLines = 3;
constexpr int kTemplateEditorSectionGap = spaceStep::kMd;
constexpr int kTemplateEditorEmptyIconSize = 48;
constexpr int kTemplateEditorEmptyPadding = spaceStep::k3xl;
constexpr int kTemplateEditorActionIconSize = 18;
constexpr int kTemplateEditorDropLineHeight = 2;
constexpr int kTemplateEditorScrollRoom = spaceStep::kMd; // keeps the cards clear of the scroll bar

// The static keeps one string alive, so the returned reference stays valid.
const QString& extractionProgressMessage()
{
    static const QString text = QStringLiteral("生成中...");
    return text;
}

// A card of the form: the theme's raised fill with a thin border.
class TemplateEditorCard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme.colors.divider, 1));
        p.setBrush(theme.colors.surface);
        // A 1-pixel pen is centred on its path, so the path is moved in by half a pixel. In a
        // 100-pixel box it runs from 0.5 to 99.5 and the stroke fills the first and last pixel
        // instead of being cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplateEditorCardRadius,
                          kTemplateEditorCardRadius);
    }
};

// The 72 by 72 box that shows the icon and opens the picker.
class TemplateIconBox : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Hovering shows in the border colour alone; the fill stays the same.
        p.setPen(QPen(isHovered() ? theme.colorScheme().primary : theme.colors.divider, 1));
        p.setBrush(theme.colors.sidebarBg);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplateEditorIconRadius,
                          kTemplateEditorIconRadius);
    }
};

// Layout spacing is 0, so the gap under the title is exactly the one added here. Callers append
// their content to the returned column, which belongs to `card`.
QVBoxLayout* cardColumn(QWidget* card, const QString& title)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kTemplateEditorCardPadding, kTemplateEditorCardPadding, kTemplateEditorCardPadding,
                               kTemplateEditorCardPadding);
    column->setSpacing(0);
    column->addWidget(new GeneralText({.text = title, .fontSize = kTemplateEditorCardTitleSize, .fontWeight = 600}));
    column->addSpacing(kTemplateEditorCardTitleGap);
    return column;
}

GeneralButton* makeAddSectionButton(const QColor& primaryColor, std::function<void()> onPressed)
{
    GeneralButton::Params add;
    add.type = ButtonType::outline;
    add.text = QStringLiteral("添加章节");
    add.icon = materialIcon(material::kAdd, kTemplateEditorActionIconSize, primaryColor);
    add.onPressed = std::move(onPressed);
    return new GeneralButton(std::move(add));
}
} // namespace

TemplateEditorDialog::TemplateEditorDialog(Params params, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("templateEditorDialog"));
    // Comes before the widgets, because the title, the buttons and the text fields below are all
    // built from what the controller holds.
    controller_ = new TemplateEditorController({.editedTemplate = params_.editedTemplate,
                                                .domainId = params_.domainId,
                                                .onSave = params_.onSave},
                                               this);
    // Belongs to the editor rather than to the extraction dialog, so the entered text is still
    // there when that dialog is closed and opened again.
    extractionText_ = new TextController(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTemplateEditorPadding, kTemplateEditorPadding, kTemplateEditorPadding,
                               kTemplateEditorPadding);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(kTemplateEditorBarGap);
    title_ =
        new GeneralText({.text = controller_->isCreating() ? QStringLiteral("新建模版") : QStringLiteral("编辑模版"),
                         .fontSize = kTemplateEditorTitleSize,
                         .fontWeight = 700,
                         .maxLines = 1});
    title_->setObjectName(QStringLiteral("dialogTitle"));
    bar->addWidget(title_, 1, Qt::AlignVCenter);
    // Extraction makes a new template, so the button is not built when an existing one is being
    // edited.
    if (controller_->isCreating()) {
        GeneralButton::Params extract;
        extract.type = ButtonType::outline;
        extract.text = QStringLiteral("AI 提取");
        extract.icon =
            materialIcon(material::kStars, kTemplateEditorActionIconSize, themeOf(this).colorScheme().primary);
        extract.onPressed = [this] { openTemplateExtraction(); };
        extract_ = new GeneralButton(std::move(extract));
        extract_->setObjectName(QStringLiteral("extract"));
        bar->addWidget(extract_, 0, Qt::AlignVCenter);
    }
    GeneralButton::Params cancel;
    cancel.type = ButtonType::outline;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel));
    cancel_->setObjectName(QStringLiteral("cancel"));
    bar->addWidget(cancel_, 0, Qt::AlignVCenter);
    GeneralButton::Params save;
    save.type = ButtonType::primary;
    save.text = QStringLiteral("保存");
    // Needs `this->`, because the local Params named `save` hides the method inside this
    // constructor.
    save.onPressed = [this] { this->save(); };
    save_ = new GeneralButton(std::move(save));
    save_->setObjectName(QStringLiteral("save"));
    bar->addWidget(save_, 0, Qt::AlignVCenter);
    column->addLayout(bar);
    column->addSpacing(kTemplateEditorGapBelowBar);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("templateForm"));
    auto* cards = new QVBoxLayout(form_);
    cards->setContentsMargins(0, 0, kTemplateEditorScrollRoom, 0);
    cards->setSpacing(kTemplateEditorCardGap);
    cards->addWidget(buildBasicInfoCard());
    cards->addWidget(buildSectionsCard());
    cards->addStretch(1);
    // The form keeps its natural height and scrolls, rather than being squeezed into the view.
    form_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QScrollArea* scroll = plainScrollArea(form_);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll, 1);

    // Connected after both cards are built, since the slots use iconText_ and the section widgets.
    connect(controller_, &TemplateEditorController::changed, this, [this] { syncSections(); });
    connect(controller_->iconField(), &TextController::changed, this,
            [this] { iconText_->setText(controller_->iconField()->text()); });
    // No signal has announced the sections an edited template starts with, so this first call
    // makes their cards and picks the empty view or the list.
    syncSections();
}

TemplateEditorDialog::~TemplateEditorDialog()
{
    // The editor can be closed in the middle of an extraction, so the overlay is taken down here
    // too.
    hideGenerationProgressOverlay(overlay_);
    // The extraction dialog works on this editor's text: it goes with it.
    if (extractionDialog_)
        closeModalDialog(extractionDialog_);
}

QWidget* TemplateEditorDialog::buildBasicInfoCard()
{
    auto* card = new TemplateEditorCard;
    card->setObjectName(QStringLiteral("basicInfoCard"));
    QVBoxLayout* column = cardColumn(card, QStringLiteral("基本信息"));
    auto* row = new QHBoxLayout;
    row->setSpacing(kTemplateEditorIconGap);
    iconBox_ = new TemplateIconBox([this] { openIconPicker(); });
    iconBox_->setObjectName(QStringLiteral("iconBox"));
    iconBox_->setFixedSize(kTemplateEditorIconBox, kTemplateEditorIconBox);
    auto* iconLayout = new QHBoxLayout(iconBox_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconText_ = new QLabel(controller_->iconField()->text());
    iconText_->setObjectName(QStringLiteral("iconText"));
    iconText_->setAlignment(Qt::AlignCenter);
    // The label covers the box, so it lets mouse events through to the box beneath, which opens
    // the picker.
    iconText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = iconText_->font();
    font.setPixelSize(kTemplateEditorIconPixels);
    iconText_->setFont(font);
    iconLayout->addWidget(iconText_);
    row->addWidget(iconBox_, 0, Qt::AlignTop);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(kTemplateEditorFieldGap);
    // The validators of this field and the next are what holds back save() while the name or the
    // description is empty.
    name_ = new TemplateTextField({.value = controller_->nameField(),
                                   .label = QStringLiteral("模版名称"),
                                   .hint = QStringLiteral("为你的模版起一个名字"),
                                   .maxLength = kNameLength,
                                   .validator = TemplateTextField::required(QStringLiteral("请输入模版名称"))});
    fields->addWidget(name_);
    description_ = new TemplateTextField({.value = controller_->descriptionField(),
                                          .label = QStringLiteral("模版描述"),
                                          .hint = QStringLiteral("描述这个模版的用途和特点"),
                                          .maxLength = kDescriptionLength,
                                          .lines = kTemplateEditorDescriptionLines,
                                          .validator = TemplateTextField::required(QStringLiteral("请输入模版描述"))});
    fields->addWidget(description_);
    row->addLayout(fields, 1);
    column->addLayout(row);
    return card;
}

QWidget* TemplateEditorDialog::buildSectionsCard()
{
    auto* card = new TemplateEditorCard;
    card->setObjectName(QStringLiteral("sectionsCard"));
    QVBoxLayout* column = cardColumn(card, QStringLiteral("章节列表"));

    // The card holds two views, this one and sectionList_, each with its own add button.
    // syncSections() shows exactly one of them.
    emptySections_ = new QWidget;
    emptySections_->setObjectName(QStringLiteral("emptySections"));
    auto* empty = new QVBoxLayout(emptySections_);
    empty->setContentsMargins(0, kTemplateEditorEmptyPadding, 0, kTemplateEditorEmptyPadding);
    empty->setSpacing(kTemplateEditorFieldGap);
    const AppTheme& theme = themeOf(this);
    empty->addWidget(materialIcon(material::kArticle, kTemplateEditorEmptyIconSize, theme.colors.hint), 0,
                     Qt::AlignHCenter);
    empty->addWidget(new GeneralText({.text = QStringLiteral("暂无章节"),
                                      .color = theme.colors.shader3,
                                      .textAlign = Qt::AlignHCenter}));
    addSectionEmpty_ =
        makeAddSectionButton(themeOf(this).colorScheme().primary, [this] { controller_->addTemplateSection(); });
    addSectionEmpty_->setObjectName(QStringLiteral("addSection"));
    empty->addWidget(addSectionEmpty_, 0, Qt::AlignHCenter);
    column->addWidget(emptySections_);

    sectionList_ = new QWidget;
    sectionList_->setObjectName(QStringLiteral("sectionList"));
    auto* list = new QVBoxLayout(sectionList_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(kTemplateEditorSectionGap);
    // The cards have a layout of their own inside `list`, so syncSections() can take them out and
    // append them again while the add button stays below them.
    sectionColumn_ = new QVBoxLayout;
    sectionColumn_->setSpacing(kTemplateEditorSectionGap);
    list->addLayout(sectionColumn_);
    addSection_ =
        makeAddSectionButton(themeOf(this).colorScheme().primary, [this] { controller_->addTemplateSection(); });
    addSection_->setObjectName(QStringLiteral("addSection"));
    list->addWidget(addSection_, 0, Qt::AlignLeft);
    column->addWidget(sectionList_);

    // Lies in no layout: it is a plain child of sectionList_, so moveDrag() can place it freely in
    // the same coordinates as the cards.
    dropLine_ = new QWidget(sectionList_);
    dropLine_->setObjectName(QStringLiteral("dropLine"));
    dropLine_->setAutoFillBackground(true);
    dropLine_->hide();
    return card;
}

// Both buttons carry the same object name, so this picks the one in the view that is showing.
GeneralButton* TemplateEditorDialog::addSectionButton() const
{
    return controller_->sections().isEmpty() ? addSectionEmpty_ : addSection_;
}

QList<TemplateSectionEditor*> TemplateEditorDialog::sectionEditors() const
{
    return orderedEditors_;
}

// Runs after each changed() signal. It reuses the cards of sections that remain, makes cards for
// new ones, drops the rest and touches the layout only when the order differs.
void TemplateEditorDialog::syncSections()
{
    // Cards are kept by section id: a card lives as long as its section.
    const QList<TemplateSection>& sections = controller_->sections();
    QHash<QString, TemplateSectionEditor*> kept;
    QList<TemplateSectionEditor*> ordered;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const TemplateSection& section = sections.at(i);
        // Taking a card out of the old table marks it as still in use, so what is left after the
        // loop has lost its section. With cards a, b, c and sections c, a, only b is left.
        TemplateSectionEditor* card = sectionEditors_.take(section.id);
        if (card) {
            // A reused card must learn its new position, because it passes its index back through
            // the callbacks below.
            card->setSection(int(i), section);
        } else {
            TemplateSectionEditor::Params p;
            p.index = int(i);
            p.section = section;
            p.controller = controller_;
            // The index comes from the card at the time of the call. Capturing `i` instead would
            // go stale after the first move or removal.
            p.onChanged = [this](int index, const TemplateSection& changed) {
                controller_->updateTemplateSectionAt(index, changed);
            };
            p.onDelete = [this](int index) { controller_->removeTemplateSectionAt(index); };
            p.onEditKeyPoint = [this](int index, const TemplateSection& s, const TemplateKeyPoint& point) {
                editKeyPoint(index, s, point);
            };
            p.onAddKeyPoint = [this](int index, const TemplateSection& s) { addKeyPoint(index, s); };
            p.onDragStarted = [this](int index, const QPoint& at) { startDrag(index, at); };
            p.onDragMoved = [this](const QPoint& at) { moveDrag(at); };
            p.onDragEnded = [this](const QPoint& at) { endDrag(at); };
            card = new TemplateSectionEditor(std::move(p));
        }
        kept.insert(section.id, card);
        ordered.append(card);
    }
    for (TemplateSectionEditor* gone : std::as_const(sectionEditors_)) {
        sectionColumn_->removeWidget(gone);
        // Deletion is put off because the card's own delete callback may have led here and still
        // be running. Hiding it makes it vanish at once.
        gone->hide();
        gone->deleteLater();
    }
    sectionEditors_ = std::move(kept);
    // An edit that leaves the order alone skips this, so the cards stay in place while someone
    // types. Otherwise they are all taken out first and then appended, which gives the layout the
    // new order.
    if (ordered != orderedEditors_) {
        for (TemplateSectionEditor* card : std::as_const(ordered))
            sectionColumn_->removeWidget(card);
        for (TemplateSectionEditor* card : std::as_const(ordered))
            sectionColumn_->addWidget(card);
        orderedEditors_ = ordered;
    }
    const bool empty = sections.isEmpty();
    emptySections_->setVisible(empty);
    sectionList_->setVisible(!empty);
}

// A failed validation stops here, before the callback is reached. The dialog is not closed by this
// method.
void TemplateEditorDialog::save()
{
    if (!validateTemplateFields(form_))
        return;
    controller_->save();
}

void TemplateEditorDialog::openIconPicker()
{
    // The picker's callback may run after the editor is gone, so it holds a guarded pointer rather
    // than `this`.
    QPointer<TemplateEditorDialog> self(this);
    auto* picker = new TemplateIconPicker([self](const QString& icon) {
        if (self)
            self->controller_->iconField()->setText(icon);
    });
    runDetached(showModalDialog(picker, this));
}

void TemplateEditorDialog::addKeyPoint(int index, const TemplateSection& section)
{
    // The callback runs when the dialog hands back its values, long after this method has
    // returned. It therefore keeps its own copies of the index and section and checks that the
    // controller still exists.
    QPointer<TemplateEditorController> controller(controller_);
    auto* dialog = new KeyPointEditDialog(
        KeyPointEditDialog::forAdding([controller, index, section](const KeyPointEditValues& values) {
            if (controller)
                controller->addKeyPointToSection(index, section, values);
        }));
    runDetached(showModalDialog(dialog, this, nullptr, ModalDismissal::byEscape));
}

void TemplateEditorDialog::editKeyPoint(int index, const TemplateSection& section, const TemplateKeyPoint& keyPoint)
{
    QPointer<TemplateEditorController> controller(controller_);
    // `keyPoint` is a reference that may not outlive this call, so its id is copied for the
    // callback.
    const QString keyPointId = keyPoint.id;
    auto* dialog = new KeyPointEditDialog(KeyPointEditDialog::forEditing(
        keyPoint, [controller, index, section, keyPointId](const KeyPointEditValues& values) {
            if (controller)
                controller->replaceKeyPointOfSection(index, section, keyPointId, values);
        }));
    runDetached(showModalDialog(dialog, this, nullptr, ModalDismissal::byEscape));
}

// Finds the first card whose middle lies below the pointer. With three cards 100 pixels high, the
// upper half of card 1 gives 1 and its lower half gives 2; below the middle of the last card the
// result is 3, one past the end, which moveTemplateSection() accepts.
int TemplateEditorDialog::dropIndexAt(const QPoint& globalPos) const
{
    for (qsizetype i = 0; i < orderedEditors_.size(); ++i) {
        const TemplateSectionEditor* card = orderedEditors_.at(i);
        // Mapping into each card's own coordinates keeps the comparison right however far the form
        // has been scrolled.
        const int y = card->mapFromGlobal(globalPos).y();
        if (y < card->height() / 2)
            return int(i);
    }
    return int(orderedEditors_.size());
}

void TemplateEditorDialog::startDrag(int index, const QPoint& globalPos)
{
    // A value of 0 or more means that a drag is under way; moveDrag() and endDrag() do nothing
    // with a negative one.
    dragFrom_ = index;
    QPalette palette = dropLine_->palette();
    // The line fills its background from the Window role. The colour is fetched at each start, so
    // it follows the current theme.
    palette.setColor(QPalette::Window, themeOf(this).colorScheme().primary);
    dropLine_->setPalette(palette);
    moveDrag(globalPos);
}

void TemplateEditorDialog::moveDrag(const QPoint& globalPos)
{
    if (dragFrom_ < 0 || orderedEditors_.isEmpty())
        return;
    const int to = dropIndexAt(globalPos);
    // The line sits in the gap before card `to`, or under the last card.
    int y = 0;
    // Centres the line in the gap above card `to`. If the gap were 12 and the card's top at 100,
    // the gap would cover rows 88 to 99 and y would be 100 - (12 + 2) / 2 = 93, so the line fills
    // rows 93 and 94. QRect::bottom() is the card's last row, so the other case adds instead.
    if (to < orderedEditors_.size())
        y = orderedEditors_.at(to)->geometry().top() - (kTemplateEditorSectionGap + kTemplateEditorDropLineHeight) / 2;
    else
        y = orderedEditors_.last()->geometry().bottom() +
            (kTemplateEditorSectionGap - kTemplateEditorDropLineHeight) / 2;
    // Above the first card, whose top is at 0, the sum is negative. Clamping it keeps the line
    // inside sectionList_ instead of cut off.
    dropLine_->setGeometry(0, std::max(0, y), sectionList_->width(), kTemplateEditorDropLineHeight);
    dropLine_->show();
    // Cards are added after the line was made and would otherwise be stacked above it.
    dropLine_->raise();
}

void TemplateEditorDialog::endDrag(const QPoint& globalPos)
{
    // The drag is ended before the list is changed, so a further moveDrag() returns early and
    // cannot bring the line back.
    const int from = dragFrom_;
    dragFrom_ = -1;
    dropLine_->hide();
    if (from < 0)
        return;
    // The drop index is worked out while the cards still stand in the old order, which is what
    // moveTemplateSection() counts in. Dragging the first of three to the bottom passes 0 and 3
    // and ends at position 2.
    controller_->moveTemplateSection(from, dropIndexAt(globalPos));
}

GenerationProgressOverlay* TemplateEditorDialog::progressOverlay() const
{
    return overlay_.data();
}

// One extraction dialog at a time. It is given extracting_, so a dialog opened again during a
// request starts out in the busy state.
void TemplateEditorDialog::openTemplateExtraction()
{
    if (extractionDialog_)
        return;
    QPointer<TemplateEditorDialog> self(this);
    auto* dialog = new TemplateExtractionDialog(extractionText_, extracting_, [self] {
        if (self)
            self->extractTemplateStructure();
    });
    extractionDialog_ = dialog;
    // Passes guarded and shared pointers and copies, not `this`, since the wait can outlast the
    // editor.
    runDetached(awaitExtractionDialog(QPointer<TemplateExtractionDialog>(dialog), QPointer<QWidget>(this),
                                      params_.templates, params_.points, params_.domainId, params_.subDomainId,
                                      params_.trackId));
}

// Parameters are taken by value because a coroutine copies them into its frame, where they survive
// the wait. References to the editor's members could dangle by then.
QCoro::Task<> TemplateEditorDialog::awaitExtractionDialog(QPointer<TemplateExtractionDialog> dialog,
                                                          QPointer<QWidget> context,
                                                          std::shared_ptr<AIArticleTemplateBloc> templates,
                                                          std::shared_ptr<PointsBloc> points, QString domainId,
                                                          Nullable<QString> subDomainId, Nullable<QString> trackId)
{
    // Built before the wait: GCC 12 can lose braced values made after one.
    AIArticleTemplateEventLoadUserTemplates reload;
    reload.domainId = domainId;
    reload.subDomainID = subDomainId;
    reload.trackID = trackId;
    reload.refresh = true;
    // If either widget is already gone there is nothing to wait for, and the refresh below still
    // happens.
    if (dialog && context) {
        TemplateExtractionDialog* shown = dialog.data();
        QWidget* over = context.data();
        std::function<void()> noCloseAction;
        co_await showModalDialog(shown, over, noCloseAction, ModalDismissal::byEscape);
    }
    // However it closed, whatever the editor did meanwhile: the balance and the list may have changed.
    if (points)
        points->add(UserEventRefresh{});
    if (templates)
        templates->add(reload);
}

// Stores the state as well as passing it on, so that it is known while no dialog is open.
void TemplateEditorDialog::setExtracting(bool extracting)
{
    extracting_ = extracting;
    if (extractionDialog_)
        extractionDialog_->setExtracting(extracting);
}

void TemplateEditorDialog::extractTemplateStructure()
{
    if (extracting_)
        return;
    const QString content = extractionText_->text();
    // Trimming serves the check alone: text made of blanks is refused, while accepted text is sent
    // as it was entered.
    if (content.trimmed().isEmpty()) {
        showWarningToast(this, QStringLiteral("请先输入文本内容"));
        return;
    }
    // A QCoro task runs at once up to its first suspension. The busy state and the overlay must be
    // set up first, or a request that ended immediately would clear them before they appeared.
    setExtracting(true);
    showTemplateExtractionProgress();
    runDetached(runExtraction(QPointer<TemplateEditorDialog>(this), params_.extraction, content, params_.domainId));
}

// Works on its own copies of the service and the text, and checks `editor` again after the wait,
// because the user may have closed it meanwhile.
QCoro::Task<> TemplateEditorDialog::runExtraction(QPointer<TemplateEditorDialog> editor,
                                                  TemplateExtractionService service, QString content,
                                                  QString domainId)
{
    // The outcome is noted here and handled after the try block, so an exception from the handlers
    // is not mistaken for a failed request.
    bool succeeded = false;
    QString cause;
    try {
        // The server has stored the template; the editor does not use the record.
        co_await service.generateTemplate(content, domainId);
        succeeded = true;
    } catch (...) {
        cause = describeException(std::current_exception());
    }
    if (succeeded) {
        if (editor)
            editor->onExtractionSucceeded();
    } else {
        logError(QStringLiteral("AI 提取模版失败: ") + cause);
        // A failure is reported even when the editor is gone; the toast is then shown without a
        // host widget.
        if (editor)
            editor->onExtractionFailed();
        else
            showErrorToast(nullptr, QStringLiteral("AI 提取失败，本次操作不消耗积分"));
    }
    // Checked anew, since the success handler has just closed the editor and it may no longer
    // exist.
    if (editor)
        editor->setExtracting(false);
}

void TemplateEditorDialog::showTemplateExtractionProgress()
{
    // Takes down an overlay left from an earlier run before its handle is replaced, or nothing
    // could hide it any more.
    hideGenerationProgressOverlay(overlay_);
    QPointer<TemplateEditorDialog> self(this);
    overlay_ = showGenerationProgressOverlay(this, extractionProgressMessage(), [self] {
        if (self)
            self->onExtractionTimedOut();
    });
}

// Leaves both the editor and the extraction dialog open, so the entered text is kept for another
// try.
void TemplateEditorDialog::onExtractionTimedOut()
{
    hideGenerationProgressOverlay(overlay_);
    showWarningToast(this, QStringLiteral("AI生成任务超时，请稍后重试"));
    setExtracting(false);
}

void TemplateEditorDialog::onExtractionSucceeded()
{
    hideGenerationProgressOverlay(overlay_);
    // Asked for before the dialogs close, as the toast comes after that and should not be hosted
    // by the closed editor.
    QWidget* host = window();
    // Closing this dialog also ends the wait in awaitExtractionDialog(), which then reloads the
    // user's templates and the points.
    if (extractionDialog_)
        closeModalDialog(extractionDialog_);
    closeModalDialog(this);
    showSuccessToast(host, QStringLiteral("AI 创建模版成功"));
}

// Closes no dialog. The busy state is cleared by runExtraction() right after this returns.
void TemplateEditorDialog::onExtractionFailed()
{
    hideGenerationProgressOverlay(overlay_);
    showErrorToast(this, QStringLiteral("AI 提取失败，本次操作不消耗积分"));
}

// Finishes when the editor is closed, so a caller can await it.
QCoro::Task<> openTemplateEditor(QWidget* context, TemplateEditorDialog::Params params)
{
    auto* editor = new TemplateEditorDialog(std::move(params));
    // The size is fixed once from the window's current size, with fractions cut off by int().
    // Without a context no size is set.
    if (QWidget* window = context ? context->window() : nullptr)
        editor->setFixedSize(int(window->width() * TemplateEditorDialog::kWindowShare),
                             int(window->height() * TemplateEditorDialog::kWindowShare));
    std::function<void()> noCloseAction;
    co_await showModalDialog(editor, context, noCloseAction, ModalDismissal::byOwnerOnly);
}

} // namespace mofan
