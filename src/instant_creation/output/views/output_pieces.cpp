/*
 * Builds the widgets that show a generated output: a foldable reasoning panel, picture items, a
 * list mixing text and pictures, and a row of actions. The panel, the item and the list keep their
 * state in members and rebuild their child widgets from it, so a setter stores the new value first
 * and then rebuilds. The list turns a JSON array into entries once, makes text views and picture
 * items from them, and later hands statuses to the items by key. A picture item whose status
 * brings an address starts a detached load, and the result replaces the placeholder unless the
 * item has been rebuilt or destroyed meanwhile.
 */
#include "instant_creation/output/views/output_pieces.h"

#include "instant_creation/output/views/output_text_views.h"

#include "instant_creation/actions/views/output_actions.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/cached_network_image.h"
#include "kit/images/network_image.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/layout/rounded_box.h"
#include "kit/menu/export_menu_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kThinkingPanelPadding = spaceStep::kLg;
constexpr int kThinkingIconSize = 16;
constexpr int kThinkingArrowButton = 24;
constexpr int kThinkingLineWidth = 2;
// Has to stay larger than kThinkingLineWidth: the amber line is painted inside this inset, and a
// smaller one would let the text run over it.
constexpr int kThinkingTextInset = spaceStep::kMd;
constexpr double kThinkingTextSize = typeStep::kBody;
constexpr double kThinkingLineHeight = 1.5;
constexpr double kFoldedChipTextSize = typeStep::kCaption;
constexpr double kFoldedChipRadius = 8;
// Applies to the chip in a panel without padding; a padded panel shows the chip in the full
// surface colour.
constexpr double kFoldedChipOpacity = 0.3;
constexpr int kPiecesGap = spaceStep::kSm;
constexpr double kImageBoxRadius = 8;
constexpr int kImageSpinnerSize = 24;
constexpr int kBrokenImageSize = 48;
constexpr int kImageItemMargin = spaceStep::kLg;
constexpr int kImageCaptionGap = spaceStep::kSm;
constexpr double kImageErrorTextSize = typeStep::kCaption;
// For the fill of the failed box; its second colour uses the same red at 0.5.
constexpr double kFailedTintOpacity = 0.08;
constexpr int kActionsIconSize = 20;
constexpr int kActionsButtonSize = 32;

// A loaded picture across the width at its own proportions, drawn with
// rounded corners and cut to fill its box.
class GeneratedPictureBox : public QWidget {
public:
    // The size policy and hasHeightForWidth() both tell the layout that the height depends on the
    // width, so it asks heightForWidth() instead of relying on the size hint.
    explicit GeneratedPictureBox(QImage image) : image_(std::move(image))
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("generatedPicture"));
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Multiplying before dividing keeps the integer result accurate: an 800x400 picture at
        // width 600 gives 600 * 400 / 800 = 300, while 400 / 800 first would give 0. An image of
        // no width falls back to the placeholder's height, which also avoids a division by zero.
        return image_.width() > 0 ? width * image_.height() / image_.width() : GeneratedImageItem::kBoxHeight;
    }
    QSize sizeHint() const override { return {image_.width(), heightForWidth(image_.width())}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kImageBoxRadius, kImageBoxRadius);
        p.setClipPath(clip);
        // Scales until both sides cover the box, so one side may stick out. An 800x400 picture in
        // a 300x200 box becomes 400x200.
        const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // Centres the scaled picture, so the overhang is shared by both sides: with 400x200 in
        // 300x200, x is (300 - 400) / 2 = -50, and the clip path cuts 50 off left and right.
        const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        p.drawImage(target, image_);
    }

private:
    QImage image_;
};

QColor mutedTextColor(const QWidget* widget)
{
    return themeOf(widget).colors.hint;
}

// The view comes back without a parent; the layout it is added to passes it to the widget that
// owns that layout. Callers that give no style get the default one, as the parts list does.
QWidget* outputTextView(const QString& text, bool markdown, OutputTextStyle style = {})
{
    if (markdown)
        return new MarkdownTextView(text, style);
    return new PlainTextView(text, style);
}

} // namespace

// The header row and the body slot must both exist before rebuildBody() runs, because it adds the
// arrow to the one and the text or chip to the other. The stretch at the end of the header pushes
// the arrow, added after it, to the right edge.
OutputThinkingPanel::OutputThinkingPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("outputThinkingPanel"));
    auto* column = new QVBoxLayout(this);
    const int padding = params_.padded ? kThinkingPanelPadding : 0;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(kPiecesGap);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(spaceStep::kXs);
    const QColor amber = themeOf(this).fixedColors.reasoningAccent;
    header->addWidget(materialIcon(material::kLightbulbOutline, kThinkingIconSize, amber));
    header->addWidget(new GeneralText({.text = kReasoningLabel, .fontSize = typeStep::kBody, .color = amber}));
    header->addStretch(1);
    header_ = header;
    column->addLayout(header);

    bodySlot_ = new QVBoxLayout;
    bodySlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bodySlot_);
    column->addWidget(new HorizontalDivider);
    rebuildBody();
}

// Does not call onToggle, so an owner can answer that callback by calling this without going round
// in a loop. An unchanged value returns early and leaves the present body in place.
void OutputThinkingPanel::setExpanded(bool expanded)
{
    if (expanded == params_.expanded)
        return;
    params_.expanded = expanded;
    rebuildBody();
}

// While the panel is folded the new value changes nothing visible, but it is kept in params_ and
// used when the text is next opened.
void OutputThinkingPanel::setMarkdown(bool markdown)
{
    if (markdown == params_.markdown)
        return;
    params_.markdown = markdown;
    rebuildBody();
}

// Replaces the arrow and the body from params_. It runs once from the constructor and again after
// each change of the expanded or markdown flag, so it has to cope with there being no earlier
// arrow or body.
void OutputThinkingPanel::rebuildBody()
{
    // The arrow says where a press goes: up to fold, down to open.
    // Later: a press on the arrow is what folds or opens the panel.
    if (toggle_) {
        // Deletion waits for the event loop, so the old arrow is hidden now; otherwise it could
        // show beside the new one until then.
        toggle_->hide();
        toggle_->deleteLater();
    }
    toggle_ = new TooltipIconButton(
        {.width = kThinkingArrowButton,
         .icon = new SvgIcon(params_.expanded ? QStringLiteral("assets/icons/16x/arrow_up.svg")
                                              : QStringLiteral("assets/icons/16x/arrow_down.svg"),
                             QSize(kThinkingIconSize, kThinkingIconSize)),
         .onPressed = [this] {
             // A press does not change the panel by itself: it asks the owner, and the panel folds
             // or opens when setExpanded() is called.
             if (params_.onToggle)
                 params_.onToggle();
         }});
    toggle_->setObjectName(QStringLiteral("thinkingToggle"));
    header_->addWidget(toggle_);

    // Unlike the arrow, the body is not what was pressed, so it can go at once. Deleting it also
    // takes it out of bodySlot_, which leaves the slot free for the new one.
    delete body_;
    if (params_.expanded) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("thinkingText"));
        auto* inset = new QVBoxLayout(box);
        inset->setContentsMargins(kThinkingTextInset, 0, 0, 0);
        inset->addWidget(outputTextView(params_.thinkingText, params_.markdown,
                                        {kThinkingTextSize, mutedTextColor(this), kThinkingLineHeight}));
        body_ = box;
    } else {
        // Copied into a local so that the colour function holds the value itself and not a pointer
        // to the panel.
        const bool padded = params_.padded;
        auto* chip = new RoundedBox([padded](const QWidget* w) {
            const QColor card = themeOf(w).colorScheme().surface;
            return padded ? card : withOpacity(card, kFoldedChipOpacity);
        });
        chip->setObjectName(QStringLiteral("thinkingFoldedChip"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
        row->setSpacing(spaceStep::kXs);
        const QColor muted = mutedTextColor(this);
        row->addWidget(materialIcon(material::kInfo, kThinkingIconSize, muted));
        row->addWidget(new GeneralText({.text = kReasoningFoldedText, .fontSize = kFoldedChipTextSize, .color = muted}));
        // The holder with its trailing stretch keeps the chip as wide as its content; placed
        // straight in the slot it would be stretched across the panel.
        auto* holder = new QWidget;
        auto* left = new QHBoxLayout(holder);
        left->setContentsMargins(0, 0, 0, 0);
        left->addWidget(chip);
        left->addStretch(1);
        body_ = holder;
    }
    bodySlot_->addWidget(body_);
    // The amber line is painted by the panel, not by the body, so the panel itself needs a repaint
    // when the body changes.
    update();
}

void OutputThinkingPanel::paintEvent(QPaintEvent*)
{
    if (!params_.expanded || !body_)
        return;
    // The amber line down the left of the open text.
    QPainter p(this);
    // The body is a child of the panel, so its geometry is already in the coordinates being
    // painted in. The box's left margin of kThinkingTextInset keeps the text clear of the line.
    const QRect text = body_->geometry();
    p.fillRect(QRect(text.left(), text.top(), kThinkingLineWidth, text.height()),
               withOpacity(themeOf(this).fixedColors.reasoningAccent, 0.5));
}

// The object name is made from the imageKey_ member because the parameter has been moved from by
// then. The outer layout has to be set before rebuild(), which adds the content to it.
GeneratedImageItem::GeneratedImageItem(QString imageKey, QString prompt, Nullable<ImageInfo> status,
                                       std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent)
    : QWidget(parent), imageKey_(std::move(imageKey)), prompt_(std::move(prompt)), status_(std::move(status)),
      cacheManager_(std::move(cacheManager))
{
    setObjectName(QStringLiteral("generatedImage_") + imageKey_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void GeneratedImageItem::setStatus(Nullable<ImageInfo> status)
{
    // Without this check, a repeat of the same status would throw away a picture already loaded
    // and fetch it again.
    if (status == status_)
        return;
    status_ = std::move(status);
    rebuild();
}

// Chooses what the item shows from its status and builds it afresh: generating, loading or failed.
// The loading state moves on to the picture or the broken icon in loadPicture().
void GeneratedImageItem::rebuild()
{
    // Outdates a load started for the previous content. When it returns, its ticket is no longer
    // the latest and it leaves the new content alone.
    pictureLoads_.supersede();
    delete content_;
    // With no status yet, the item is treated as pending and shows the prompt it was constructed
    // with.
    const ImageInfo status = status_ ? *status_ : ImageInfo{imageKey_, prompt_, {}, {}, ImageStatus::pending};
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kImageCaptionGap);
    const auto greyFill = [](const QWidget* w) { return themeOf(w).fixedColors.imageLoading; };

    // A success without an address must be caught here, since the next branch dereferences
    // status.url.
    if (imageStillToCome(status.status) || (status.status == ImageStatus::success && !status.url)) {
        // A success without an address has nothing to load yet: it stays in
        // the generating box.
        face_ = Face::generating;
        auto* box = new RoundedBox(greyFill);
        box->setFixedHeight(kBoxHeight);
        auto* inner = new QVBoxLayout(box);
        inner->setSpacing(kImageCaptionGap);
        inner->addStretch(1);
        inner->addWidget(new LoadingSpinner(kImageSpinnerSize, themeOf(this).colors.primary, 2.5), 0, Qt::AlignHCenter);
        inner->addWidget(new GeneralText({.text = kImageGeneratingText, .fontWeight = 700, .textAlign = Qt::AlignHCenter}));
        inner->addWidget(new ImagePromptCaption(status.prompt, Qt::AlignHCenter));
        inner->addStretch(1);
        column->addWidget(box);
    } else if (status.status == ImageStatus::success) {
        face_ = Face::loading;
        auto* box = new RoundedBox(greyFill);
        // loadPicture() finds the placeholder by this name, so the two strings must stay the same.
        box->setObjectName(QStringLiteral("pictureLoading"));
        box->setFixedHeight(kBoxHeight);
        auto* inner = new QVBoxLayout(box);
        inner->addWidget(new LoadingSpinner(kImageSpinnerSize, themeOf(this).colors.primary, 2.5), 0, Qt::AlignCenter);
        column->addWidget(box);
        // The caption sits beside the placeholder in the column, not inside it, so it stays when
        // the picture takes the placeholder's place.
        column->addWidget(new ImagePromptCaption(status.prompt, Qt::AlignLeft));
        runDetached(loadPicture(*status.url));
    } else {
        // Reached by a status that is neither still to come nor a success. The error line appears
        // when the status carries a message; the prompt is shown either way.
        face_ = Face::failed;
        const auto red = [](const QWidget* w) { return themeOf(w).fixedColors.imageFailed; };
        auto* box = new RoundedBox([red](const QWidget* w) { return withOpacity(red(w), kFailedTintOpacity); },
                                         [red](const QWidget* w) { return withOpacity(red(w), 0.5); });
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
        inner->setSpacing(kImageCaptionGap);
        auto* header = new QHBoxLayout;
        header->setSpacing(spaceStep::kXs);
        const QColor failedColor = red(this);
        header->addWidget(materialIcon(material::kError, kThinkingIconSize, failedColor));
        header->addWidget(new GeneralText({.text = kImageFailedText, .color = failedColor}));
        header->addStretch(1);
        inner->addLayout(header);
        if (status.errorMessage)
            inner->addWidget(new GeneralText(
                {.text = kImageErrorPrefix + *status.errorMessage, .fontSize = kImageErrorTextSize, .color = failedColor}));
        inner->addWidget(new ImagePromptCaption(status.prompt, Qt::AlignLeft));
        column->addWidget(box);
    }
    content_ = content;
    layout()->addWidget(content);
}

// Takes the address by value: the coroutine goes on after rebuild() has returned, when the status
// it was read from no longer exists.
QCoro::Task<> GeneratedImageItem::loadPicture(QString url)
{
    QPointer<GeneratedImageItem> self(this);
    // Taken before the first await, so that a rebuild during the download makes this ticket
    // outdated.
    const RequestOrder::Ticket load = pictureLoads_.take();
    std::shared_ptr<AppCacheManager> manager = cacheManager_;
    QImage image; // an await inside ?: is miscompiled by GCC
    if (manager)
        image = co_await loadImageThroughCache(std::move(manager), std::move(url));
    else
        image = co_await loadNetworkImage(std::move(url));
    // The item may have been destroyed during the await, so self is tested before any member is
    // touched. The ticket then tells whether content_ is still the content this load was started
    // for.
    if (!self || !self->pictureLoads_.isLatest(load))
        co_return;
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    QWidget* placeholder = content_->findChild<QWidget*>(QStringLiteral("pictureLoading"));
    QWidget* shown = nullptr;
    // A null image is how a failed load shows up here; the broken icon keeps the placeholder's
    // height, so the layout below does not move.
    if (image.isNull()) {
        face_ = Face::broken;
        auto* box = new RoundedBox([](const QWidget* w) { return themeOf(w).fixedColors.imageLoading; });
        box->setObjectName(QStringLiteral("pictureBroken"));
        box->setFixedHeight(kBoxHeight);
        auto* inner = new QVBoxLayout(box);
        inner->addWidget(new SvgIcon(QStringLiteral("assets/icons/24x/broken_image.svg"),
                                     QSize(kBrokenImageSize, kBrokenImageSize), themeOf(this).colors.hint),
                         0, Qt::AlignCenter);
        shown = box;
    } else {
        face_ = Face::picture;
        shown = new GeneratedPictureBox(std::move(image));
    }
    column->replaceWidget(placeholder, shown);
    // Replacing the widget takes it out of the layout but leaves it a child of content_, so it has
    // to be deleted separately.
    delete placeholder;
}

// For example, ["Intro", {"type": "image_prompt", "key": "a", "prompt": "a cat"}] gives a text
// entry "Intro" and an image entry whose text is the key "a" and whose prompt is "a cat". Anything
// but an array leaves the list empty.
OutputPartsList::OutputPartsList(const Json& parts, bool markdown, ImageInfoMap statuses,
                                 std::shared_ptr<AppCacheManager> cacheManager, QWidget* parent)
    : QWidget(parent), markdown_(markdown), statuses_(std::move(statuses)), cacheManager_(std::move(cacheManager))
{
    setObjectName(QStringLiteral("outputPartsList"));
    if (parts.is_array()) {
        for (const Json& part : parts) {
            Entry entry;
            if (part.is_string()) {
                entry.kind = Entry::Kind::text;
                entry.text = QString::fromStdString(part.get_ref<const std::string&>());
            } else if (part.is_object() && readText(part, "type") == u"image_prompt") {
                entry.kind = Entry::Kind::image;
                entry.text = readText(part, "key");
                entry.prompt = readText(part, "prompt");
            }
            entries_.push_back(std::move(entry));
        }
    }
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

void OutputPartsList::rebuild()
{
    // A layout item does not own its widget, so both are deleted; the loop ends when takeAt()
    // returns null.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Entry& entry : entries_) {
        if (entry.kind == Entry::Kind::text) {
            column_->addWidget(outputTextView(entry.text, markdown_));
        } else if (entry.kind == Entry::Kind::image) {
            // The column has no spacing of its own, so the holder provides the gap above and below
            // a picture. Two pictures in a row therefore stand two margins apart.
            auto* holder = new QWidget;
            auto* margin = new QVBoxLayout(holder);
            margin->setContentsMargins(0, kImageItemMargin, 0, kImageItemMargin);
            const ImageInfo* status = statuses_.find(entry.text);
            margin->addWidget(new GeneratedImageItem(entry.text, entry.prompt,
                                                     status ? Nullable<ImageInfo>(*status) : Nullable<ImageInfo>(),
                                                     cacheManager_));
            column_->addWidget(holder);
        }
    }
}

// Rebuilds the whole list, pictures included: the new items take their status from statuses_, and
// successful ones load their picture again.
void OutputPartsList::setMarkdown(bool markdown)
{
    if (markdown == markdown_)
        return;
    markdown_ = markdown;
    rebuild();
}

void OutputPartsList::setStatuses(ImageInfoMap statuses)
{
    statuses_ = std::move(statuses);
    // Updates the existing items instead of rebuilding, so those whose status is unchanged keep
    // their loaded picture. A key missing from the new map sets its item back to having no status.
    for (GeneratedImageItem* item : imageItems()) {
        const ImageInfo* status = statuses_.find(item->imageKey());
        item->setStatus(status ? Nullable<ImageInfo>(*status) : Nullable<ImageInfo>());
    }
}

void OutputPartsList::setCacheManager(std::shared_ptr<AppCacheManager> cacheManager)
{
    // Used for items made by a later rebuild; items already in the list keep the manager they were
    // given.
    cacheManager_ = std::move(cacheManager);
}

std::vector<GeneratedImageItem*> OutputPartsList::imageItems() const
{
    // The search has to go down through the holders, since the items are not direct children of
    // the list.
    const QList<GeneratedImageItem*> items = findChildren<GeneratedImageItem*>();
    return {items.begin(), items.end()};
}

OutputActionsRow::OutputActionsRow(std::shared_ptr<OutputActionHost> host, QWidget* parent)
    : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("outputActionsRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kPiecesGap);
    // The button callbacks hold the host weakly, so they do not prolong its life, and a press
    // after it has gone does nothing. Locking gives a shared pointer to pass on to the action.
    std::weak_ptr<OutputActionHost> weak = host_;
    newArticle_ = new TooltipIconButton({.width = kActionsButtonSize,
                                         .icon = new SvgIcon(QStringLiteral("assets/icons/24x/sidebar-article04.svg"),
                                                             QSize(kActionsIconSize, kActionsIconSize)),
                                         .onPressed =
                                             [weak] {
                                                 if (const auto host = weak.lock())
                                                     createArticleFromEditedResult(host);
                                             },
                                         .tooltip = QStringLiteral("创建新爆文")});
    row->addWidget(newArticle_);
    // The export runs detached, so the menu callback returns without waiting for it to finish. The
    // chosen value is passed on unchanged.
    export_ = new ExportMenuButton(kActionsIconSize, [weak](int value) {
        if (const auto host = weak.lock())
            runDetached(exportEditedResult(host, value));
    });
    row->addWidget(export_);
    row->addStretch(1);
}

} // namespace mofan
