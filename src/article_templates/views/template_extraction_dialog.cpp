/*
 * Builds the form that collects a pasted text and hands the work on: a title row, a line of help,
 * a text field that grows into the free height, and the two buttons. The text sits in a controller
 * passed in by the caller, and the generate button only runs the caller's callback, so no
 * extraction is started or awaited here. The caller reports the start and end of a run through
 * setExtracting, which switches the button. The height is settled at show time, because it depends
 * on the window the dialog is shown in.
 */
#include "article_templates/views/template_extraction_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kExtractionDialogPadding = spaceStep::k2xl;
constexpr double kExtractionDialogTitleSize = typeStep::kTitle;
constexpr int kExtractionDialogTitleIconSize = 22;
constexpr int kExtractionDialogTitleGap = spaceStep::kSm;
constexpr int kExtractionDialogGapBelowTitle = spaceStep::kSm;
constexpr int kExtractionDialogGapBelowLine = spaceStep::kLg;
constexpr int kExtractionDialogGapAboveButtons = spaceStep::kXl;
constexpr int kExtractionDialogInputLines = 12;
constexpr int kExtractionDialogMaxInputLines = 1000; // the input takes whatever height is free

// The cost is part of this fixed text and is not read from any price, so a changed price has to be
// edited here.
const QString& extractionIdleLabel()
{
    static const QString label = QStringLiteral("消耗 10 点积分生成");
    return label;
}

const QString& extractionBusyLabel()
{
    static const QString label = QStringLiteral("生成中...请不要关闭当前页面");
    return label;
}
} // namespace

// The extracting argument lets a dialog that is opened again during a running extraction start
// with its button already busy.
TemplateExtractionDialog::TemplateExtractionDialog(TextController* text, bool extracting,
                                                   std::function<void()> onGenerate, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent)
{
    setObjectName(QStringLiteral("templateExtractionDialog"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kExtractionDialogPadding, kExtractionDialogPadding, kExtractionDialogPadding,
                               kExtractionDialogPadding);
    column->setSpacing(0);

    auto* titleRow = new QWidget;
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(kExtractionDialogTitleGap);
    titleLayout->addWidget(
        materialIcon(material::kStars, kExtractionDialogTitleIconSize, themeOf(this).colorScheme().primary));
    auto* title = new GeneralText(
        {.text = QStringLiteral("AI 提取模版结构"), .fontSize = kExtractionDialogTitleSize, .fontWeight = 700});
    title->setObjectName(QStringLiteral("dialogTitle"));
    titleLayout->addWidget(title, 1);
    column->addLayout(dialogHead(this, titleRow).row);
    column->addSpacing(kExtractionDialogGapBelowTitle);
    auto* line = new GeneralText({.text = QStringLiteral("请输入文本内容，AI 将自动分析并提取出合适的模版结构"),
                                  .fontSize = typeStep::kBodySmall,
                                  .color = themeOf(this).colors.shader3});
    column->addWidget(line);
    column->addSpacing(kExtractionDialogGapBelowLine);

    AppTextField::Params input;
    input.hint = QStringLiteral("在这里粘贴你想要分析的文本...");
    input.controller = text;
    input.minLines = kExtractionDialogInputLines;
    input.maxLines = kExtractionDialogMaxInputLines;
    input.autofocus = true;
    input_ = new AppTextField(std::move(input));
    input_->setObjectName(QStringLiteral("extractionText"));
    input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The field is the one stretching item of the column, so height beyond the sum of the rows
    // goes to it and the buttons stay at the bottom.
    column->addWidget(input_, 1);
    column->addSpacing(kExtractionDialogGapAboveButtons);

    const DialogActions actions = dialogActions(this, extractionIdleLabel(), std::move(onGenerate));
    generate_ = actions.confirm;
    generate_->setObjectName(QStringLiteral("generate"));
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancel"));
    column->addLayout(actions.row);
    // Has to come after dialogActions, since setExtracting dereferences generate_.
    setExtracting(extracting);
}

void TemplateExtractionDialog::setExtracting(bool extracting)
{
    generate_->setButtonText(extracting ? extractionBusyLabel() : extractionIdleLabel());
    generate_->setEnabled(!extracting);
}

// Limits the height to a share of the surrounding window. When the dialog is itself the top-level
// window there is nothing to measure against, and the height is left alone.
void TemplateExtractionDialog::showEvent(QShowEvent* event)
{
    DialogSurface::showEvent(event);
    if (QWidget* host = window(); host && host != this) {
        const int height = int(host->height() * kMaxHeightShare);
        setMaximumHeight(height);
        // The minimum is capped by the maximum. In a window 1000 high the maximum is 700: a size
        // hint of 520 gives a minimum of 520, while a hint of 900 gives 700 and the text field has
        // to shrink.
        setMinimumHeight(std::min(height, sizeHint().height()));
    }
}

} // namespace mofan
