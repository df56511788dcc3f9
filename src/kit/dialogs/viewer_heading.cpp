/*
 * Lays out a row with an icon, a title, an optional trailing widget and a close area. The title
 * gets the spare width and cuts its text anew from the full string whenever its width or font
 * changes. setTrailing finds its place by the index of the close area, which the constructor has
 * put in the row by then.
 */
#include "kit/dialogs/viewer_heading.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>

namespace mofan {

namespace {

constexpr int kViewerHeadingSide = spaceStep::kMd;
constexpr int kViewerHeadingTop = 36; // the heading's room above, no step
constexpr int kViewerHeadingBelow = spaceStep::kXs;
constexpr int kViewerHeadingGap = spaceStep::kSm;
// A title on one line, cut with an ellipsis at whatever width it is given.
class ViewerHeadingTitle : public QLabel {
public:
    ViewerHeadingTitle(QString title, QWidget* parent) : QLabel(parent), full_(std::move(title))
    {
        setToolTip(full_);
        // Ignored lets the row make the label narrower than its text. Otherwise the label's
        // minimum size hint would hold the full width and the title would push the row wider
        // instead of being cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Cut from full_ and not from the text on show, so the title grows back when the label
        // gets wider.
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

} // namespace

ViewerHeading::ViewerHeading(Params params, QWidget* parent) : QWidget(parent)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(kViewerHeadingSide, kViewerHeadingTop, kViewerHeadingSide, kViewerHeadingBelow);
    row_->setSpacing(kViewerHeadingGap);
    row_->addWidget(new SvgIcon(QStringLiteral("assets/icons/24x/ai_generate_text.svg"), QSize(kIconSize, kIconSize),
                                params.textColor));

    title_ = new ViewerHeadingTitle(params.title, this);
    QFont font = title_->font();
    font.setPixelSize(typeStep::kDisplay);
    font.setWeight(QFont::Bold);
    title_->setFont(font);
    if (params.textColor.isValid()) {
        QPalette palette = title_->palette();
        palette.setColor(QPalette::WindowText, params.textColor);
        title_->setPalette(palette);
    }
    row_->addWidget(title_, 1);

    auto* close = new TapArea(params.onClose, this);
    auto* closeLayout = new QHBoxLayout(close);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    closeLayout->addWidget(materialIcon(material::kHistoryPanelClose, kIconSize, params.textColor));
    close_ = close;
    row_->addWidget(close_);
}

void ViewerHeading::setTrailing(QWidget* widget)
{
    if (trailing_) {
        row_->removeWidget(trailing_);
        // Hidden at once, because deleteLater keeps the widget alive until control is back in the
        // event loop.
        trailing_->hide();
        trailing_->deleteLater();
    }
    trailing_ = widget;
    // Taking the close area's index pushes that area one place to the right; stretch 0 leaves the
    // spare width to the title.
    if (trailing_)
        row_->insertWidget(row_->indexOf(close_), trailing_, 0, Qt::AlignVCenter);
}

} // namespace mofan
