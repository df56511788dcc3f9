/*
 * Lays out, paints and animates the modal dialog that shows one artifact, and supplies the sizes,
 * header pieces and markdown styling that the concrete views use. A concrete view calls build()
 * from its own constructor; that makes the header, then asks the view for its content, and
 * exceptions from the view's overrides are caught so that the dialog still gets its close button.
 * showArtifactDetail() then fixes the size, starts the entrance and waits for the dialog to close.
 * The window width given at construction sets fonts, paddings and the header's arrangement, while
 * the dialog's size comes from the window at opening time.
 */
#include "studio_tasks/views/knowledge/artifact_detail_view.h"

#include "studio_tasks/models/task_enums.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/scale_fade_in.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <cmath>

namespace mofan {

namespace {

// Both limits are compared strictly, so windows of exactly 600 and exactly 1200 px count as the
// middle size.
constexpr int kDetailNarrowBelow = 600;
constexpr int kDetailWideAbove = 1200;
constexpr int kDetailWindowMargin = 20;
constexpr double kDetailRadius = 20;
// Fade and scale run on one animation of kDetailScaleMs, and entranceOpacity() converts its
// progress. Keep the fade no longer than the scale, or it ends before full opacity and the view
// jumps.
constexpr qint64 kDetailFadeMs = 200;
constexpr qint64 kDetailScaleMs = 300;
constexpr double kDetailFromScale = 0.9;
constexpr double kDetailElasticPeriod = 0.4;

} // namespace

bool isNarrowWindow(int windowWidth)
{
    return windowWidth < kDetailNarrowBelow;
}

double detailFontScale(int windowWidth)
{
    if (windowWidth < kDetailNarrowBelow)
        return 0.9;
    if (windowWidth > kDetailWideAbove)
        return 1.1;
    return 1.0;
}

// Rounds to the nearest pixel instead of truncating: 12 becomes 11 in a narrow window (10.8),
// stays 12 in a middle one and becomes 13 in a wide one (13.2).
int scaledFontSize(double size, int windowWidth)
{
    return static_cast<int>(std::lround(size * detailFontScale(windowWidth)));
}

int detailPadding(int windowWidth)
{
    return isNarrowWindow(windowWidth) ? 16 : 20;
}

// Takes a share of each side, then caps it so that the margin stays free at both ends. The width
// alone picks the shares, for the height too. A 1000 x 800 window gives 850 x 680. At 500 x 800
// the width's share is 475 but its cap is 460, so the result is 460 x 720; below 600 px the cap
// always decides the width.
QSize detailDialogSize(QSize window)
{
    const int w = window.width();
    double widthShare = 0.85;
    double heightShare = 0.85;
    if (w > kDetailWideAbove) {
        widthShare = 0.75;
        heightShare = 0.8;
    } else if (w < kDetailNarrowBelow) {
        widthShare = 0.95;
        heightShare = 0.9;
    }
    const int width = std::min(static_cast<int>(std::lround(w * widthShare)), w - 2 * kDetailWindowMargin);
    const int height = std::min(static_cast<int>(std::lround(window.height() * heightShare)),
                                window.height() - 2 * kDetailWindowMargin);
    // In a window less than 40 px wide or high the cap turns negative, so the side stops at 0.
    return {std::max(0, width), std::max(0, height)};
}

// Counts whole spans of 24 hours, not calendar days: 23 hours 59 minutes reads "23小时前" even across
// midnight, and 47 hours still reads "昨天". Integer division drops the remainder at each step, so
// 3599 seconds are 59 minutes.
QString relativeTimeText(const QDateTime& made, const QDateTime& now)
{
    const qint64 seconds = elapsedMsSince(made, now) / 1000;
    const qint64 days = seconds / 86400;
    if (days == 0) {
        const qint64 hours = seconds / 3600;
        if (hours != 0)
            return QString::number(hours) + QStringLiteral("小时前");
        return QString::number(seconds / 60) + QStringLiteral("分钟前");
    }
    if (days == 1)
        return QStringLiteral("昨天");
    if (days >= 2 && days <= 6)
        return QString::number(days) + QStringLiteral("天前");
    // From seven days on the date is taken as `made` holds it, without a year and without zero
    // padding.
    const QDate date = made.date();
    return QString::number(date.month()) + QStringLiteral("月") + QString::number(date.day()) + QStringLiteral("日");
}

int artifactTypeIcon(KnowledgeArtifactType type)
{
    // The nearest glyphs of the icon set for the types' symbols.
    switch (type) {
    case KnowledgeArtifactType::requirementAnalysis:
        return material::kPsychology;
    case KnowledgeArtifactType::collaborationPlan:
        return material::kGroups;
    case KnowledgeArtifactType::webSourceList:
        return material::kLanguage;
    case KnowledgeArtifactType::analysisReport:
        return material::kBarChart;
    case KnowledgeArtifactType::articleDraft:
        return material::kArticle;
    case KnowledgeArtifactType::webPageContent:
        return material::kWebPage;
    case KnowledgeArtifactType::scratchpad:
        return material::kNotes;
    // A type added to the enum later also ends up here until it gets a case of its own.
    default:
        return material::kInsertDriveFile;
    }
}

// The item is made without a parent, so the caller has to place it in a layout, as buildMetaRow()
// does.
QWidget* buildMetaItem(int icon, const QString& text, QColor colour, int windowWidth)
{
    auto* item = new QWidget;
    auto* row = knowledgeRow(item, spaceStep::kXs);
    row->addWidget(materialIcon(icon, scaledFontSize(12, windowWidth), colour));
    row->addWidget(new KnowledgeText(
        text, {.format = {studioTaskRole::knowledgeText, scaledFontSize(typeStep::kCaptionSmall, windowWidth), 500},
               .colour = colour,
               .wrap = false}));
    return item;
}

QWidget* buildTypeIconBox(KnowledgeArtifactType type, int windowWidth)
{
    const QColor typeColour = knowledgeArtifactTypeColor(type);
    auto* iconBox = new KnowledgeBlock(withAlpha(typeColour, 0.10), QColor(), 12);
    knowledgeRow(iconBox, 0, spaceStep::kSm)
        ->addWidget(materialIcon(artifactTypeIcon(type), scaledFontSize(20, windowWidth), typeColour));
    return iconBox;
}

QWidget* buildDetailCloseButton(const StudioTaskPalette& palette, int windowWidth, QWidget* dialog)
{
    // A rounded close button: the glyph on the panel colour.
    const int size = scaledFontSize(36, windowWidth);
    // The glyph's size is multiplied before it is divided, as both numbers are integers: a button
    // of 36 gets a glyph of 20, and the narrow window's 32 gets 17.
    auto* close = new KnowledgeFilledButton({.fill = withAlpha(palette.panel, 0.5),
                                             .onFill = palette.knowledgeSecondaryText,
                                             .icon = material::kCloseRounded,
                                             .iconSize = size * 5 / 9});
    close->setFixedSize(size, size);
    close->setToolTip(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("artifactDetailClose"));
    // The guarded pointer turns null when the dialog is destroyed, so a tap that arrives after
    // that does nothing.
    const QPointer<QWidget> target(dialog);
    close->setOnTap([target] {
        if (target)
            closeModalDialog(target);
    });
    return close;
}

// The box sits in an outer row whose stretch takes the spare width, so the tinted box stays as
// wide as its items. The layout adopts the items, which should therefore not be placed elsewhere.
QWidget* buildMetaRow(const QList<QWidget*>& items, bool stacked, const StudioTaskPalette& palette)
{
    auto* row = new QWidget;
    auto* line = knowledgeRow(row);
    auto* box = new KnowledgeBlock(withAlpha(palette.panel, 0.5), QColor(), 12);
    box->setObjectName(QStringLiteral("detailMeta"));
    QBoxLayout* itemLayout = stacked ? knowledgeColumn(box, spaceStep::kXs) : knowledgeRow(box, spaceStep::kSm);
    itemLayout->setContentsMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
    for (QWidget* item : items)
        itemLayout->addWidget(item);
    line->addWidget(box);
    line->addStretch(1);
    return row;
}

// The accent colours everything but the child: the card's tint, the icon, the icon's box at 10 %
// and the title. The child is adopted by the card through the layout.
QWidget* buildSectionCard(QWidget* child, QColor accent, int icon, const QString& title)
{
    KnowledgeBlock* card = tintedBlock(accent, 12);
    auto* column = knowledgeColumn(card, spaceStep::kLg, spaceStep::kLg);
    auto* heading = new QWidget;
    auto* row = knowledgeRow(heading, spaceStep::kSm);
    auto* iconBox = new KnowledgeBlock(withAlpha(accent, 0.10), QColor(), 6);
    knowledgeRow(iconBox, 0, spaceStep::kXsSm)->addWidget(materialIcon(icon, 16, accent));
    row->addWidget(iconBox);
    row->addWidget(new KnowledgeText(title, {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600},
                                             .colour = accent,
                                             .wrap = false}),
                   1);
    column->addWidget(heading);
    column->addWidget(child);
    return card;
}

// Stores its arguments but does not build: a virtual call from here would not reach the derived
// class, and buildArtifactContent() is pure virtual. Until build() has run, the dialog is empty.
ArtifactDetailView::ArtifactDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                       ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : QWidget(parent), artifact_(std::move(artifact)), palette_(palette), insertHost_(std::move(insertHost)),
      windowWidth_(windowWidth)
{
    // Leaves the corners outside the rounded frame unpainted, so that what lies behind the dialog
    // shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("artifactDetailView"));
}

// Defined here because the header only forward-declares ClockAnimation, and the unique_ptr needs
// the full type to delete it.
ArtifactDetailView::~ArtifactDetailView() = default;

// To be run once, from the concrete view's constructor, where its overrides can be reached. The
// header keeps its own height and the content area takes the rest through its stretch of 1.
void ArtifactDetailView::build()
{
    auto* column = knowledgeColumn(this);
    column->addWidget(buildHeader());
    auto* area = new QWidget;
    auto* areaLayout = knowledgeColumn(area, 0, detailPadding(windowWidth_));
    QWidget* content = nullptr;
    // When the content cannot be made, the notice takes its place; the header was added before
    // this and stays usable.
    try {
        content = buildArtifactContent();
    } catch (const std::exception&) {
        content =
            new KnowledgeText(QStringLiteral("此内容的数据无法读取"),
                              {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBody}, .italic = true});
    }
    areaLayout->addWidget(content, 1);
    column->addWidget(area, 1);
}

QList<QWidget*> ArtifactDetailView::buildHeaderActions()
{
    return {};
}

// In a narrow window the actions go below the title block, pushed to the right by a stretch;
// otherwise they stand beside it. The age is worked out once here and does not advance while the
// dialog is open.
QWidget* ArtifactDetailView::buildHeader()
{
    auto* header = new QWidget;
    // paintEvent() looks the header up by this name; under another name neither the wash nor the
    // dividing line would be drawn.
    header->setObjectName(QStringLiteral("artifactDetailHeader"));
    const bool narrow = isNarrowWindow(windowWidth_);
    QBoxLayout* arrangement = narrow ? knowledgeColumn(header, spaceStep::kLg, detailPadding(windowWidth_))
                                     : knowledgeRow(header, spaceStep::kLg, detailPadding(windowWidth_));

    auto* titleBlock = new QWidget;
    auto* titleColumn = knowledgeColumn(titleBlock, spaceStep::kMd);
    auto* titleRow = new QWidget;
    auto* titleLine = knowledgeRow(titleRow, spaceStep::kMd);
    titleLine->addWidget(buildTypeIconBox(artifact_.type, windowWidth_), 0, Qt::AlignTop);
    titleLine->addWidget(
        new KnowledgeText(artifact_.name, {.format = {studioTaskRole::knowledgeText, scaled(20), 700}}), 1);
    titleColumn->addWidget(titleRow);

    titleColumn->addWidget(buildMetaRow(
        {buildMetaItem(material::kAlarm, relativeTimeText(artifact_.createdAt, Clock::instance().now()),
                       palette_.knowledgeSecondaryText, windowWidth_),
         buildMetaItem(material::kBolt, QString::number(artifact_.finalDeductionPower) + QStringLiteral(" 积分"),
                       palette_.score, windowWidth_)},
        narrow, palette_));
    arrangement->addWidget(titleBlock, 1);

    auto* actions = new QWidget;
    auto* actionRow = knowledgeRow(actions, spaceStep::kSm);
    if (narrow)
        actionRow->addStretch(1);
    // Stays empty when buildHeaderActions() throws, so the close button is added in either case.
    QList<QWidget*> own;
    try {
        own = buildHeaderActions();
    } catch (const std::exception&) {
        // Data that does not fit offers no action; the content says so.
    }
    for (QWidget* action : own)
        actionRow->addWidget(action, 0, Qt::AlignTop);
    actionRow->addWidget(buildDetailCloseButton(palette_, windowWidth_, this), 0, Qt::AlignTop);
    arrangement->addWidget(actions, 0, Qt::AlignTop);
    return header;
}

void ArtifactDetailView::paintEvent(QPaintEvent*)
{
    paintDetailFrame(this, palette_, knowledgeArtifactTypeColor(artifact_.type),
                     findChild<QWidget*>(QStringLiteral("artifactDetailHeader")));
}

// Paints the surface with its border, then the wash, then the dividing line, each over the one
// before. `header` must be a direct child of `dialog`, since its geometry is read in the dialog's
// coordinates; with null only the plain frame is painted.
void paintDetailFrame(QWidget* dialog, const StudioTaskPalette& palette, QColor typeColour, const QWidget* header)
{
    QPainter painter(dialog);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel, the 1 px pen covers whole pixels and is not cut off at the
    // widget's edge.
    const QRectF box = QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kDetailRadius, kDetailRadius);
    painter.setPen(QPen(withAlpha(palette.outline, 0.3), 1));
    painter.setBrush(palette.dialogSurface);
    painter.drawPath(shape);

    // The header's wash from the type's colour to the surface, over the top corners.
    if (!header)
        return;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a header 100 px high at
    // the top has its bottom at 99, and `head` then runs from 0.5 to 100.
    const QRectF head(box.left(), box.top(), box.width(), header->geometry().bottom() + 1 - box.top());
    QLinearGradient wash(head.topLeft(), head.bottomRight());
    // Opaque ends: a faint alpha ramp bands visibly.
    const QColor surface = palette.dialogSurface;
    // Moves each channel from the surface towards the type's colour by the share: from 1.0 towards
    // 0.5, a share of 0.08 gives 0.96.
    const auto mix = [&](double share) {
        return QColor::fromRgbF(static_cast<float>(surface.redF() + (typeColour.redF() - surface.redF()) * share),
                                static_cast<float>(surface.greenF() + (typeColour.greenF() - surface.greenF()) * share),
                                static_cast<float>(surface.blueF() + (typeColour.blueF() - surface.blueF()) * share));
    };
    wash.setColorAt(0, mix(0.08));
    wash.setColorAt(1, surface);
    // The clip keeps the square wash inside the rounded corners; restoring lifts it again before
    // the line is drawn.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(head, wash);
    painter.restore();
    painter.setPen(QPen(withAlpha(palette.outline, 0.2), 1));
    painter.drawLine(QPointF(box.left(), head.bottom()), QPointF(box.right(), head.bottom()));
}

// Converts the progress of the 300 ms animation to the 200 ms fade: 0.5 becomes 0.75 before
// easing, and from two thirds on the minimum holds it at 1. Without an entrance the view counts as
// fully opaque.
double ArtifactDetailView::entranceOpacity() const
{
    if (!entrance_)
        return 1.0;
    const double t = std::min(1.0, entrance_->value() * kDetailScaleMs / kDetailFadeMs);
    return ClockAnimation::easeOut().valueForProgress(t);
}

// The curve goes from 0 to 1 and swings past 1 on its way: a curve value of 1.2 gives a scale of
// 0.9 + 0.1 * 1.2 = 1.02.
double ArtifactDetailView::entranceScale() const
{
    if (!entrance_)
        return 1.0;
    QEasingCurve elastic(QEasingCurve::OutElastic);
    elastic.setPeriod(kDetailElasticPeriod);
    elastic.setAmplitude(1.0);
    return kDetailFromScale + (1.0 - kDetailFromScale) * elastic.valueForProgress(entrance_->value());
}

void ArtifactDetailView::startEntrance()
{
    entrance_ = std::make_unique<ClockAnimation>(kDetailScaleMs);
    effect_ = new ScaleAboutCentreEffect(this);
    // Sets the starting look before the first tick, so that the view is not painted once at full
    // size and opacity.
    effect_->setLook(kDetailFromScale, 0);
    setGraphicsEffect(effect_);
    entrance_->setOnTick([this] {
        if (effect_)
            effect_->setLook(entranceScale(), entranceOpacity());
    });
    // The order in the end handler matters: setGraphicsEffect(nullptr) deletes the effect, so
    // effect_ is cleared first and the tick handler's check cannot meet a dangling pointer.
    entrance_->forward([this] {
        // Painted as always once in place.
        effect_ = nullptr;
        setGraphicsEffect(nullptr);
    });
}

QCoro::Task<> showArtifactDetail(ArtifactDetailView* view, QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    // Without a context the window counts as 1000 x 800, which gives a dialog of 850 x 680.
    const QSize windowSize = window ? window->size() : QSize(1000, 800);
    view->setFixedSize(detailDialogSize(windowSize));
    view->startEntrance();
    co_await showModalDialog(view, context, nullptr, ModalDismissal::byUser, QColor(), kDetailWindowMargin);
}

QString knowledgeMarkdownStyleSheet(const StudioTaskPalette& palette)
{
    const QString text = palette.knowledgeText.name();
    // All four colours go in with a single arg() call, so an inserted value is not searched for
    // place markers again; "160%" is left alone because no digit follows its sign. The code
    // background needs HexArgb, as the plain name() drops the alpha.
    return QStringLiteral("body { color: %1; font-size: 14px; }"
                          "p, li { font-size: 14px; line-height: 160%; color: %1; }"
                          "h1 { font-size: 20px; font-weight: 700; color: %1; }"
                          "h2 { font-size: 18px; font-weight: 600; color: %1; }"
                          "h3 { font-size: 16px; font-weight: 600; color: %1; }"
                          ".md-quote { font-style: italic; color: %2; }"
                          "code { font-size: 13px; color: %3; background-color: %4; }"
                          "a { color: %3; }")
        .arg(text, palette.knowledgeSecondaryText.name(), palette.inlineCode.name(),
             withAlpha(palette.panel, 0.5).name(QColor::HexArgb));
}

MarkdownView* knowledgeMarkdownView(const QString& markdown, const QString& styleSheet,
                                    const StudioTaskPalette& palette)
{
    auto* view = new MarkdownView(markdown, styleSheet);
    view->setLinksInert(true);
    view->setFrameShape(QFrame::NoFrame);
    // The viewport's own fill and the style sheet's background are both switched off, so that the
    // surface the view lies on shows through.
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    // List marks take the widget's text colour, not the style sheet's.
    QPalette colours = view->palette();
    colours.setColor(QPalette::Text, palette.knowledgeText);
    view->setPalette(colours);
    view->document()->setDocumentMargin(16);
    return view;
}

} // namespace mofan
