/*
 * Stacks a spinner over a caption in a centred column that starts at the same top gap as
 * NoViewChosenHint, and recolours the caption when the palette changes.
 */
#include "publishing/views/document_loading_hint.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/views/publish_panel_controls.h"

#include <QEvent>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kSpinnerStroke = 3;
} // namespace

DocumentLoadingHint::DocumentLoadingHint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("documentLoadingHint"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, NoViewChosenHint::kTopGap, 0, 0);
    column->setSpacing(spaceStep::kSm);
    spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke, this);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    text_ = new GeneralText({.text = QStringLiteral("加载中..."),
                             .fontSize = typeStep::kCaption,
                             .textAlign = Qt::AlignHCenter},
                            this);
    text_->setColor(themeColorsOf(this).hint);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    // The stretch takes the spare height, which keeps the spinner and caption at the top.
    column->addStretch(1);
}

void DocumentLoadingHint::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The constructor read the hint colour once, so a new palette needs it read and set again.
    if (event->type() == QEvent::PaletteChange)
        text_->setColor(themeColorsOf(this).hint);
}

} // namespace mofan
