/*
 * Builds and runs the card that edits one section of a template: a numbered header with delete
 * button and drag handle, three text fields and a row of key point chips. The card changes no
 * template itself: an edit leaves as a changed copy of the section through a callback in params_,
 * and the new state comes back in through setSection. The field texts live in TextControllers
 * obtained from the editor controller under keys made from the section's id. Binding, building and
 * listening must run in that order, both in the constructor and when setSection brings another
 * section.
 */
#include "article_templates/views/template_section_editor.h"

#include "article_templates/views/template_chip.h"
#include "article_templates/views/template_editor_controller.h"
#include "article_templates/views/template_text_field.h"

#include "kit/focus/focus_node.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSectionEditorPadding = spaceStep::kLg;
constexpr double kSectionEditorRadius = 10;
constexpr int kSectionEditorFieldGap = spaceStep::kMd;
constexpr int kSectionEditorHeaderGap = spaceStep::kSm;
constexpr int kSectionBadgeSize = 24;
constexpr double kSectionBadgeFontSize = typeStep::kCaption;
constexpr double kSectionHeadingSize = typeStep::kBody;
constexpr int kSectionIconSize = 18;
// An 18 pixel icon centred in a 28 pixel box leaves 5 pixels on each side that still take the
// press.
constexpr int kSectionIconBox = 28;
constexpr int kSectionDescriptionLines = 2;
constexpr int kKeyPointChipGap = spaceStep::kSm;

// A missing example counts as empty text, so showing and comparing treat the two alike: a blank
// field over a section without an example is no edit.
QString sectionExampleValue(const TemplateSection& section)
{
    return section.example.valueOr(QString());
}

// The round number badge.
class SectionBadge : public GeneralText {
public:
    using GeneralText::GeneralText;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the number, because
            // two painters must not be active on one widget at once. The disc has to come first or
            // it would cover the number.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(themeOf(this).colorScheme().primary);
            p.drawEllipse(QRectF(rect()));
        }
        GeneralText::paintEvent(event);
    }
};

// An icon the pointer acts on: the delete button of the header.
TapArea* headerIconButton(int codePoint, std::function<void()> onTap)
{
    auto* button = new TapArea(std::move(onTap));
    button->setFixedSize(kSectionIconBox, kSectionIconBox);
    auto* box = new QHBoxLayout(button);
    box->setContentsMargins(0, 0, 0, 0);
    auto* icon = materialIcon(codePoint, kSectionIconSize);
    // Lets the press fall through the icon to the TapArea beneath it, which would otherwise miss
    // clicks on the middle of the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(icon, 0, Qt::AlignCenter);
    return button;
}

// The drag handle: hands its press, moves and release on as global positions.
class SectionDragHandle : public QWidget {
public:
    // All three positions are global, so they stay comparable even if the handle itself is moved
    // during the drag. An unset callback is skipped.
    std::function<void(const QPoint&)> onPressed;
    std::function<void(const QPoint&)> onMoved;
    std::function<void(const QPoint&)> onReleased;

    SectionDragHandle()
    {
        setFixedSize(kSectionIconBox, kSectionIconBox);
        setCursor(Qt::OpenHandCursor);
        auto* box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto* icon = materialIcon(material::kDragIndicator, kSectionIconSize);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Another button starts no drag, and since dragging_ stays false its moves and release are
        // not handed on either.
        if (event->button() != Qt::LeftButton)
            return;
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
        if (onPressed)
            onPressed(event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move can also arrive while some other button is held, so the flag and not the event
        // decides whether a drag is running.
        if (dragging_ && onMoved)
            onMoved(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go of another button during a drag does not end it; the left button has to be
        // released.
        if (!dragging_ || event->button() != Qt::LeftButton)
            return;
        // The handle is back in its resting state before the callback runs, so the host's reaction
        // to the drop finds no drag in progress.
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        if (onReleased)
            onReleased(event->globalPosition().toPoint());
    }

private:
    bool dragging_ = false;
};

} // namespace

TemplateSectionEditor::TemplateSectionEditor(Params params, QWidget* parent)
    : QFrame(parent), params_(std::move(params))
{
    // The name carries the section's id, so it has to be renewed when setSection puts another
    // section on this card.
    setObjectName(QStringLiteral("templateSection:") + params_.section.id);
    // The focus nodes belong to the card and not to the text fields, so they outlast a rebuild in
    // buildFields.
    titleFocus_ = new FocusNode(this);
    descriptionFocus_ = new FocusNode(this);
    exampleFocus_ = new FocusNode(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSectionEditorPadding, kSectionEditorPadding, kSectionEditorPadding,
                               kSectionEditorPadding);
    column->setSpacing(kSectionEditorFieldGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(kSectionEditorHeaderGap);
    badge_ = new SectionBadge({.fontSize = kSectionBadgeFontSize,
                               .fontWeight = 600,
                               .color = themeOf(this).fixedColors.onFill,
                               .textAlign = Qt::AlignCenter,
                               .maxLines = 1});
    badge_->setFixedSize(kSectionBadgeSize, kSectionBadgeSize);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    heading_ = new GeneralText({.fontSize = kSectionHeadingSize, .fontWeight = 600, .maxLines = 1});
    // The stretch of 1 gives the heading the spare width, which keeps the delete button and the
    // handle at the right edge.
    header->addWidget(heading_, 1, Qt::AlignVCenter);
    // The index is read when the button is tapped, not captured here, so a card that setSection
    // has moved reports its present place.
    auto* deleteButton = headerIconButton(material::kDelete, [this] {
        if (params_.onDelete)
            params_.onDelete(params_.index);
    });
    deleteButton->setObjectName(QStringLiteral("deleteSection"));
    delete_ = deleteButton;
    header->addWidget(new HoverTooltip(QStringLiteral("删除章节"), deleteButton), 0, Qt::AlignVCenter);
    auto* handle = new SectionDragHandle;
    handle->setObjectName(QStringLiteral("dragHandle"));
    // The start of a drag names the section's index; the later calls carry a position alone, so
    // the host has to remember which section is being dragged.
    handle->onPressed = [this](const QPoint& at) {
        if (params_.onDragStarted)
            params_.onDragStarted(params_.index, at);
    };
    handle->onMoved = [this](const QPoint& at) {
        if (params_.onDragMoved)
            params_.onDragMoved(at);
    };
    handle->onReleased = [this](const QPoint& at) {
        if (params_.onDragEnded)
            params_.onDragEnded(at);
    };
    handle_ = handle;
    header->addWidget(new HoverTooltip(QStringLiteral("拖动排序"), handle), 0, Qt::AlignVCenter);
    column->addLayout(header);

    fieldColumn_ = new QVBoxLayout;
    fieldColumn_->setSpacing(kSectionEditorFieldGap);
    column->addLayout(fieldColumn_);

    auto* pointsLabel =
        new GeneralText({.text = QStringLiteral("关键点"), .fontSize = typeStep::kBodySmall, .fontWeight = 500});
    column->addWidget(pointsLabel);
    keyPoints_ = new QWidget;
    keyPoints_->setObjectName(QStringLiteral("keyPoints"));
    keyPointRow_ = new WrapLayout(kKeyPointChipGap, kKeyPointChipGap, keyPoints_);
    keyPointRow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(keyPoints_);

    // The fields need the controllers that binding fetches, and listening comes after binding so
    // that filling in the texts is not taken for an edit.
    bindSectionFields();
    buildFields();
    listenSectionFields();
    renderHeader();
    renderKeyPoints();
}

TemplateSectionEditor::~TemplateSectionEditor()
{
    // Cuts the connections while the members their handlers read still exist; QObject's own
    // clean-up would come after those members are gone.
    unlistenSectionFields();
}

// Fetches the three text controllers for the section in params_ and fills them from it.
// params_.section must already be the new section, and params_.controller must not be null, as it
// is used unchecked.
void TemplateSectionEditor::bindSectionFields()
{
    const TemplateSection& section = params_.section;
    TemplateEditorController* controller = params_.controller;
    titleValue_ = controller->ensureSectionField(TemplateEditorController::titleKey(section.id), section.title);
    descriptionValue_ =
        controller->ensureSectionField(TemplateEditorController::descriptionKey(section.id), section.description);
    exampleValue_ =
        controller->ensureSectionField(TemplateEditorController::exampleKey(section.id), sectionExampleValue(section));
    // A field the table already held may carry older text: the card shows the section as it is.
    titleValue_->setText(section.title);
    descriptionValue_->setText(section.description);
    exampleValue_->setText(sectionExampleValue(section));
}

void TemplateSectionEditor::listenSectionFields()
{
    // Dropping the old connections first keeps a repeated call from reporting one edit twice.
    unlistenSectionFields();
    listeners_.append(
        connect(titleValue_, &TextController::changed, this, [this] { onFieldEdited(SectionText::title); }));
    listeners_.append(connect(descriptionValue_, &TextController::changed, this,
                              [this] { onFieldEdited(SectionText::description); }));
    listeners_.append(
        connect(exampleValue_, &TextController::changed, this, [this] { onFieldEdited(SectionText::example); }));
}

void TemplateSectionEditor::unlistenSectionFields()
{
    for (const QMetaObject::Connection& listener : std::as_const(listeners_))
        disconnect(listener);
    listeners_.clear();
}

void TemplateSectionEditor::onFieldEdited(SectionText which)
{
    const TemplateSection& section = params_.section;
    TemplateSectionChanges changes;
    switch (which) {
    case SectionText::title:
        // Equal text means the change came from setSection, or the user returned to the stored
        // text, so there is nothing to report. The other two cases rest on the same test.
        if (titleValue_->text() == section.title)
            return;
        changes.title = titleValue_->text();
        break;
    case SectionText::description:
        if (descriptionValue_->text() == section.description)
            return;
        changes.description = descriptionValue_->text();
        break;
    case SectionText::example:
        if (exampleValue_->text() == sectionExampleValue(section))
            return;
        changes.example = exampleValue_->text();
        break;
    }
    if (params_.onChanged)
        params_.onChanged(params_.index, copyTemplateSection(section, changes));
}

// Replaces the three text fields with new ones tied to the current controllers, which is why
// another section needs a rebuild and not just new texts. The old fields are deleted later, from
// the event loop, since one of them may still be handling an event. Submitting leads from title to
// description to example, and there gives up the focus.
void TemplateSectionEditor::buildFields()
{
    for (TemplateTextField* old : {title_, description_, example_})
        if (old)
            old->deleteLater();
    title_ = new TemplateTextField({.value = titleValue_,
                                    .focus = titleFocus_,
                                    .label = QStringLiteral("章节标题"),
                                    .hint = QStringLiteral("例如：引言、背景介绍、主要内容等"),
                                    .maxLength = kTitleLength,
                                    .validator = TemplateTextField::required(QStringLiteral("请输入章节标题")),
                                    .onSubmitted = [this] { descriptionFocus_->requestFocus(); }});
    description_ = new TemplateTextField({.value = descriptionValue_,
                                          .focus = descriptionFocus_,
                                          .label = QStringLiteral("章节描述"),
                                          .hint = QStringLiteral("描述这个章节的主要内容和写作要求"),
                                          .maxLength = kTextLength,
                                          .lines = kSectionDescriptionLines,
                                          .onSubmitted = [this] { exampleFocus_->requestFocus(); }});
    example_ = new TemplateTextField({.value = exampleValue_,
                                      .focus = exampleFocus_,
                                      .label = QStringLiteral("示例内容"),
                                      .hint = QStringLiteral("提供一个具体的写作示例，帮助更好地理解这个章节的要求"),
                                      .maxLength = kTextLength,
                                      .lines = kSectionDescriptionLines,
                                      .onSubmitted = [this] { exampleFocus_->unfocus(); }});
    fieldColumn_->addWidget(title_);
    fieldColumn_->addWidget(description_);
    fieldColumn_->addWidget(example_);
}

// Brings the card up to date with the host's state. Another id means a full rebind; the same id
// refreshes just what differs, so the fields, their focus and the cursor survive the round trip of
// the user's own typing.
void TemplateSectionEditor::setSection(int index, const TemplateSection& section)
{
    const bool moved = index != params_.index;
    params_.index = index;
    if (section.id != params_.section.id) {
        // Another section: this card must never write into the old one's fields.
        unlistenSectionFields();
        // Has to precede the calls below, which all read the section from params_.
        params_.section = section;
        setObjectName(QStringLiteral("templateSection:") + section.id);
        bindSectionFields();
        buildFields();
        listenSectionFields();
        renderHeader();
        renderKeyPoints();
        return;
    }
    // Comes before the equality test, because a section that was merely dragged elsewhere is
    // unchanged but needs a new number: from index 2 to 0 its badge goes from 3 to 1.
    if (moved)
        renderHeader();
    if (section == params_.section)
        return;
    // Lists that share one buffer and have the same size hold the same points, so this avoids
    // comparing them one by one. Equal points in a separate buffer count as changed, which costs a
    // rebuild of the chips and nothing else. It must be worked out before params_.section is
    // overwritten.
    const bool pointsChanged = !(section.points.constData() == params_.section.points.constData()
                                 && section.points.size() == params_.section.points.size());
    // Stored before the texts are set: setText can fire the listeners, and onFieldEdited then
    // finds the field equal to the section and stays silent. The other way round, the host's own
    // update would go back to it as an edit.
    params_.section = section;
    const std::pair<TextController*, FocusNode*> fields[] = {
        {titleValue_, titleFocus_}, {descriptionValue_, descriptionFocus_}, {exampleValue_, exampleFocus_}};
    const QString values[] = {section.title, section.description, sectionExampleValue(section)};
    for (int i = 0; i < 3; ++i) {
        auto [value, focus] = fields[i];
        // The field being typed in keeps its text, so an answer from the host cannot overwrite
        // newer typing or disturb the cursor.
        if (!focus->hasFocus() && value->text() != values[i])
            value->setText(values[i]);
    }
    if (pointsChanged)
        renderKeyPoints();
}

void TemplateSectionEditor::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme.colors.divider, 1));
    p.setBrush(theme.colors.sidebarBg);
    // The half pixel inset puts the middle of the 1 pixel line inside the card: at a width of 100
    // it runs from 0.5 to 99.5, so the stroke covers whole pixels and is not cut off at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSectionEditorRadius, kSectionEditorRadius);
}

void TemplateSectionEditor::renderHeader()
{
    // The index counts from 0 and the shown number from 1, so index 0 gives "1" and "章节 1".
    const QString number = QString::number(params_.index + 1);
    badge_->setText(number);
    heading_->setText(QStringLiteral("章节 ") + number);
}

// Reads the chips back from the layout, so they come in the order of the section's points; the add
// chip at the end is left out.
QList<TemplateChip*> TemplateSectionEditor::keyPointChips() const
{
    QList<TemplateChip*> chips;
    for (int i = 0; i < keyPointRow_->count(); ++i)
        if (auto* chip = qobject_cast<TemplateChip*>(keyPointRow_->itemAt(i)->widget()); chip && chip != addKeyPoint_)
            chips.append(chip);
    return chips;
}

// Rebuilds the whole row from params_.section: one chip for each point, then the add chip.
void TemplateSectionEditor::renderKeyPoints()
{
    while (QLayoutItem* item = keyPointRow_->takeAt(0)) {
        // Deletion is put off because this can run inside a chip's own onDelete, when the host
        // answers at once with setSection; deleting the chip here would destroy the handler being
        // executed. The layout item is a different matter: takeAt hands it over, so it is freed
        // directly.
        if (QWidget* chip = item->widget())
            chip->deleteLater();
        delete item;
    }
    for (const TemplateKeyPoint& point : params_.section.points) {
        TemplateChip::Params chip;
        chip.text = point.title;
        if (!point.keywords.isEmpty())
            chip.leadingHint = QStringLiteral("关键词: ") + point.keywords.join(QStringLiteral(", "));
        // The handlers keep the id and look the point up when tapped. A reference into the list
        // would dangle once setSection replaces the section, and an id that is gone simply matches
        // nothing.
        const QString pointId = point.id;
        chip.onTap = [this, pointId] {
            for (const TemplateKeyPoint& p : params_.section.points)
                if (p.id == pointId) {
                    if (params_.onEditKeyPoint)
                        params_.onEditKeyPoint(params_.index, params_.section, p);
                    // Leaves the loop straight after the callback, which may have replaced the
                    // very list being walked.
                    return;
                }
        };
        // Offers the host a copy of the section without this point: of a, b and c, deleting b
        // leaves a and c in order. The chip itself stays until setSection brings the shorter list.
        chip.onDelete = [this, pointId] {
            QList<TemplateKeyPoint> rest;
            for (const TemplateKeyPoint& p : params_.section.points)
                if (p.id != pointId)
                    rest.append(p);
            TemplateSectionChanges changes;
            changes.points = std::move(rest);
            if (params_.onChanged)
                params_.onChanged(params_.index, copyTemplateSection(params_.section, changes));
        };
        keyPointRow_->addWidget(new TemplateChip(std::move(chip)));
    }
    TemplateChip::Params add;
    add.text = QStringLiteral("添加关键点");
    add.onTap = [this] {
        if (params_.onAddKeyPoint)
            params_.onAddKeyPoint(params_.index, params_.section);
    };
    // Remembered so that keyPointChips can tell this chip from those of the points, as both have
    // the same type.
    addKeyPoint_ = new TemplateChip(std::move(add));
    addKeyPoint_->setObjectName(QStringLiteral("addKeyPoint"));
    keyPointRow_->addWidget(addKeyPoint_);
    keyPointRow_->invalidate();
}

} // namespace mofan
