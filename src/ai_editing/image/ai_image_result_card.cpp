/*
 * Shows the result of a generation: the picture with its size, engine and prompt, above the
 * buttons that act on it. The constructor builds a spinner, header, body and action row, then
 * starts a detached coroutine that fetches the cache, then the file, and decodes it. Its reports
 * reach loaded(), which folds them into the card's fields and has showBody() rebuild the body from
 * those fields. cacheReady_ decides whether the spinner or the rest of the card is visible, while
 * loading_ and error_ choose the body. A palette change rebuilds the body and the buttons from the
 * same state.
 */
#include "ai_editing/image/ai_image_result_card.h"

#include "ai_editing/image/ai_image_generation_service.h"
#include "ai_editing/image/ai_image_node.h"
#include "core/cloud/app_cache_manager.h"
#include "core/state/run_detached.h"
#include "editor/image/image_insertion.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

namespace mofan {

namespace {

constexpr int kAiImageResultPadding = spaceStep::kLg;
constexpr int kAiImageResultGap = spaceStep::kMd;
constexpr int kAiImageResultSpinner = 24;
constexpr int kAiImageResultSmallSpinner = 18;
constexpr double kAiImageResultStroke = 2;
constexpr int kAiImageResultErrorIcon = 32;
constexpr double kAiImageResultPictureRadius = 8;
constexpr int kAiImageResultBrokenIcon = 48;
constexpr int kAiImageResultBadgeGap = spaceStep::kSm;
constexpr int kAiImageResultButtonGap = spaceStep::kSm;
constexpr int kAiImageResultButtonIcon = 16;

void printAiImageCardLine(const QString& line)
{
    qDebug().noquote() << line;
}

// The card's picture: as wide as the picture (at most as wide as it is
// given), at the picture's own aspect ratio, cut to a rounded frame; a
// picture that cannot be drawn shows the broken-image mark.
class AiImageResultPicture : public QWidget {
public:
    AiImageResultPicture(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image))
    {
        setObjectName(QStringLiteral("aiImageResultPicture"));
        // The width is flexible, but the height is not: the layout gets it from heightForWidth().
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Tests the member, not the parameter, because `image` has been moved from by now.
        if (image_.isNull()) {
            broken_ = new SvgIcon(QStringLiteral("assets/icons/24x/broken_image.svg"),
                                  QSize(kAiImageResultBrokenIcon, kAiImageResultBrokenIcon),
                                  AiBlockPalette::of(this).hint, this);
        }
    }

    bool hasHeightForWidth() const override { return true; }
    // The width counts only up to the picture's own, so a picture is never enlarged. A 1024 × 768
    // picture given 512 gets 512 * 768 / 1024 = 384; given 2000 it counts as 1024 and gets 768.
    // The double keeps the product out of int arithmetic and leaves a fraction to round.
    int heightForWidth(int width) const override
    {
        if (image_.isNull() || image_.width() <= 0)
            return kAiImageResultBrokenIcon;
        const int shown = std::min(width, image_.width());
        return static_cast<int>(std::lround(double(shown) * image_.height() / image_.width()));
    }
    QSize sizeHint() const override
    {
        if (image_.isNull())
            return {kAiImageResultBrokenIcon, kAiImageResultBrokenIcon};
        return {image_.width(), image_.height()};
    }
    // sizeHint() asks for the full pixel size; this tiny minimum lets a narrow card squeeze the
    // picture's width below it.
    QSize minimumSizeHint() const override { return {1, 1}; }

protected:
    // This widget has no layout, so the broken-image mark is centred by hand at each resize.
    void resizeEvent(QResizeEvent*) override
    {
        if (broken_)
            broken_->move((width() - broken_->width()) / 2, (height() - broken_->height()) / 2);
    }
    void paintEvent(QPaintEvent*) override
    {
        // The mark is a child widget that paints itself, so nothing is left to draw here.
        // Returning early also keeps an empty image out of the scaling below.
        if (image_.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame = framedRect();
        QPainterPath clip;
        clip.addRoundedRect(frame, kAiImageResultPictureRadius, kAiImageResultPictureRadius);
        painter.setClipPath(clip);
        // Covers the frame: the picture scaled to fill it, cut at the centre.
        const QSizeF cover = QSizeF(image_.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        // The rounded height can differ slightly from the exact ratio, and the overhang is split
        // evenly. A 1000 × 333 picture shown 400 wide has a 400 × 133 frame, but covers 400 ×
        // 133.2, so 0.1 is cut at the top and at the bottom.
        const QRectF target(frame.center().x() - cover.width() / 2, frame.center().y() - cover.height() / 2,
                            cover.width(), cover.height());
        painter.drawImage(target, image_);
    }

private:
    // The part of the widget the picture occupies, centred when the widget is wider than the
    // picture. A 512 wide picture in a 700 wide widget starts at (700 - 512) / 2 = 94.
    QRectF framedRect() const
    {
        const double shown = std::min<double>(width(), image_.width());
        return QRectF((width() - shown) / 2, 0, shown, height());
    }

    QImage image_;
    SvgIcon* broken_ = nullptr;
};

// The picture through the app's cache; `report` is told once the cache is
// there and once more when the load ends. The card may have gone meanwhile.
QCoro::Task<> loadAiImageForCard(QString address, std::function<void(const AiImageResultCard::Load&)> report)
{
    // One Load is filled step by step and sent with each report, so a later report still carries
    // what an earlier one said. The parameters are taken by value, which keeps them alive in the
    // coroutine across its suspensions.
    AiImageResultCard::Load load;
    std::shared_ptr<AppCacheManager> cache;
    std::optional<QString> cacheFailure;
    try {
        cache = co_await getAppCacheManager();
    } catch (const std::exception& e) {
        cacheFailure = QString::fromUtf8(e.what());
    }
    if (cacheFailure) {
        // The exception's own text goes to the log only; the report carries the fixed kCacheFailed
        // text.
        printAiImageCardLine(AiImageResultCard::kCacheFailed + QStringLiteral(": ") + *cacheFailure);
        load.ended = true;
        load.error = AiImageResultCard::kCacheFailed;
        report(load);
        co_return;
    }
    // From here on each report has cacheReady set, which lets the card show its header, body and
    // buttons even when the load then fails.
    load.cacheReady = true;
    if (!cache) {
        load.ended = true;
        load.error = AiImageResultCard::kNoCache;
        report(load);
        co_return;
    }
    if (address.isEmpty()) {
        load.ended = true;
        load.error = AiImageResultCard::kEmptyUrl;
        report(load);
        co_return;
    }
    // The intermediate report: the cache is there but `ended` is still false, so the card leaves
    // the bare spinner and shows the waiting body while the file is fetched.
    report(load);
    std::optional<QString> failure;
    QString file;
    try {
        file = co_await cache->getSingleFile(address);
    } catch (const std::exception& e) {
        failure = AiImageResultCard::kLoadFailed + QString::fromUtf8(e.what());
    }
    // Without a file there is nothing to decode, and the fetch error already stored must not be
    // overwritten.
    if (!failure) {
        try {
            QImageReader reader(file);
            load.image = reader.read();
            // QImageReader signals a failed read with a null image rather than an exception, so
            // the cause has to be taken from errorString().
            if (load.image.isNull())
                failure = AiImageResultCard::kLoadFailed + reader.errorString();
        } catch (const std::exception& e) {
            failure = AiImageResultCard::kUrlFailed + QString::fromUtf8(e.what());
        }
    }
    load.ended = true;
    // Here the log and the card get the same text. The image is reset so that a final report holds
    // either an error or a picture, not both.
    if (failure) {
        printAiImageCardLine(*failure);
        load.error = *failure;
        load.image = QImage();
    }
    report(load);
}

} // namespace

// The address, engine and prompt are copied out of the node here. showBody() works from these
// copies and does not read the node again.
AiImageResultCard::AiImageResultCard(const Node& node, std::shared_ptr<EditorState> editor,
                                     std::shared_ptr<AiImageGenerationService> service, QWidget* parent)
    : AiImageBlockPart(node, std::move(editor), std::move(service), kMinHeight, parent)
{
    setObjectName(QStringLiteral("aiImageResultCard"));
    const Json& attributes = node.attributes();
    address_ = readText(attributes, aiImageNode::kResultImageUrl);
    engineType_ = readText(attributes, aiImageNode::kEngineType);
    prompt_ = readText(attributes, aiImageNode::kPrompt);
    // A stored name that is no engine gets stepfun's label, the same fallback as in
    // readImageRequestFromNode().
    const std::optional<AIImageEngineType> engine = enumMatch<AIImageEngineType>(engineType_);
    engineLabel_ = engineInfo(engine.value_or(AIImageEngineType::stepfun)).label;

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(kAiImageResultPadding, kAiImageResultPadding, kAiImageResultPadding,
                                kAiImageResultPadding);
    column_->setSpacing(kAiImageResultGap);
    // Stands in for the whole card until the cache is ready. It shares the column with the header,
    // body and actions, and showBody() makes either it or those three visible.
    preparing_ = new QWidget(this);
    auto* centre = new QHBoxLayout(preparing_);
    const QColor spinner = aiImageTitleGradient(themeOf(this)).start;
    centre->addWidget(new LoadingSpinner(kAiImageResultSpinner, spinner, kAiImageResultStroke, preparing_), 0,
                      Qt::AlignCenter);
    column_->addWidget(preparing_, 1);

    // The load started below can outlast the card. The QPointer turns null when the card is
    // destroyed, and the callbacks then do nothing.
    QPointer<AiImageResultCard> self(this);
    header_ = new AiImageHeader(
        kTitle,
        [self] {
            if (self)
                self->closeBlock();
        },
        this);
    column_->addWidget(header_);
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(kAiImageResultGap);
    column_->addWidget(body_);
    actions_ = buildActions();
    column_->addWidget(actions_);
    // Puts the card into its first state before the load begins.
    showBody();

    std::function<void(const Load&)> report = [self](const Load& load) {
        if (self)
            self->loaded(load);
    };
    // Must stay last: a QCoro task runs at once up to its first suspension, so a report may arrive
    // before this constructor returns, and loaded() needs every widget in place.
    runDetached(loadAiImageForCard(address_, std::move(report)));
}

AiImageResultCard::~AiImageResultCard() = default;

void AiImageResultCard::loaded(const Load& load)
{
    // Once true it stays true, so a report without the flag cannot send the card back to the bare
    // spinner.
    cacheReady_ = cacheReady_ || load.cacheReady;
    // A report that has not ended says nothing about the picture yet, so loading_, error_ and
    // image_ are left alone.
    if (load.ended) {
        loading_ = false;
        error_ = load.error;
        image_ = load.image;
        if (!image_.isNull())
            imageSize_ = QSizeF(image_.width(), image_.height());
    }
    showBody();
}

// Rebuilds the body from the card's fields. It can be called repeatedly, and runs after each
// report and on a palette change, so whatever the body shows has to be derivable from those
// fields.
void AiImageResultCard::showBody()
{
    preparing_->setVisible(!cacheReady_);
    header_->setVisible(cacheReady_);
    body_->setVisible(cacheReady_);
    actions_->setVisible(cacheReady_);
    // The old content leaves the layout now, but is destroyed only when control is back in the
    // event loop.
    if (bodyContent_) {
        body_->layout()->removeWidget(bodyContent_);
        bodyContent_->deleteLater();
    }
    // picture_ belongs to the content just discarded, so it must not be kept. The texts are
    // cleared because the builder chosen below fills in only its own: after a failure, for
    // instance, sizeText_ stays empty.
    picture_ = nullptr;
    sizeText_.clear();
    shownPrompt_.clear();
    waitingText_.clear();
    // The order matters: error_ and image_ mean something only once loading has ended, and an
    // empty error_ is what marks success.
    if (loading_)
        bodyContent_ = buildWaiting(body_);
    else if (!error_.isEmpty())
        bodyContent_ = buildFailure(body_);
    else
        bodyContent_ = buildPicture(body_);
    body_->layout()->addWidget(bodyContent_);
    // paintEvent() depends on cacheReady_ and the new body may have another height, so both a
    // repaint and a new layout are requested.
    update();
    updateGeometry();
}

QWidget* AiImageResultCard::buildWaiting(QWidget* parent)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("aiImageResultWaiting"));
    // The failure body has the same fixed height, so the card does not jump when waiting turns
    // into an error.
    area->setFixedHeight(kBodyHeight);
    auto* column = new QVBoxLayout(area);
    column->setSpacing(kAiImageResultGap);
    column->addStretch(1);
    const QColor spinner = aiImageTitleGradient(themeOf(this)).start;
    column->addWidget(new LoadingSpinner(kAiImageResultSmallSpinner, spinner, kAiImageResultStroke, area), 0,
                      Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = kLoadingText,
                                       .fontSize = typeStep::kBodySmall,
                                       .color = palette.secondaryText,
                                       .textAlign = Qt::AlignHCenter},
                                      area));
    column->addStretch(1);
    // Kept for bodyText(), which reports what the body says without searching its widgets.
    waitingText_ = kLoadingText;
    return area;
}

// Shows error_ as it was reported, under an error icon.
QWidget* AiImageResultCard::buildFailure(QWidget* parent)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("aiImageResultFailure"));
    area->setFixedHeight(kBodyHeight);
    auto* column = new QVBoxLayout(area);
    column->setSpacing(kAiImageResultGap);
    column->addStretch(1);
    column->addWidget(materialIcon(material::kError, kAiImageResultErrorIcon, palette.error, area), 0,
                      Qt::AlignHCenter);
    auto* message = new GeneralText(
        {.text = error_, .fontSize = typeStep::kBodySmall, .color = palette.error, .textAlign = Qt::AlignHCenter}, area);
    message->setObjectName(QStringLiteral("aiImageResultError"));
    column->addWidget(message);
    column->addStretch(1);
    // The failure message shares waitingText_ with the loading text, as only one of them is on
    // display at a time.
    waitingText_ = error_;
    return area;
}

// Builds the body of a finished load: the picture, a centred row with two chips, and the prompt if
// there is one.
QWidget* AiImageResultCard::buildPicture(QWidget* parent)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiImageResultGap);
    picture_ = new AiImageResultPicture(image_, area);
    column->addWidget(picture_);

    auto* badges = new QHBoxLayout;
    badges->setSpacing(kAiImageResultBadgeGap);
    badges->addStretch(1);
    const QSizeF size = imageSize_.value_or(QSizeF());
    // These are the pixels of the decoded picture, not the size that was requested. A file of 1024
    // × 1536 reads "尺寸 1024 × 1536". QSizeF holds doubles, hence the rounding to whole numbers.
    sizeText_ = QStringLiteral("尺寸 %1 × %2").arg(std::lround(size.width())).arg(std::lround(size.height()));
    for (const QString& text : {sizeText_, engineLabel_}) {
        auto* chip = new TintedChip({.padding = QMargins(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs),
                                     .radius = spaceStep::kSmMd},
                                    text, area);
        // Starts from the chip's own font and changes only the pixel size, so family and weight
        // stay as the chip set them.
        QFont font = chip->textLabel()->font();
        font.setPixelSize(typeStep::kCaptionSmall);
        chip->textLabel()->setFont(font);
        badges->addWidget(chip);
    }
    badges->addStretch(1);
    column->addLayout(badges);

    // With an empty prompt the label goes too, and shownPrompt_ stays empty as showBody() left it.
    if (!prompt_.isEmpty()) {
        auto* label = new GeneralText({.text = kPromptLabel,
                                       .fontSize = typeStep::kCaption,
                                       .fontWeight = QFont::DemiBold,
                                       .color = palette.secondaryText},
                                      area);
        column->addWidget(label);
        auto* prompt = new SelectableText({.text = prompt_, .fontSize = typeStep::kBodySmall}, area);
        prompt->setObjectName(QStringLiteral("aiImageResultPrompt"));
        // Limits the height of the field and not the text: SelectableText is given the whole
        // prompt. With a line spacing of 20 the limit would be 20 * kPromptMaxLines pixels.
        prompt->setMaximumHeight(prompt->fontMetrics().lineSpacing() * kPromptMaxLines);
        column->addWidget(prompt);
        shownPrompt_ = prompt_;
    }
    return area;
}

// Builds a complete new row but does not place it; the constructor and changeEvent() put it into
// column_.
QWidget* AiImageResultCard::buildActions()
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kAiImageResultButtonGap);
    // On a rebuild the list still points to the buttons of the old row, which changeEvent() is
    // about to delete.
    buttons_.clear();
    buttons->addStretch(1);
    QPointer<AiImageResultCard> self(this);
    auto* download =
        new GeneralButton({.size = ButtonSize::small,
                           .type = ButtonType::none,
                           .onPressed =
                               [self] {
                                   if (self)
                                       self->runAction(QStringLiteral("download"));
                               },
                           .text = kDownloadText,
                           .icon = new SvgIcon(QStringLiteral("assets/icons/24x/ai_download.svg"),
                                               QSize(kAiImageResultButtonIcon, kAiImageResultButtonIcon),
                                               palette.bodyText),
                           .backgroundColor = palette.buttonFill,
                           .textColor = palette.bodyText},
                          row);
    // buttonLabels() and button() identify a button by its object name, so the name has to be the
    // label.
    download->setObjectName(kDownloadText);
    download->setToolTip(kDownloadText);
    buttons->addWidget(download);
    buttons_.push_back(download);
    const struct {
        QString label;
        int icon;
        const char* action;
    } gradientButtons[] = {{kRegenerateText, material::kRefresh, "regenerate"}, {kInsertText, material::kAdd, "insert"}};
    for (const auto& entry : gradientButtons) {
        // The handler captures this string by value, because `entry` and its array end with this
        // function, long before a click.
        const QString action = QString::fromLatin1(entry.action);
        auto* button = new AiImageGradientButton(
            entry.label, entry.icon, aiImageTitleGradient(themeOf(this)),
            [self, action] {
                if (self)
                    self->runAction(action);
            },
            row);
        buttons->addWidget(button);
        buttons_.push_back(button);
    }
    return row;
}

// Gives the loading text or the error, depending on how the body was last built, and is empty once
// a picture is shown.
QString AiImageResultCard::bodyText() const
{
    return waitingText_;
}

// Empty until a picture has been built.
QString AiImageResultCard::sizeText() const
{
    return sizeText_;
}

QString AiImageResultCard::engineLabel() const
{
    return engineLabel_;
}

// The prompt as displayed: empty while waiting or after a failure, even if the node has one.
QString AiImageResultCard::shownPrompt() const
{
    return shownPrompt_;
}

// Lists the labels in row order, left to right, because buildActions() appends each button as it
// is added.
QStringList AiImageResultCard::buttonLabels() const
{
    QStringList labels;
    for (const QWidget* button : buttons_)
        labels << button->objectName();
    return labels;
}

// Looks for an exact match with the label and returns null if there is none. The pointer is good
// only until the next palette change, which replaces the buttons.
QWidget* AiImageResultCard::button(const QString& label) const
{
    for (QWidget* button : buttons_) {
        if (button->objectName() == label)
            return button;
    }
    return nullptr;
}

// Both the editor and the node are looked up at the moment of the click. If either has gone, or
// there is no service, the click does nothing. The action runs detached, so this returns without
// waiting for its outcome.
void AiImageResultCard::runAction(const QString& action)
{
    std::shared_ptr<EditorState> editor = editor_.lock();
    const Node* current = node();
    if (!editor || !current || !service_)
        return;
    runDetached(service_->handleImageResultAction(std::move(editor), *current, action));
}

void AiImageResultCard::closeBlock()
{
    // The block is deleted by its id, and nothing happens once the editor has gone.
    if (const std::shared_ptr<EditorState> editor = editor_.lock())
        deleteAiImageBlock(nodeId_, *editor);
}

void AiImageResultCard::paintEvent(QPaintEvent* event)
{
    // No frame while the cache is still on its way.
    if (cacheReady_)
        AiImageBlockPart::paintEvent(event);
}

void AiImageResultCard::changeEvent(QEvent* event)
{
    AiImageBlockPart::changeEvent(event);
    // Until body_ exists there is nothing to recolour.
    if (event->type() != QEvent::PaletteChange || !body_)
        return;
    // The colours of the body and the buttons are the theme's.
    showBody();
    // The buttons take their colours when they are built, so a whole new row replaces the old one
    // at the same place in the column.
    auto* actions = buildActions();
    column_->replaceWidget(actions_, actions);
    actions_->deleteLater();
    actions_ = actions;
    // A new row does not know the card's state. Without this it would appear beside the spinner if
    // the theme changes before the cache is ready.
    actions_->setVisible(cacheReady_);
}

} // namespace mofan
