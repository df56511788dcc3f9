/*
 * Shows a document's character and image counts as a row of small labels and keeps them current.
 * The constructor builds the row and subscribes to the editor's transactions; each one goes first
 * to the counter, then refresh writes the new figures into the labels. applyTheme computes the two
 * text colours that refresh also uses, so it has to run before the first refresh. A palette change
 * runs applyTheme again without counting anything.
 */
#include "editor/statistics/document_statistics.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/editor/state/editor_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kStatisticsCharacterSize = typeStep::kCaptionSmall;
constexpr int kStatisticsImageNumberSize = typeStep::kCaption;
constexpr int kStatisticsDot = 2; // a dot, not a step
constexpr int kStatisticsDotGap = spaceStep::kXs;
constexpr int kStatisticsIcon = 12;
constexpr int kStatisticsIconGap = spaceStep::kXsMinus;
constexpr double kStatisticsDarkOpacity = 0.6;
constexpr double kStatisticsLightOpacity = 0.45;
// The dot and a zero image count: fainter still.
constexpr double kStatisticsFaint = 0.4;

QFont statisticsFont(const QFont& base, int size)
{
    QFont font = base;
    font.setPixelSize(size);
    font.setWeight(QFont::Normal);
    return font;
}

// Works on a copy of the label's palette and changes just WindowText, the role a QLabel draws its
// text with, so the other roles stay as they were.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// The separator between the two figures.
class StatisticsDot : public QWidget {
public:
    explicit StatisticsDot(QWidget* parent) : QWidget(parent) { setFixedSize(kStatisticsDot, kStatisticsDot); }
    void setColor(const QColor& color)
    {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(rect());
    }

private:
    QColor color_;
};

// Initialising the counter counts the whole document once; after that it is kept up to date by
// transactions.
DocumentStatistics::DocumentStatistics(EditorState& state, QWidget* parent)
    : QWidget(parent), counter_(state.document())
{
    setObjectName(QStringLiteral("documentStatistics"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    characters_ = new QLabel(this);
    characters_->setObjectName(QStringLiteral("statisticsCharacters"));
    layout->addWidget(characters_, 0, Qt::AlignVCenter);
    layout->addSpacing(kStatisticsDotGap);
    dot_ = new StatisticsDot(this);
    layout->addWidget(dot_, 0, Qt::AlignVCenter);
    layout->addSpacing(kStatisticsDotGap);

    auto* imageGroup = new QWidget;
    imageGroup->setCursor(Qt::PointingHandCursor);
    auto* imageLayout = new QHBoxLayout(imageGroup);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(kStatisticsIconGap);
    // Made without a colour; applyTheme sets it before the constructor ends.
    imageIcon_ = materialIcon(material::kImage, kStatisticsIcon, {}, imageGroup);
    imageLayout->addWidget(imageIcon_, 0, Qt::AlignVCenter);
    images_ = new QLabel(imageGroup);
    images_->setObjectName(QStringLiteral("statisticsImages"));
    imageLayout->addWidget(images_, 0, Qt::AlignVCenter);
    imageHover_ = new HoverTooltip(QString(), imageGroup, true, false, this);
    layout->addWidget(imageHover_, 0, Qt::AlignVCenter);

    // The counter has to see every transaction, as it recounts just the blocks each one touched: a
    // skipped one would leave old figures standing. It goes before refresh, which reads it.
    transactions_ = state.transactionStream().listen([this](const TransactionEvent& event) {
        counter_.follow(*event.transaction);
        refresh();
    });
    applyTheme();
    refresh();
}

DocumentStatistics::~DocumentStatistics()
{
    // The callback captures this view and the state lives on, so it must be cut off before the
    // view is gone.
    transactions_.cancel();
}

QString DocumentStatistics::characterText() const
{
    return formatStatisticCount(counter_.characters()) + QStringLiteral("字");
}

QString DocumentStatistics::imageText() const
{
    return formatStatisticCount(counter_.images());
}

// Gives the plain number where the label shortens it: 12000 images show as "1.2万" beside the icon
// and as 12000 in the tooltip.
QString DocumentStatistics::imageTooltip() const
{
    const int images = counter_.images();
    return images < 1 ? QStringLiteral("文档暂无图片") : QStringLiteral("文档包含 %1 张图片").arg(images);
}

void DocumentStatistics::refresh()
{
    const QString characters = characterText();
    if (characters_->text() != characters)
        characters_->setText(characters);
    const QString images = imageText();
    if (images_->text() != images) {
        images_->setText(images);
        // The colour can wait for a text change, because going to or from zero images always
        // changes the text too.
        setTextColor(images_, counter_.images() == 0 ? faintColor_ : textColor_);
    }
    // Set outside the check above: going from 12000 to 12001 images leaves the label as it is but
    // changes the tooltip.
    imageHover_->setMessage(imageTooltip());
}

void DocumentStatistics::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    const double opacity = theme.isDark() ? kStatisticsDarkOpacity : kStatisticsLightOpacity;
    textColor_ = withOpacity(theme.fixedColors.ink, opacity);
    // A share of the text colour's own alpha, not of full opacity: 0.45 x 0.4 gives 0.18 in light
    // mode, 0.6 x 0.4 gives 0.24 in dark.
    faintColor_ = withOpacity(textColor_, textColor_.alphaF() * kStatisticsFaint);
    characters_->setFont(statisticsFont(font(), kStatisticsCharacterSize));
    setTextColor(characters_, textColor_);
    images_->setFont(statisticsFont(font(), kStatisticsImageNumberSize));
    // Repeats the choice made in refresh, since a theme change alters the colours while the text
    // stays the same.
    setTextColor(images_, counter_.images() == 0 ? faintColor_ : textColor_);
    dot_->setColor(faintColor_);
    imageIcon_->setColor(textColor_);
}

void DocumentStatistics::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // applyTheme sets palettes on the child labels, not on this widget, so it does not bring
    // itself back here.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
