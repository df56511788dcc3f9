/*
 * Shows a set of configurable creation options, either as one control for each field or, when
 * collapsed, as a row of title and value tags. The controls keep no edited state: a change goes
 * out as a copy of the selected options or categories through the callbacks, and the form shows it
 * after the owner hands new params to setParams, which builds the content again. A slider being
 * dragged is the exception, since a rebuild would replace it under the pointer; there the rebuild
 * waits for the release. Whether the form is expanded is kept outside the panel in
 * CreationPanelExpansion, so a panel built anew opens in the state last chosen.
 */
#include "instant_creation/input/views/creation_options_panel.h"

#include "creation_options/state/creation_panel_expansion.h"
#include "instant_creation/input/views/creation_choice_chip.h"

#include "kit/dropdown/general_input_dropdown.h"
#include "kit/forms/form_slider.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/tap_area.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <string>

namespace mofan {

namespace {

const QString kOptionsIcon = QStringLiteral("assets/icons/24x/settings.svg");
constexpr int kOptionsTitleGap = spaceStep::kSm;
constexpr int kOptionsCategoryGap = spaceStep::kMd;
constexpr int kOptionsSummaryValueGap = spaceStep::kSm;
constexpr int kOptionsSummaryValueWidth = 160; // long values end in an ellipsis
constexpr int kOptionsValueWeight = 600;
constexpr int kOptionsSwitchRowPadding = spaceStep::kMd;
constexpr double kOptionsSwitchRowRadius = 8;
constexpr double kOptionsDropdownRadius = 8;
constexpr QMargins kOptionsSummaryTagPadding(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
constexpr double kOptionsSummaryTagRadius = 8;
// Steps of a slider that has no divisions.
constexpr int kOptionsContinuousSliderSteps = 1000;

GeneralText* optionTitle(const QString& title)
{
    return new GeneralText({.text = title, .fontSize = typeStep::kBodySmall, .fontWeight = 500});
}

// A bordered row: the switch field's box.
class OptionsSwitchRow : public QWidget {
public:
    // buildSwitch casts this widget's layout to QHBoxLayout, so the layout type made here and that
    // cast must change together.
    OptionsSwitchRow()
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kOptionsSwitchRowPadding, kOptionsSwitchRowPadding, kOptionsSwitchRowPadding,
                                   kOptionsSwitchRowPadding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeOf(this).colors.shader5, 1));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is drawn in by half a pixel so that the one pixel pen stays inside the
        // widget and its edges are not cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kOptionsSwitchRowRadius,
                                kOptionsSwitchRowRadius);
    }
};

// Looks up one option and gives null when the key is missing. The object check comes first because
// value() throws on any other JSON kind. A stored null cannot be told from a missing key, and
// callers treat both as no value.
Json optionValue(const Json& options, const QString& key)
{
    if (!options.is_object())
        return Json();
    return options.value(key.toStdString(), Json());
}

} // namespace

CreationOptionsPanel::CreationOptionsPanel(Params params, QWidget* parent)
    : CreationPanelFrame(parent), params_(std::move(params))
{
    setBackground(params_.background);
    // The content is built out of params_, so this has to follow its initialization.
    rebuild();
}

void CreationOptionsPanel::setParams(Params params)
{
    // The new params are stored before the drag check, so values that arrive during a drag are not
    // lost: the rebuild on release reads them from here.
    params_ = std::move(params);
    setBackground(params_.background);
    // While a slider is dragged only its value label follows; the form is
    // built again when the slider is let go.
    if (draggedSlider_ && draggedSlider_->isSliderDown()) {
        if (draggedSliderLabel_)
            draggedSliderLabel_->setText(valueText(optionValue(params_.selectedOptions, draggedSliderKey_)));
        // Leaving here keeps the pressed slider alive. Each step of a drag reports a value, and an
        // owner that answers with setParams would otherwise replace the slider in the middle of
        // the movement.
        return;
    }
    rebuild();
}

void CreationOptionsPanel::toggleExpanded()
{
    // A reference into the shared state, so the flip below is what buildContent reads during the
    // rebuild.
    bool& expanded = CreationPanelExpansion::instance().configExpanded;
    expanded = !expanded;
    rebuild();
}

// Turns an option value into the text shown for it. Strings appear without JSON quotes. A whole
// floating point number below 1e15 keeps one decimal, so 2.0 reads "2.0", while 0.5 takes the
// general form and reads "0.5". Integers, booleans and the remaining kinds go to jsonTextForm.
QString CreationOptionsPanel::valueText(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(number, 'f', 1);
        return QString::number(number, 'g', 17);
    }
    return jsonTextForm(value);
}

// Sends the owner the full set of options with one key replaced. The other keys are carried over,
// and params_ itself stays as it was until the owner calls setParams. Options that are not an
// object, such as null before the first choice, start from an empty object.
void CreationOptionsPanel::reportOption(const QString& key, const Json& value)
{
    Json copy = params_.selectedOptions.is_object() ? params_.selectedOptions : Json::object();
    copy[key.toStdString()] = value;
    if (params_.onOptionsChanged)
        params_.onOptionsChanged(copy);
}

// The counterpart of reportOption for the chosen category of a multi tag field. It changes only
// the category map; the option value is reported separately.
void CreationOptionsPanel::reportCategory(const QString& key, const QString& category)
{
    CreationCategories copy = params_.selectedCategories;
    copy.insert(key, category);
    if (params_.onCategoriesChanged)
        params_.onCategoriesChanged(copy);
}

// The header is there in both states. Expanded, the fields follow it if there are any; collapsed,
// the summary follows only when some option is set, so an untouched form shrinks to its header.
QWidget* CreationOptionsPanel::buildContent()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFieldGap);
    const bool expanded = CreationPanelExpansion::instance().configExpanded;
    layout->addWidget(header(kOptionsIcon, kTitle, expanded, [this] { toggleExpanded(); },
                             QStringLiteral("optionsToggle")));
    if (expanded) {
        if (!params_.fields.isEmpty())
            layout->addWidget(buildFields());
    } else if (params_.selectedOptions.is_object() && !params_.selectedOptions.empty()) {
        layout->addWidget(buildSummary());
    }
    return content;
}

// The whole summary is one tap target that expands the form. Tags follow the order of the fields,
// not of the stored options, and a stored key that belongs to no field is not shown.
QWidget* CreationOptionsPanel::buildSummary()
{
    auto* summary = new TapArea([this] { toggleExpanded(); });
    summary->setObjectName(QStringLiteral("optionsSummary"));
    auto* layout = new WrapLayout(CreationChoiceChip::kSpacing, CreationChoiceChip::kSpacing, summary);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const CreationConfigField& field : params_.fields) {
        const Json value = optionValue(params_.selectedOptions, field.key);
        if (value.is_null())
            continue;
        auto* title = new GeneralText({.text = field.title, .fontSize = typeStep::kCaption});
        auto* shown = new GeneralText({.text = valueText(value),
                                       .fontSize = typeStep::kCaption,
                                       .fontWeight = kOptionsValueWeight,
                                       .color = themeOf(this).colors.primary,
                                       .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis});
        shown->setObjectName(QStringLiteral("optionsSummaryValue:") + field.key);
        shown->setMaximumWidth(kOptionsSummaryValueWidth);
        auto* tag = new TintedChip({.padding = kOptionsSummaryTagPadding,
                                    .radius = kOptionsSummaryTagRadius,
                                    .spacing = kOptionsSummaryValueGap},
                                   {title, shown});
        tag->setObjectName(QStringLiteral("optionsSummaryTag:") + field.key);
        // Clicks pass through the tag to the TapArea beneath, so a tap on a tag expands the form
        // just as one beside it does.
        tag->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(tag);
    }
    return summary;
}

QWidget* CreationOptionsPanel::buildFields()
{
    // The sliders these pointed to belong to the form being replaced. Clearing them keeps a later
    // setParams from taking an old slider for one still being dragged.
    draggedSlider_.clear();
    draggedSliderLabel_.clear();
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kFieldGap);
    for (const CreationConfigField& field : params_.fields) {
        QWidget* built = buildField(field);
        built->setObjectName(QStringLiteral("optionField:") + field.key);
        layout->addWidget(built);
    }
    return body;
}

// Picks the builder by the field's type. The result must not be null, because buildFields names it
// and adds it to the layout without a check.
QWidget* CreationOptionsPanel::buildField(const CreationConfigField& field)
{
    if (field.type == CreationConfigField::kDropdown)
        return buildDropdown(field);
    if (field.type == CreationConfigField::kSlider)
        return buildSlider(field);
    if (field.type == CreationConfigField::kSwitch)
        return buildSwitch(field);
    if (field.type == CreationConfigField::kTag)
        return buildTags(field);
    if (field.type == CreationConfigField::kMultiTag)
        return buildMultiTags(field);
    // A kind this version does not know: only its gap shows.
    auto* nothing = new QWidget;
    nothing->setFixedHeight(0);
    return nothing;
}

QWidget* CreationOptionsPanel::buildDropdown(const CreationConfigField& field)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kOptionsTitleGap);
    layout->addWidget(optionTitle(field.title));
    std::vector<DropdownOption<QString>> options;
    const QStringList choices = field.options.valueOr(QStringList());
    for (const QString& choice : choices)
        options.push_back({choice, choice, choice});
    const Json current = optionValue(params_.selectedOptions, field.key);
    std::optional<QString> selected;
    // A stored value that is not a string or is no longer among the choices leaves the dropdown
    // without a selection. The stored option is not touched until the user picks something.
    if (current.is_string() && choices.contains(QString::fromStdString(current.get<std::string>())))
        selected = QString::fromStdString(current.get<std::string>());
    const QString key = field.key;
    QPointer<CreationOptionsPanel> panel(this);
    const AppTheme& theme = themeOf(this);
    auto* dropdown = new GeneralInputDropdown<QString>(
        {.options = std::move(options),
         .value = selected,
         .onChanged = [panel, key](std::optional<QString> chosen) {
             // An empty choice is ignored, so the dropdown can replace the option but not remove
             // it.
             if (panel && chosen)
                 panel->reportOption(key, jsonText(*chosen));
         },
         .enabledBorder = InputBorder::outline(theme.colors.shader5, kOptionsDropdownRadius),
         .focusedBorder = InputBorder::outline(theme.colors.primary, kOptionsDropdownRadius)});
    dropdown->setObjectName(QStringLiteral("optionDropdown:") + field.key);
    layout->addWidget(dropdown);
    return box;
}

// The slider works in whole steps from 0 to steps, and the option's value is mapped onto them and
// back. With min 500, max 2000 and 15 divisions, a value of 1200 gives (1200 - 500) / 1500 * 15 =
// step 7, and step 7 gives 500 + 1500 * 7 / 15 = 1200 again. Missing bounds count as 0 and 1.
QWidget* CreationOptionsPanel::buildSlider(const CreationConfigField& field)
{
    const double min = field.min.valueOr(0.0);
    const double max = field.max.valueOr(1.0);
    // Absent, zero or negative divisions mean a continuous slider, so steps is at least 1 and can
    // be divided by below. Larger counts are capped before the narrowing to int, so 5 divisions
    // give 5 steps and 5000 give 1000.
    const int steps = field.divisions && *field.divisions > 0
                          ? static_cast<int>(std::min<std::int64_t>(*field.divisions, kOptionsContinuousSliderSteps))
                          : kOptionsContinuousSliderSteps;
    Json current = optionValue(params_.selectedOptions, field.key);
    // Without a number to show, the label and knob fall back to the minimum. If the field has no
    // minimum either, the label stays empty and the knob stays at the start. Neither fallback is
    // reported as a choice.
    if (!current.is_number())
        current = field.min ? jsonReal(*field.min) : Json();

    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kOptionsTitleGap);
    auto* row = new QHBoxLayout;
    row->addWidget(optionTitle(field.title), 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* shown = new GeneralText({.text = current.is_null() ? QString() : valueText(current),
                                   .fontSize = typeStep::kBodySmall,
                                   .fontWeight = kOptionsValueWeight,
                                   .color = themeOf(this).colors.primary});
    shown->setObjectName(QStringLiteral("optionValue:") + field.key);
    row->addWidget(shown, 0, Qt::AlignVCenter);
    layout->addLayout(row);

    auto* slider = new FormSlider;
    slider->setObjectName(QStringLiteral("optionSlider:") + field.key);
    slider->setRange(0, steps);
    // Requiring max above min avoids a division by zero. A value outside the range puts the knob
    // at the nearest end, while the label still shows the value itself.
    if (current.is_number() && max > min) {
        const double fraction = std::clamp((current.get<double>() - min) / (max - min), 0.0, 1.0);
        // The position is set before valueChanged is connected below, so building the form does
        // not report a change.
        slider->setValue(static_cast<int>(std::lround(fraction * steps)));
    }
    const QString key = field.key;
    QPointer<CreationOptionsPanel> panel(this);
    // Remembers the slider, its label and its key, which is what setParams needs to update the
    // value text during the drag.
    connect(slider, &QSlider::sliderPressed, this, [this, slider, shown, key] {
        draggedSlider_ = slider;
        draggedSliderLabel_ = shown;
        draggedSliderKey_ = key;
    });
    // The drag mark goes first, then the rebuild brings in the params that setParams stored while
    // the slider was held down.
    connect(slider, &QSlider::sliderReleased, this, [this] {
        draggedSlider_.clear();
        rebuild();
    });
    connect(slider, &QSlider::valueChanged, this, [panel, key, min, max, steps](int position) {
        if (!panel)
            return;
        // The multiplication by position is done in double before the division, so no integer
        // division takes place. The fraction is then dropped toward zero: position 333 of 1000
        // between 500 and 2000 is 999.5 and is reported as the integer 999.
        const double value = min + (max - min) * position / steps;
        const double whole = std::trunc(value);
        constexpr double kLimit = 1e15; // far beyond any option; keeps the conversion defined
        panel->reportOption(key, Json(static_cast<std::int64_t>(std::clamp(whole, -kLimit, kLimit))));
    });
    layout->addWidget(slider);
    return box;
}

QWidget* CreationOptionsPanel::buildSwitch(const CreationConfigField& field)
{
    auto* row = new OptionsSwitchRow;
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->addWidget(optionTitle(field.title), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    const Json current = optionValue(params_.selectedOptions, field.key);
    // Only a JSON true turns the switch on. A missing value, the number 1 or the string "true"
    // shows as off.
    const bool on = current.is_boolean() && current.get<bool>();
    const QString key = field.key;
    QPointer<CreationOptionsPanel> panel(this);
    auto* toggle = new ToggleSwitch(on, [panel, key](bool next) {
        if (panel)
            panel->reportOption(key, Json(next));
    });
    toggle->setObjectName(QStringLiteral("optionSwitch:") + field.key);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// A single choice from a row of chips. A chip reports its own text, which replaces the earlier
// choice; there is no way here to clear it. A stored value that matches no chip leaves the row
// unmarked.
QWidget* CreationOptionsPanel::buildTags(const CreationConfigField& field)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kOptionsTitleGap);
    layout->addWidget(optionTitle(field.title));
    const Json current = optionValue(params_.selectedOptions, field.key);
    const QString key = field.key;
    QList<CreationChoiceChip*> chips;
    for (const QString& choice : field.options.valueOr(QStringList())) {
        const bool selected = current.is_string() && QString::fromStdString(current.get<std::string>()) == choice;
        QPointer<CreationOptionsPanel> panel(this);
        auto* chip = new CreationChoiceChip(choice, selected, [panel, key, choice] {
            if (panel)
                panel->reportOption(key, jsonText(choice));
        });
        chip->setObjectName(QStringLiteral("optionTag:%1:%2").arg(key, choice));
        chips.append(chip);
    }
    layout->addWidget(creationChipRow(chips));
    return box;
}

// Two rows of chips: the categories, then the choices of the current category. The category comes
// from selectedCategories and the choice from selectedOptions, both under the field's key. Before
// a category has been chosen the first one is shown as current, without being reported.
QWidget* CreationOptionsPanel::buildMultiTags(const CreationConfigField& field)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kOptionsTitleGap);
    layout->addWidget(optionTitle(field.title));

    const OrderedMap<QString, QList<Json>> categories = field.multiOptions.valueOr(OrderedMap<QString, QList<Json>>());
    QString current;
    if (const QString* chosen = params_.selectedCategories.find(field.key))
        current = *chosen;
    else if (!categories.isEmpty())
        current = categories.begin()->first;
    const QString key = field.key;

    QList<CreationChoiceChip*> categoryChips;
    for (const auto& [category, choices] : categories) {
        // Copied into the handler, so a tap on the category can also select its first choice. Null
        // stands for a category with no choices.
        const Json first = choices.isEmpty() ? Json() : choices.first();
        QPointer<CreationOptionsPanel> panel(this);
        auto* chip = new CreationChoiceChip(category, category == current, [panel, key, category = category, first] {
            if (!panel)
                return;
            // The category is reported before the option, so the owner hears of the new category
            // first and then of a value that belongs to it. The owner's callback may delete the
            // panel, hence the second check of the pointer before reportOption.
            panel->reportCategory(key, category);
            // A category without choices has no first choice to report.
            if (panel && !first.is_null())
                panel->reportOption(key, first);
        });
        chip->setObjectName(QStringLiteral("optionCategory:%1:%2").arg(key, category));
        categoryChips.append(chip);
    }
    layout->addWidget(creationChipRow(categoryChips));

    // A chosen category that the field no longer offers is not found here, so no category is
    // marked and the second row is left out.
    if (const QList<Json>* choices = categories.find(current)) {
        // The layout already puts the title gap between the two rows, so only the difference is
        // added to reach the category gap.
        layout->addSpacing(kOptionsCategoryGap - kOptionsTitleGap);
        const Json selectedValue = optionValue(params_.selectedOptions, field.key);
        QList<CreationChoiceChip*> choiceChips;
        for (const Json& choice : *choices) {
            const QString label = valueText(choice);
            QPointer<CreationOptionsPanel> panel(this);
            // Choices are compared and reported as JSON, not by label, so their type is kept: the
            // number 2 matches a stored 2.0 but not the string "2", although the number 2 and that
            // string may look alike on the chip.
            auto* chip = new CreationChoiceChip(label, choice == selectedValue, [panel, key, choice] {
                if (panel)
                    panel->reportOption(key, choice);
            });
            chip->setObjectName(QStringLiteral("optionChoice:%1:%2").arg(key, label));
            choiceChips.append(chip);
        }
        layout->addWidget(creationChipRow(choiceChips));
    }
    return box;
}

} // namespace mofan
