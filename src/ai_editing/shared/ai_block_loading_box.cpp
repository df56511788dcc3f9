/*
 * Centres a spinner in a box of fixed height and keeps its colour in step with the theme. The
 * colour is passed in at construction, so a palette change has to push the new accent to the
 * spinner.
 */
#include "ai_editing/shared/ai_block_loading_box.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/theme/palettes/ai_block_palette.h"

#include <QEvent>
#include <QHBoxLayout>

namespace mofan {

namespace {

constexpr int kAiLoadingSpinnerSize = 24;
constexpr double kAiLoadingSpinnerStroke = 2;

} // namespace

AiBlockLoadingBox::AiBlockLoadingBox(int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiLoadingBox"));
    setFixedHeight(height);
    auto* layout = new QHBoxLayout(this);
    spinner_ =
        new LoadingSpinner(kAiLoadingSpinnerSize, AiBlockPalette::of(this).accent, kAiLoadingSpinnerStroke, this);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
}

void AiBlockLoadingBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pointer is null until the constructor has made the spinner.
    if (event->type() == QEvent::PaletteChange && spinner_)
        spinner_->setColor(AiBlockPalette::of(this).accent);
}

} // namespace mofan
