/*
 * Builds three widgets for the result side of a creation: an error card with a way back, a strip
 * of quoted images, and a drawer that lists sources over the page. The first two are laid out once
 * in their constructors and report presses through the callbacks handed to them. The drawer is
 * reused instead: open() makes a new list panel and close() drops it, while place() fits both to
 * the parent page and has to be called again when the page's size changes.
 */
#include "instant_creation/result/views/creation_result_parts.h"

#include "instant_creation/result/models/creation_resource.h"
#include "instant_creation/result/views/all_resources_panel.h"

#include "kit/buttons/general_button.h"
#include "kit/forms/publish_image_picker.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/rounded_box.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kErrorCardElevation = 2;
constexpr int kErrorCardPadding = spaceStep::kLg;

} // namespace

// ---- the error view ----

CreationErrorView::CreationErrorView(std::function<void()> onBack, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("creationErrorView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kErrorCardPadding, kErrorCardPadding, kErrorCardPadding, kErrorCardPadding);
    column->setSpacing(spaceStep::kLg);
    auto* row = new QHBoxLayout();
    row->setSpacing(spaceStep::kXs);
    // One stretch here and one after the text share the free width, so mark and text stay centred
    // together whatever length setErrorText() gives.
    row->addStretch(1);
    // The theme's danger red, as the error's mark and text.
    const QColor red = themeOf(this).status.danger;
    row->addWidget(materialIcon(material::kError, kIconSize, red), 0, Qt::AlignVCenter);
    text_ = new GeneralText({.fontSize = kTextSize,
                             .fontWeight = QFont::Bold,
                             .color = red,
                             .textAlign = Qt::AlignCenter});
    text_->setObjectName(QStringLiteral("creationErrorText"));
    row->addWidget(text_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
    back_ = new GeneralButton({.size = ButtonSize::medium,
                               .type = ButtonType::danger,
                               .onPressed = std::move(onBack),
                               .text = kBackToCreationText,
                               .width = kButtonWidth,
                               .height = kButtonHeight});
    back_->setObjectName(QStringLiteral("backToCreation"));
    column->addWidget(back_, 0, Qt::AlignHCenter);
}

void CreationErrorView::setErrorText(const QString& text)
{
    text_->setText(text);
}

QString CreationErrorView::errorText() const
{
    return text_->text();
}

void CreationErrorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painting is clipped to the widget, so the card is drawn 2 pixels in from each edge: a 200 ×
    // 100 widget gets a 196 × 96 card.
    paintRaisedCard(painter, QRectF(rect()).adjusted(2, 2, -2, -2), kRadius, kErrorCardElevation, themeOf(this));
}

// ---- the quoted images ----

CreationAttachmentsSection::CreationAttachmentsSection(const QList<TDWIMAiRagCreationAttachment>& attachments,
                                                       PublishImageSources sources,
                                                       std::function<void(QString attachmentId)> onDelete,
                                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("creationAttachments"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kSm);

    auto* header = new QHBoxLayout();
    header->setSpacing(spaceStep::kSm);
    header->addWidget(new SvgIcon(QStringLiteral("assets/icons/16x/relation.svg"), QSize(kIconSize, kIconSize)));
    auto* title = new GeneralText({.text = kQuotedImagesTitle, .fontSize = kTitleSize, .maxLines = 1});
    title->setObjectName(QStringLiteral("quotedImagesTitle"));
    header->addWidget(title, 0, Qt::AlignVCenter);
    help_ = new SvgIcon(QStringLiteral("assets/icons/24x/question-circle.svg"), QSize(20, 20));
    help_->setObjectName(QStringLiteral("quotedImagesHelp"));
    help_->setToolTip(kQuotedImagesTip);
    header->addWidget(help_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);

    auto* box = new RoundedBox([](const QWidget* w) { return themeOf(w).colorScheme().surfaceVariant; }, {},
                               kBoxRadius);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
    PublishImagePicker::Params strip;
    strip.mode = CoverType::Custom;
    // Each entry carries the attachment's id beside its URL, because the id is what onRemoved
    // hands back to onDelete.
    for (const TDWIMAiRagCreationAttachment& attachment : attachments)
        strip.images.append({attachment.id, attachment.resourceURL});
    // No empty slot: images are quoted from the media cards only.
    strip.maximum = int(strip.images.size());
    strip.slotSize = QSize(kThumbnailSize, kThumbnailSize);
    strip.hideReplace = true;
    // Quoted images come from web pages and Pixabay, not from the storage.
    strip.signUrl = false;
    // The position is ignored, since the owner is told the attachment by its id. The test is
    // needed because calling an empty std::function throws.
    strip.onRemoved = [onDelete = std::move(onDelete)](int, ImageEntry entry) {
        if (onDelete)
            onDelete(entry.id);
    };
    strip_ = new PublishImagePicker(std::move(strip), std::move(sources));
    strip_->setObjectName(QStringLiteral("quotedImagesStrip"));
    boxLayout->addWidget(strip_);
    column->addWidget(box);
}

// ---- the sources drawer ----

SourcesDrawer::SourcesDrawer(QWidget* page) : QWidget(page)
{
    setObjectName(QStringLiteral("sourcesDrawer"));
    hide();
}

void SourcesDrawer::open(const QList<SearchContext>& sources)
{
    // Still set when the drawer is opened again without a close() in between; the old list is then
    // replaced.
    if (panel_)
        panel_->deleteLater();
    QPointer<SourcesDrawer> self(this);
    // The panel closes the drawer from inside a row's tap: deleteLater.
    panel_ = new AllResourcesPanel(creationResourcesOf(sources),
                                   [self] {
                                       if (self)
                                           self->close();
                                   },
                                   this);
    // The panel needs its own show() when the drawer is already on screen: a child added to a
    // visible parent does not appear at once by itself. place() comes before the drawer's show(),
    // so the drawer appears at the page's size.
    panel_->show();
    place();
    show();
    raise();
}

void SourcesDrawer::close()
{
    hide();
    if (panel_) {
        panel_->hide();
        panel_->deleteLater();
        // Cleared at once, although the object lives until the event loop deletes it, so a second
        // close() finds no panel and the next open() starts afresh.
        panel_ = nullptr;
    }
}

void SourcesDrawer::place()
{
    if (!parentWidget())
        return;
    // The drawer is resized first because the panel's width and position are computed from it. In
    // a drawer 1000 wide, a panel 300 wide starts at x = 700, or at 0 in a right-to-left layout; a
    // drawer narrower than kWidth is filled by the panel.
    setGeometry(parentWidget()->rect());
    if (!panel_)
        return;
    const int width = std::min(AllResourcesPanel::kWidth, this->width());
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : this->width() - width;
    panel_->setGeometry(x, 0, width, height());
}

void SourcesDrawer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeOf(this).fixedColors.dialogBarrier);
}

void SourcesDrawer::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from travelling on to the page under the scrim. Presses the panel
    // accepts itself do not arrive here.
    event->accept();
    close();
}

} // namespace mofan
