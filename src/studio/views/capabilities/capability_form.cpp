/*
 * Lays out and checks the fields of a capability's create or edit dialog. The form takes its text
 * through controllers its caller keeps, wraps each in a labelled field, and puts the category
 * dropdown into a section that slides open and shut. Typing triggers no check here: the form's
 * validate() runs the field checks, and each field then shows its message and renews its borders.
 * Category and status choices leave at once through the callbacks in the form's params. Each
 * constructor that keeps params moves them into the member first, because the build steps read
 * them from there.
 */
#include "studio/views/capabilities/capability_form.h"

#include "studio/views/capabilities/capability_dialog_parts.h"

#include "kit/animation/clock_animation.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kFormChevron = spaceStep::kXl;
constexpr int kCapabilityFormCardGap = spaceStep::kLg;
constexpr int kCapabilityFormCardPadding = spaceStep::kXl;
constexpr int kCapabilityFormFieldGap = spaceStep::kLg;
constexpr int kCapabilityFormLabelGap = spaceStep::kXsSm;
constexpr double kCapabilityFormCardRadius = 16;
constexpr double kCapabilityFieldRadius = 12;
constexpr int kCapabilityFormHeadingTile = 32;
constexpr int kCapabilityFormHeadingGlyph = 18;
constexpr int kCapabilityFieldIcon = 16;
// The three limits count code points. Each serves both as the cap handed to the input and as the
// bound in the matching check below, but the messages spell the number out as text, so a new limit
// needs a new message too.
constexpr int kCapabilityFormNameLimit = 100;
constexpr int kCapabilityFormDescriptionLimit = 200;
constexpr int kCapabilityFormPromptLimit = 1000;
constexpr int kCapabilityFormDescriptionLines = 2;
constexpr int kCapabilityFormPromptLines = 8;
constexpr int kCapabilityFormPromptMinLines = 4;
constexpr int kCapabilityFormPromptSize = typeStep::kBodySmall;
constexpr double kCapabilityFormPromptSpacing = 0.5;
constexpr TextFormat kFormSectionTitle{studioRole::text, typeStep::kSubtitle, 600};
constexpr TextFormat kFormSectionSubtitle{studioRole::secondaryText, typeStep::kCaption, 500};
constexpr TextFormat kFormFieldLabel{studioRole::secondaryText, typeStep::kBodySmall, 600};
constexpr TextFormat kFormFieldError{studioRole::danger, typeStep::kCaption, 500};

int codePointsOf(const QString& text)
{
    // Code points, not QString::size(): an emoji outside the basic plane is two UTF-16 units but
    // counts as one here, which keeps the checks in step with the inputs, built with
    // countsCodePoints.
    return AppTextField::codePointCount(text);
}

// A card's heading: the glyph in a tinted square, the title and a subtitle.
QWidget* cardHeading(int icon, const QString& title, const QString& subtitle, QWidget* trailing = nullptr)
{
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kMd);
    auto* tile = new CapabilityIconTile(icon, kCapabilityFormHeadingTile, kCapabilityFormHeadingGlyph);
    row->addWidget(tile);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(spaceStep::k2xs);
    lines->addWidget(new GeneralText({.text = title}, kFormSectionTitle));
    if (!subtitle.isEmpty())
        lines->addWidget(new GeneralText({.text = subtitle}, kFormSectionSubtitle));
    // The stretch of 1 lets the text lines take the spare width, which pushes a trailing widget to
    // the right edge.
    row->addLayout(lines, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    return heading;
}

// A rounded card holding the form's parts; paints its heading tiles too.
class CapabilityFormCard : public QWidget {
public:
    explicit CapabilityFormCard(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette palette = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette.border, 1));
        p.setBrush(palette.capabilityCard);
        // The half-pixel inset puts the middle of the one-pixel pen on pixel centres: a card 100
        // wide is stroked from 0.5 to 99.5, so the line stays inside the widget and is not cut at
        // its edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCapabilityFormCardRadius,
                          kCapabilityFormCardRadius);
    }
};

} // namespace

QString capabilityNameError(const QString& name)
{
    // Empty is tested before too short, so an empty name gets the request to enter one and a
    // single character gets the minimum-length message. Lengths 2 to 100 pass and 101 fails.
    const int count = codePointsOf(name);
    if (count == 0)
        return QStringLiteral("请输入能力名称");
    if (count < 2)
        return QStringLiteral("能力名称至少需要2个字符");
    if (count > kCapabilityFormNameLimit)
        return QStringLiteral("能力名称不能超过100个字符");
    return {};
}

QString capabilityDescriptionError(const QString& description)
{
    // An empty description passes, since the field is optional; 200 code points pass and 201 fail.
    if (codePointsOf(description) > kCapabilityFormDescriptionLimit)
        return QStringLiteral("描述不能超过200个字符");
    return {};
}

QString capabilityPromptError(const QString& prompt)
{
    // Same order as for the name: 0 asks for input, 1 to 9 is too short, 10 to 1000 passes. Spaces
    // and line breaks count, so ten blanks meet the minimum.
    const int count = codePointsOf(prompt);
    if (count == 0)
        return QStringLiteral("请输入提示词");
    if (count < 10)
        return QStringLiteral("提示词至少需要10个字符");
    if (count > kCapabilityFormPromptLimit)
        return QStringLiteral("提示词不能超过1000个字符");
    return {};
}

CapabilityTextField::CapabilityTextField(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCapabilityFormLabelGap);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(spaceStep::kXsSm);
    icon_ = materialIcon(params_.icon, kCapabilityFieldIcon);
    labelRow->addWidget(icon_);
    label_ = new GeneralText({.text = params_.label}, kFormFieldLabel);
    label_->setObjectName(QStringLiteral("fieldLabel"));
    labelRow->addWidget(label_, 1);
    column->addLayout(labelRow);

    // Just the parts that do not depend on the theme are set here; restyle() adds the colours and
    // borders at the end of the constructor.
    InputDecoration decoration;
    decoration.hintText = params_.hint;
    decoration.filled = true;
    decoration.contentPadding = QMargins(spaceStep::kMdLg, spaceStep::kMd, spaceStep::kMdLg, spaceStep::kMd);
    // Growing is asked for only when more than one line is allowed: the name has maxLines 1 and
    // does not grow, while the prompt may go from 4 lines to 8. The text itself lives in the
    // caller's controller.
    input_ = new AppTextField({.hint = params_.hint,
                               .fontSize = params_.monospace ? kCapabilityFormPromptSize : typeStep::kBody,
                               .maxLength = params_.maxLength,
                               .countsCodePoints = true,
                               .controller = params_.controller,
                               .minLines = params_.minLines,
                               .maxLines = params_.maxLines,
                               .growsWithLines = params_.maxLines > 1,
                               .decoration = decoration});
    if (params_.monospace) {
        // The font goes on the inner editor widget, starting from the font it already has so that
        // its size is kept. The families are tried in order, and the typewriter hint steers Qt's
        // substitute when neither is installed.
        QWidget* editor = input_->editorWidget();
        QFont font = editor->font();
        font.setFamilies({QStringLiteral("SFMono-Regular"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
        font.setLetterSpacing(QFont::AbsoluteSpacing, kCapabilityFormPromptSpacing);
        editor->setFont(font);
    }
    column->addWidget(input_);
    error_ = new GeneralText({.text = QString()}, kFormFieldError);
    error_->setObjectName(QStringLiteral("fieldError"));
    // Hidden until a check fails, so an untouched field leaves no gap for a message; errorText()
    // also relies on this to mean that there is no error.
    error_->hide();
    column->addWidget(error_);
    // Must come last: restyle() uses the icon, the input and the error label.
    restyle();
}

bool CapabilityTextField::validate()
{
    // A field without a validator passes with an empty message. The message stays as it is until
    // the next validate(), even if the text is edited in between.
    const QString message = params_.validator ? params_.validator(text()) : QString();
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    // Runs after the label's visibility is set, because restyle() takes the message from
    // errorText(), which reads that visibility.
    restyle();
    return message.isEmpty();
}

QString CapabilityTextField::errorText() const
{
    // isVisible() is true only while all the parents are shown as well, so a message set on a
    // hidden form reads as empty here.
    return error_->isVisible() ? error_->text() : QString();
}

QString CapabilityTextField::text() const
{
    return input_->text();
}

void CapabilityTextField::changeEvent(QEvent* event)
{
    // The base class handles the event first. The colours in the decoration and the icon are plain
    // copies from the palette, so a theme change reaches them only through restyle().
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void CapabilityTextField::restyle()
{
    const StudioPalette palette = StudioPalette::of(this);
    icon_->setColor(palette.accent);
    // Starts from the decoration in use and replaces the theme-dependent parts, so the hint, the
    // fill flag and the padding from the constructor survive each restyle.
    InputDecoration decoration = input_->decorator()->decoration();
    decoration.fillColor = palette.fieldFill;
    decoration.hintColor = palette.hintText;
    decoration.enabledBorder = InputBorder::outline(palette.border, kCapabilityFieldRadius);
    decoration.focusedBorder = InputBorder::outline(palette.accent, kCapabilityFieldRadius, 1.5);
    decoration.errorBorder = InputBorder::outline(palette.danger, kCapabilityFieldRadius);
    decoration.focusedErrorBorder = InputBorder::outline(palette.danger, kCapabilityFieldRadius, 1.5);
    decoration.errorText = errorText();
    // Skips the decorator when nothing differs, for example on a second validate() with the same
    // result and theme.
    if (!(decoration == input_->decorator()->decoration()))
        input_->decorator()->setDecoration(decoration);
    // The counter is found by its object name within the input. If there is no such child, this
    // step is passed over and the rest of the styling still holds.
    if (auto* counter = input_->findChild<QLabel*>(QStringLiteral("counter"))) {
        QPalette colours = counter->palette();
        colours.setColor(QPalette::WindowText, palette.hintText);
        counter->setPalette(colours);
    }
}

CapabilityFormSection::CapabilityFormSection(QString title, QString subtitle, int icon, QWidget* content,
                                             QWidget* parent)
    : QWidget(parent), content_(content), animation_(std::make_unique<ClockAnimation>(kToggleMs))
{
    setObjectName(QStringLiteral("capabilityFormSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The whole header is the tap target, the chevron included. The callback holds a plain pointer
    // to the section, which owns the header as a child.
    header_ = new TapArea([this] { toggle(); });
    header_->setObjectName(QStringLiteral("sectionHeader"));
    auto* headerRow = new QVBoxLayout(header_);
    headerRow->setContentsMargins(kCapabilityFormCardPadding, kCapabilityFormCardPadding, kCapabilityFormCardPadding,
                                  kCapabilityFormCardPadding);
    chevron_ = materialIcon(material::kChevronRight, kFormChevron);
    chevron_->setObjectName(QStringLiteral("chevron"));
    headerRow->addWidget(cardHeading(icon, title, subtitle, chevron_));
    column->addWidget(header_);

    // The content sits in a wrapper so that applyOpenness() can limit the wrapper's height without
    // touching the content's own size limits. It has no top padding, as the header's bottom
    // padding already gives that gap.
    clip_ = new QWidget;
    clip_->setObjectName(QStringLiteral("sectionContent"));
    auto* clipColumn = new QVBoxLayout(clip_);
    clipColumn->setContentsMargins(kCapabilityFormCardPadding, 0, kCapabilityFormCardPadding,
                                   kCapabilityFormCardPadding);
    clipColumn->addWidget(content_);
    column->addWidget(clip_);

    // Hooked up once the wrapper and the chevron exist, since applyOpenness() uses both. The
    // direct call after it sets the starting look without waiting for a tick.
    animation_->setOnTick([this] { applyOpenness(); });
    applyOpenness();
}

// Defined here and not in the header because the unique_ptr needs the complete ClockAnimation to
// delete it, and the header only declares that class.
CapabilityFormSection::~CapabilityFormSection() = default;

double CapabilityFormSection::openness() const
{
    // Bends the clock's linear progress into an ease-in-out curve, so the height and the chevron
    // start and end gently together.
    return ClockAnimation::easeInOut().valueForProgress(animation_->value());
}

void CapabilityFormSection::toggle()
{
    // The flag flips at the tap, ahead of the movement: isOpen() and the header tint follow the
    // direction being taken, while openness() tells how far the section has got.
    open_ = !open_;
    if (open_)
        animation_->forward();
    else
        animation_->reverse();
}

void CapabilityFormSection::applyOpenness()
{
    const double t = openness();
    // Asked from the layout on each tick, so the target follows the content's present size hint
    // instead of a height stored at construction.
    const int full = clip_->layout()->sizeHint().height();
    // Halfway along, with content that wants 120 pixels, the cap is 60; at 1 it is the full 120
    // and at 0 nothing is left.
    clip_->setMaximumHeight(int(std::round(full * t)));
    // A cap of zero would still leave the controls in the tab order, so the shut wrapper is hidden
    // as well, which keeps keyboard focus out of it.
    clip_->setVisible(t > 0);
    // The icon ends at 0.25 when open and stands at 0.125 halfway, in step with the height.
    chevron_->setTurns(0.25 * t);
    update();
}

void CapabilityFormSection::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    // The class handles no palette change of its own, so the chevron picks up the theme's colour
    // while painting. The comparison keeps an unchanged icon from being set again on each paint.
    if (chevron_->tint() != palette.secondaryText)
        chevron_->setColor(palette.secondaryText);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.capabilityCard);
    p.drawRoundedRect(box, kCapabilityFormCardRadius, kCapabilityFormCardRadius);
    if (open_) {
        // The header row tinted while the section is open.
        QPainterPath clip;
        // The header's rectangle has square corners and reaches the card's top edge; without this
        // clip the tint would spill past the rounded corners.
        clip.addRoundedRect(box, kCapabilityFormCardRadius, kCapabilityFormCardRadius);
        p.setClipPath(clip);
        // header_ is a direct child, so its geometry is already in the coordinates this painter
        // uses.
        p.fillRect(QRectF(header_->geometry()), withOpacity(palette.accent, 0.05));
        p.setClipping(false);
    }
}

CapabilityForm::CapabilityForm(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("capabilityForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCapabilityFormCardGap);

    // Both build calls need params_ filled, which the initialiser list has done by now.
    column->addWidget(buildBasics());
    section_ = new CapabilityFormSection(QStringLiteral("其他属性"), QStringLiteral("分类等"), material::kStyle,
                                         buildCategory());
    column->addWidget(section_);
}

// The name, the description, the prompt and, editing, the status switch.
QWidget* CapabilityForm::buildBasics()
{
    auto* basics = new CapabilityFormCard;
    basics->setObjectName(QStringLiteral("basicsCard"));
    auto* fields = new QVBoxLayout(basics);
    fields->setContentsMargins(kCapabilityFormCardPadding, kCapabilityFormCardPadding, kCapabilityFormCardPadding,
                               kCapabilityFormCardPadding);
    fields->setSpacing(kCapabilityFormFieldGap);
    fields->addWidget(cardHeading(material::kEdit, QStringLiteral("基本信息"), QString()));
    // The length cap and the validator share one constant, so the input stops at the same count
    // the check accepts. The other two fields pair them the same way.
    name_ = new CapabilityTextField({.controller = params_.nameController,
                                     .label = QStringLiteral("能力名称"),
                                     .hint = QStringLiteral("起一个方便了解能力的名称"),
                                     .icon = material::kTextFields,
                                     .maxLength = kCapabilityFormNameLimit,
                                     .validator = capabilityNameError});
    name_->setObjectName(QStringLiteral("nameField"));
    fields->addWidget(name_);
    description_ = new CapabilityTextField({.controller = params_.descriptionController,
                                            .label = QStringLiteral("描述（可选）"),
                                            .hint = QStringLiteral("简要描述能力用途"),
                                            .icon = material::kDescription,
                                            .maxLength = kCapabilityFormDescriptionLimit,
                                            .minLines = kCapabilityFormDescriptionLines,
                                            .maxLines = kCapabilityFormDescriptionLines,
                                            .validator = capabilityDescriptionError});
    description_->setObjectName(QStringLiteral("descriptionField"));
    fields->addWidget(description_);
    // Opens at 4 lines and may grow to 8. It is the one field that asks for the monospace font.
    prompt_ = new CapabilityTextField({.controller = params_.promptController,
                                       .label = QStringLiteral("提示词"),
                                       .hint = QStringLiteral("请输入详细的提示词内容..."),
                                       .icon = material::kCode,
                                       .maxLength = kCapabilityFormPromptLimit,
                                       .minLines = kCapabilityFormPromptMinLines,
                                       .maxLines = kCapabilityFormPromptLines,
                                       .monospace = true,
                                       .validator = capabilityPromptError});
    prompt_->setObjectName(QStringLiteral("promptField"));
    fields->addWidget(prompt_);
    // Both conditions are needed: an edit form without a status callback gets no switch either,
    // and statusSwitch() is then null.
    if (params_.isEditMode && params_.onStatusChanged) {
        // A missing status is shown as active. The value is read once; later flips go out through
        // the callback and params_.status keeps its first value.
        const bool on = params_.status.value_or(CapabilityStatus::active) == CapabilityStatus::active;
        statusSwitch_ = new CapabilityEnabledSwitch(
            on,
            [this](bool value) {
                params_.onStatusChanged(value ? CapabilityStatus::active : CapabilityStatus::inactive);
            },
            QStringLiteral("启用状态"), QStringLiteral("控制能力是否可用"));
        fields->addWidget(statusSwitch_);
    }
    return basics;
}

// The category's label and dropdown.
QWidget* CapabilityForm::buildCategory()
{
    auto* categoryBox = new QWidget;
    auto* categoryColumn = new QVBoxLayout(categoryBox);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(kCapabilityFormLabelGap);
    categoryColumn->addWidget(new GeneralText({.text = QStringLiteral("分类")}, kFormFieldLabel));
    // The options keep the order of params_.categories, so an index into one is an index into the
    // other. chooseCategory() depends on that.
    std::vector<DropdownOption<QString>> options;
    for (const QString& category : params_.categories)
        options.push_back({category, category, category});
    auto* dropdown = new GeneralInputDropdown<QString>({.options = std::move(options),
                                                        .value = params_.category,
                                                        .onChanged = [this](std::optional<QString> chosen) {
                                                            // Cleared: back to the first category.
                                                            if (!chosen) {
                                                                // An empty category list makes value(0) an empty
                                                                // string instead of reading out of range;
                                                                // chooseCategory() does not find it and leaves the
                                                                // dropdown alone. The caller's callback is not
                                                                // invoked with the cleared value.
                                                                chooseCategory(params_.categories.value(0));
                                                                return;
                                                            }
                                                            if (params_.onCategoryChanged)
                                                                params_.onCategoryChanged(*chosen);
                                                        }});
    dropdown->setObjectName(QStringLiteral("categoryField"));
    // Kept as a plain QWidget so the header needs no dropdown type. chooseCategory() casts it
    // back, so a change of the template type here must be made there too.
    category_ = dropdown;
    categoryColumn->addWidget(category_);
    return categoryBox;
}

bool CapabilityForm::validate()
{
    // Every field shows its own message, so none is skipped.
    bool valid = name_->validate();
    // validate() stands to the left of && on purpose: with valid first, a failed name would
    // short-circuit the line and the description would keep its old message.
    valid = description_->validate() && valid;
    valid = prompt_->validate() && valid;
    return valid;
}

void CapabilityForm::chooseCategory(const QString& category)
{
    auto* dropdown = static_cast<GeneralInputDropdown<QString>*>(category_);
    // indexOf() gives -1 for a category not in the list, and the call then does nothing. Otherwise
    // the choice runs through the dropdown's own selection handler and does not just set a value.
    const int index = params_.categories.indexOf(category);
    if (index >= 0)
        dropdown->handleSelectItem(index);
}

} // namespace mofan
