/*
 * Paints a preview of an article for one set of image choices. The mode picks a list of rows, each
 * a text line or a labelled picture box, and that one list feeds the labels, the line count, the
 * height and the painting, so these agree. The height sum and paintEvent walk the same paddings,
 * gaps and row heights and must change together, or the sketch is cut off or leaves a hole. The
 * only state is the parameter set, which is replaced as a whole.
 */
#include "ai_editing/image/image_preview_panel.h"

#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kImagePreviewPadding = spaceStep::kMd;
constexpr int kImagePreviewHeaderHeight = spaceStep::k2xl;
constexpr int kImagePreviewHeaderGap = spaceStep::kMd;
constexpr int kImagePreviewIconSize = 20;
constexpr int kImagePreviewTitleSize = typeStep::kBodyLarge;
constexpr int kImagePreviewBadgeTextSize = typeStep::kCaption;
constexpr int kImagePreviewBadgePaddingX = spaceStep::kSm;
constexpr int kImagePreviewBadgeHeight = 22;
// The framed article around the sketch: room inside it on each side.
constexpr int kImagePreviewFramePaddingX = spaceStep::kSm;
constexpr int kImagePreviewFramePaddingY = spaceStep::kLg;
constexpr double kImagePreviewFrameRadius = 10;
constexpr int kImagePreviewRowGap = spaceStep::kSm;
constexpr int kImagePreviewLineHeight = spaceStep::kSm;
constexpr int kImagePreviewBoxLabelSize = typeStep::kCaption;
constexpr double kImagePreviewBoxRadius = 8;
// Fill and border are the same accent colour, so the border shows up against its own fill only
// because it is the more opaque of the two.
constexpr double kImagePreviewBoxFill = 0.14;
constexpr double kImagePreviewBoxBorder = 0.45;
// A mode without a sketch still keeps the frame's room.
constexpr int kImagePreviewEmptySketchHeight = 120;

// A small picture mark (frame, sun, hill) in `box`.
void paintPictureMark(QPainter& painter, const QRectF& box, const QColor& colour)
{
    // Pen, brush and render hint change below; the caller gets its own back at restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = box.width();
    const double h = box.height();
    // The outline grows with the mark but never gets thinner than 1.2: a mark 20 wide gets about
    // 1.43, one 28 wide gets 2, and any narrower than 16.8 stays at 1.2.
    QPen pen(colour, std::max(1.2, w / 14));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The insets make a landscape frame out of a square box: 20 by 20 leaves 16.8 by 13.6.
    const QRectF frame = box.adjusted(w * 0.08, h * 0.16, -w * 0.08, -h * 0.16);
    painter.drawRoundedRect(frame, w * 0.1, w * 0.1);
    // Sun and hill are filled shapes; with the pen left on, its width would swell them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.3, frame.top() + frame.height() * 0.32),
                        w * 0.07, w * 0.07);
    // The points are shares of the frame: left foot, high peak, dip, lower peak, right foot.
    // Closing the path draws the base line.
    QPainterPath hill;
    hill.moveTo(frame.left() + frame.width() * 0.12, frame.bottom() - frame.height() * 0.12);
    hill.lineTo(frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.68);
    hill.lineTo(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.55);
    hill.lineTo(frame.right() - frame.width() * 0.12, frame.bottom() - frame.height() * 0.12);
    hill.closeSubpath();
    painter.drawPath(hill);
    painter.restore();
}

} // namespace

ImagePreviewPanel::ImagePreviewPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("imagePreviewPanel"));
    // The height is bound to sizeHint, so a layout neither stretches nor squeezes the sketch; the
    // width may vary.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ImagePreviewPanel::setParams(Params params)
{
    params_ = std::move(params);
    // Another mode or size can change the number and height of the rows. Without updateGeometry a
    // layout would keep the old height, as update() only repaints.
    updateGeometry();
    update();
}

QString ImagePreviewPanel::resolutionText() const
{
    // The badge takes super resolution and engine into account, whereas the shape of the boxes
    // comes from the plain chosen size.
    const QSize size = imageOutputSize(params_.resolution, params_.useSr, params_.engine);
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

int ImagePreviewPanel::imageBoxHeight() const
{
    const ImageSizeOption& size = params_.resolution;
    // A size without two positive sides gives a square box, which also keeps zero out of the
    // divisions below.
    if (size.width <= 0 || size.height <= 0)
        return kSketchWidth;
    const double ratio = double(size.width) / double(size.height);
    // The width stays 260 and the height follows the ratio: 1600x900 gives 146.25, rounded to 146,
    // and 900x1600 gives 462.2, rounded to 462.
    return int(std::lround(double(kSketchWidth) / ratio));
}

QList<ImagePreviewPanel::SketchRow> ImagePreviewPanel::sketchRows() const
{
    // The kind of a row rests on lineFraction alone: 0 is a picture box, above 0 a text line. A
    // line given the fraction 0 would be counted, measured and painted as a box.
    const auto line = [](double fraction) { return SketchRow{fraction, {}}; };
    const auto picture = [](const QString& label) { return SketchRow{0, label}; };
    const QString& mode = params_.mode;
    if (mode == imageGenerationMode::kMainImage) {
        return {picture(QStringLiteral("主题图片")), line(1), line(1), line(1), line(1), line(1), line(0.6)};
    }
    if (mode == imageGenerationMode::kPerParagraph) {
        return {line(1), line(1), picture(QStringLiteral("段落图片 1")), line(1), picture(QStringLiteral("段落图片 2"))};
    }
    if (mode == imageGenerationMode::kCustomCount) {
        // Three boxes stand for any chosen count, since Params carries none.
        return {line(1), line(1), line(1), picture(QStringLiteral("图片 1")), picture(QStringLiteral("图片 2")),
                picture(QStringLiteral("图片 3"))};
    }
    // For any other mode the list is empty: sketchHeight falls back to its fixed height and the
    // paint loop leaves the frame blank.
    return {};
}

QStringList ImagePreviewPanel::imageLabels() const
{
    QStringList labels;
    for (const SketchRow& row : sketchRows()) {
        if (row.lineFraction == 0)
            labels << row.label;
    }
    return labels;
}

int ImagePreviewPanel::textLineCount() const
{
    int count = 0;
    for (const SketchRow& row : sketchRows()) {
        if (row.lineFraction > 0)
            ++count;
    }
    return count;
}

int ImagePreviewPanel::sketchHeight() const
{
    const QList<SketchRow> rows = sketchRows();
    if (rows.isEmpty())
        return kImagePreviewEmptySketchHeight;
    int height = 0;
    for (const SketchRow& row : rows)
        height += row.lineFraction > 0 ? kImagePreviewLineHeight : imageBoxHeight();
    // Gaps lie only between rows. The main-image sketch with a square box has seven rows: 260 for
    // the box, six line heights and six gaps. The empty list has already returned, so the gap
    // count is not negative.
    return height + kImagePreviewRowGap * int(rows.size() - 1);
}

int ImagePreviewPanel::wantedHeight() const
{
    // Follows the vertical steps of paintEvent; a padding or gap added there has to be added here
    // too.
    return 2 * kImagePreviewPadding + kImagePreviewHeaderHeight + kImagePreviewHeaderGap
           + 2 * kImagePreviewFramePaddingY + sketchHeight();
}

QSize ImagePreviewPanel::sizeHint() const
{
    return {kWidth, wantedHeight()};
}

QSize ImagePreviewPanel::minimumSizeHint() const
{
    // The narrowest width at which the 260 wide sketch still has its side room inside the frame.
    // The height is the same as in sizeHint because the rows cannot shrink.
    return {kSketchWidth + 2 * (kImagePreviewPadding + kImagePreviewFramePaddingX), wantedHeight()};
}

void ImagePreviewPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const AppThemeColors& colours = theme.appColors;
    const QColor accent = params_.accentColor.isValid() ? params_.accentColor : theme.colorScheme().primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Header: picture mark, title, size badge.
    const QRect header(kImagePreviewPadding, kImagePreviewPadding, width() - 2 * kImagePreviewPadding,
                       kImagePreviewHeaderHeight);
    const QRectF icon(header.left(), header.center().y() - kImagePreviewIconSize / 2.0, kImagePreviewIconSize,
                      kImagePreviewIconSize);
    paintPictureMark(painter, icon, accent);
    QFont title = font();
    title.setPixelSize(kImagePreviewTitleSize);
    title.setWeight(QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(colours.text);
    const QRect titleRect = header.adjusted(kImagePreviewIconSize + spaceStep::kSm, 0, 0, 0);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("预览效果"));

    QFont badgeFont = font();
    badgeFont.setPixelSize(kImagePreviewBadgeTextSize);
    badgeFont.setWeight(QFont::DemiBold);
    const QString badgeText = resolutionText();
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badgeText) + 2 * kImagePreviewBadgePaddingX;
    // The badge hangs on the right edge of the header, so a longer size text makes it grow
    // leftwards, towards the title.
    const QRectF badge(header.right() - badgeWidth, header.center().y() - kImagePreviewBadgeHeight / 2.0, badgeWidth,
                       kImagePreviewBadgeHeight);
    paintTintedChip(painter, badge, accent, kImagePreviewBadgeHeight / 2.0, kTintedChipOpacity, 1);
    painter.setFont(badgeFont);
    painter.setPen(accent);
    painter.drawText(badge, Qt::AlignCenter, badgeText);

    // The article: a framed page with the sketch centred in it.
    const int frameTop = header.bottom() + 1 + kImagePreviewHeaderGap;
    // The half-pixel shift centres the 1 px border on whole pixels, which keeps it sharp, and the
    // 1 taken off each side length keeps the far edges inside. The 1 added for frameTop is needed
    // because QRect::bottom() is top + height - 1.
    const QRectF frame(kImagePreviewPadding + 0.5, frameTop + 0.5, width() - 2 * kImagePreviewPadding - 1,
                       sketchHeight() + 2 * kImagePreviewFramePaddingY - 1);
    painter.setPen(QPen(colours.shader5, 1));
    painter.setBrush(theme.isDark() ? colours.hoverBG3 : colours.bg1);
    painter.drawRoundedRect(frame, kImagePreviewFrameRadius, kImagePreviewFrameRadius);

    // The sketch does not scale with the panel: at a width of 520 it starts at x 130, and extra
    // width only widens the margins.
    const double left = (width() - kSketchWidth) / 2.0;
    double y = frameTop + kImagePreviewFramePaddingY;
    QFont boxFont = font();
    boxFont.setPixelSize(kImagePreviewBoxLabelSize);
    boxFont.setWeight(QFont::Medium);
    const QColor lineColour = withOpacity(colours.hint, 0.35);
    for (const SketchRow& row : sketchRows()) {
        if (row.lineFraction > 0) {
            const QRectF line(left, y, kSketchWidth * row.lineFraction, kImagePreviewLineHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lineColour);
            painter.drawRoundedRect(line, kImagePreviewLineHeight / 2.0, kImagePreviewLineHeight / 2.0);
            // Each row moves y on by its height and one gap, as sketchHeight counts them. The gap
            // after the last row has no effect, since nothing is drawn below it.
            y += kImagePreviewLineHeight + kImagePreviewRowGap;
            continue;
        }
        const QRectF box(left + 0.5, y + 0.5, kSketchWidth - 1, imageBoxHeight() - 1);
        painter.setPen(QPen(withOpacity(accent, kImagePreviewBoxBorder), 1));
        painter.setBrush(withOpacity(accent, kImagePreviewBoxFill));
        painter.drawRoundedRect(box, kImagePreviewBoxRadius, kImagePreviewBoxRadius);
        // The mark shrinks in low boxes to leave room for the label: a box 60 high gets a mark of
        // 20, and from 84 upwards it stays at 28.
        const double mark = std::min(28.0, box.height() / 3);
        const double labelHeight = QFontMetrics(boxFont).height();
        // Mark, gap and label are centred as one block, so the mark itself sits above the middle
        // of the box.
        const double contentTop = box.center().y() - (mark + spaceStep::kXs + labelHeight) / 2;
        paintPictureMark(painter, QRectF(box.center().x() - mark / 2, contentTop, mark, mark), accent);
        painter.setFont(boxFont);
        painter.setPen(accent);
        painter.drawText(QRectF(box.left(), contentTop + mark + spaceStep::kXs, box.width(), labelHeight),
                         Qt::AlignCenter, row.label);
        y += imageBoxHeight() + kImagePreviewRowGap;
    }
}

} // namespace mofan
