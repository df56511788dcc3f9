#include "studio_tasks/views/knowledge/knowledge_overview.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/task_enums.h"
#include "studio_tasks/views/knowledge/artifact_card.h"
#include "studio_tasks/views/knowledge/artifact_detail_view.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/contrast.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kMetricsPanelWidth = 640;
constexpr int kShareBarWidth = 40;
// The overview's title and figures: between the headline steps, as the design has them.
constexpr int kOverviewFigureSize = 22;
constexpr int kShareBarHeight = 3;
// A section title keeps the contrast body text needs (4.5) on its header's
// tint, with room for how the tint is painted and the card it lies on: a pale
// type colour (the task log's light blue) is moved towards the text colour.
constexpr double kSectionTitleContrast = 4.6;

std::int64_t roundedAverage(std::int64_t total, int count)
{
    if (count < 1)
        return 0;
    return std::llround(static_cast<double>(total) / count);
}

struct LabelLook {
    int icon;
    QColor colour;
};

// The six labels the distribution knows; any other gets the generic icon and
// the primary blue.
LabelLook labelLook(const QString& label, const StudioTaskPalette& p)
{
    const struct {
        KnowledgeArtifactType type;
        QColor colour;
    } known[] = {{KnowledgeArtifactType::requirementAnalysis, p.analysis},
                 {KnowledgeArtifactType::collaborationPlan, p.collaboration},
                 {KnowledgeArtifactType::analysisReport, p.information},
                 {KnowledgeArtifactType::articleDraft, p.analysis},
                 {KnowledgeArtifactType::webPageContent, p.webContent},
                 {KnowledgeArtifactType::scratchpad, p.strategy}};
    for (const auto& entry : known)
        if (knowledgeArtifactTypeLabel(entry.type) == label)
            return {artifactTypeIcon(entry.type), entry.colour};
    return {artifactTypeIcon(KnowledgeArtifactType::initialTaskGoal), p.information};
}

QWidget* iconTile(int icon, QColor colour, int iconSize, int padding, double radius = 8)
{
    auto* tile = new KnowledgeBlock(withAlpha(colour, 0.12), QColor(), radius);
    knowledgeRow(tile, 0, padding)->addWidget(materialIcon(icon, iconSize, colour));
    tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tile;
}

// A bar 40 × 3 filled to the share.
class ShareBar : public QWidget {
public:
    ShareBar(double share, QColor colour) : share_(share), colour_(colour)
    {
        setFixedSize(kShareBarWidth, kShareBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(colour_, 0.2));
        painter.drawRoundedRect(QRectF(rect()), 1.5, 1.5);
        painter.setBrush(colour_);
        painter.drawRoundedRect(QRectF(0, 0, width() * std::clamp(share_, 0.0, 1.0), height()), 1.5, 1.5);
    }

private:
    double share_;
    QColor colour_;
};

QWidget* metricTile(const StudioTaskPalette& p, int icon, QColor colour, const QString& value, const QString& title,
                    const QString& subtitle, const QString& name)
{
    auto* tile = new KnowledgeBlock(withAlpha(colour, 0.06), withAlpha(colour, 0.18), 12);
    tile->setObjectName(name);
    auto* row = knowledgeRow(tile, spaceStep::kMd, spaceStep::kMd);
    row->addWidget(iconTile(icon, colour, 20, 8), 0, Qt::AlignVCenter);
    auto* texts = new QWidget;
    auto* column = knowledgeColumn(texts, spaceStep::k2xs);
    auto* valueText = new KnowledgeText(
        value, {.format = {studioTaskRole::knowledgeText, kOverviewFigureSize, 700}, .colour = colour, .wrap = false});
    valueText->setObjectName(QStringLiteral("metricValue"));
    column->addWidget(valueText);
    column->addWidget(new KnowledgeText(
        title, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall, 600}, .wrap = false}));
    auto* note = new KnowledgeText(
        subtitle, {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}, .maxLines = 1});
    note->setObjectName(QStringLiteral("metricNote"));
    column->addWidget(note);
    row->addWidget(texts, 1);
    return tile;
}

// The types by their share of the contents, each with its bar.
QWidget* distributionList(const StudioTaskPalette& p, const KnowledgeFigures& f)
{
    auto* distribution = new QWidget;
    distribution->setObjectName(QStringLiteral("overviewDistribution"));
    auto* rows = knowledgeColumn(distribution, spaceStep::kSmMd);
    auto* title = new QWidget;
    auto* titleRow = knowledgeRow(title, spaceStep::kXsSm);
    titleRow->addWidget(materialIcon(material::kFormatListBulleted, 16, p.knowledgeSecondaryText));
    titleRow->addWidget(new KnowledgeText(QStringLiteral("类型分布"),
                                          {.format = {studioTaskRole::knowledgeText, typeStep::kBody, 600}}),
                        1);
    rows->addWidget(title);
    const QList<KnowledgeTypeCount> entries = knowledgeDistribution(f);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const KnowledgeTypeCount& entry = entries[i];
        const LabelLook look = labelLook(entry.label, p);
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("distributionRow"));
        line->setProperty("iconCodePoint", look.icon);
        line->setProperty("colour", look.colour);
        auto* lineRow = knowledgeRow(line, spaceStep::kSm);
        lineRow->addWidget(iconTile(look.icon, look.colour, 14, 5, 6));
        lineRow->addWidget(
            new KnowledgeText(entry.label,
                              {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}, .maxLines = 1}),
            1);
        auto* figures = new QWidget;
        auto* figureColumn = knowledgeColumn(figures, spaceStep::kXs);
        auto* count = new KnowledgeText(
            QStringLiteral("%1 · %2").arg(entry.count).arg(knowledgeShareText(entry.count, f.totalCount)),
            {.format = {studioTaskRole::knowledgeText, typeStep::kCaption, 600}, .colour = look.colour, .wrap = false});
        count->setObjectName(QStringLiteral("distributionShare"));
        count->setAlignment(Qt::AlignRight);
        figureColumn->addWidget(count, 0, Qt::AlignRight);
        figureColumn->addWidget(
            new ShareBar(f.totalCount > 0 ? static_cast<double>(entry.count) / f.totalCount : 0.0, look.colour), 0,
            Qt::AlignRight);
        lineRow->addWidget(figures);
        rows->addWidget(line);
        if (i + 1 < entries.size()) {
            auto* rule = new KnowledgeBlock(withAlpha(p.outline, 0.3), QColor(), 0);
            rule->setFixedHeight(1);
            rows->addWidget(rule);
        }
    }
    rows->addStretch(1);
    return distribution;
}

} // namespace

QString formatMetricNumber(std::int64_t n)
{
    if (n > 999999)
        return QString::number(static_cast<double>(n) / 1000000.0, 'f', 1) + QLatin1Char('M');
    if (n < 1000)
        return QString::number(n);
    return QString::number(static_cast<double>(n) / 1000.0, 'f', 1) + QLatin1Char('k');
}

KnowledgeFigures knowledgeFigures(const QList<KnowledgeArtifact>& artifacts)
{
    KnowledgeFigures f;
    f.totalCount = static_cast<int>(artifacts.size());
    for (qsizetype i = 0; i < artifacts.size(); ++i) {
        const KnowledgeArtifact& a = artifacts[i];
        f.totalPoints += a.finalDeductionPower;
        const QString label = knowledgeArtifactTypeLabel(a.type);
        auto known = std::find_if(f.typeCounts.begin(), f.typeCounts.end(),
                                  [&](const KnowledgeTypeCount& entry) { return entry.label == label; });
        if (known == f.typeCounts.end())
            f.typeCounts.append({label, 1});
        else
            ++known->count;
        if (a.type != KnowledgeArtifactType::articleDraft)
            continue;
        f.drafts.append(static_cast<int>(i));
        try {
            f.draftCharacters += ArticleDraftData::fromJson(a.data).draft.size();
        } catch (const JsonReadError&) {
            // A draft whose data does not fit counts no characters.
        }
    }
    f.averagePoints = roundedAverage(f.totalPoints, f.totalCount);
    f.averageCharacters = roundedAverage(f.draftCharacters, f.totalCount);
    f.dominantLabel = QStringLiteral("未知");
    int best = -1;
    for (const KnowledgeTypeCount& entry : f.typeCounts) {
        if (best > entry.count)
            continue;
        best = entry.count;
        f.dominantLabel = entry.label;
    }
    return f;
}

QString knowledgeSummaryText(const KnowledgeFigures& f)
{
    if (f.drafts.isEmpty())
        return QStringLiteral("已累计创作 %1 个专业内容，消耗 %2 积分，涵盖分析报告、协作计划等多种类型")
            .arg(f.totalCount)
            .arg(formatMetricNumber(f.totalPoints));
    return QStringLiteral("已累计创作 %1 个内容，其中包含 %2 个稿件版本，消耗 %3 积分，%4 字符的丰富内容")
        .arg(f.totalCount)
        .arg(f.drafts.size())
        .arg(formatMetricNumber(f.totalPoints), formatMetricNumber(f.draftCharacters));
}

QList<KnowledgeTypeCount> knowledgeDistribution(const KnowledgeFigures& f)
{
    QList<KnowledgeTypeCount> rows = f.typeCounts;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KnowledgeTypeCount& a, const KnowledgeTypeCount& b) { return a.count > b.count; });
    return rows;
}

QString knowledgeShareText(int count, int total)
{
    const double share = total > 0 ? static_cast<double>(count) / total * 100.0 : 0.0;
    return QString::number(share, 'f', 1) + QLatin1Char('%');
}

QList<ArtifactSection> artifactSections(const QList<KnowledgeArtifact>& artifacts)
{
    QList<ArtifactSection> sections;
    for (const KnowledgeArtifact& a : artifacts) {
        auto known = std::find_if(sections.begin(), sections.end(),
                                  [&](const ArtifactSection& s) { return s.type == a.type; });
        if (known == sections.end())
            sections.append({a.type, {a}});
        else
            known->artifacts.append(a);
    }
    for (ArtifactSection& section : sections)
        section.artifacts = newestFirst(std::move(section.artifacts));
    return sections;
}

KnowledgeOverview::KnowledgeOverview(QList<KnowledgeArtifact> artifacts, StudioTaskPalette palette,
                                     std::function<void()> onViewLatestDraft, std::function<void()> onCompareVersions,
                                     QWidget* parent)
    : QWidget(parent), artifacts_(std::move(artifacts)), palette_(palette),
      onViewLatestDraft_(std::move(onViewLatestDraft)), onCompareVersions_(std::move(onCompareVersions)),
      figures_(knowledgeFigures(artifacts_))
{
    setObjectName(QStringLiteral("knowledgeOverview"));
    column_ = knowledgeColumn(this);
    rebuild(false);
}

void KnowledgeOverview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kKnowledgeOverviewWideWidth;
    if (wide != wide_)
        rebuild(wide);
}

void KnowledgeOverview::rebuild(bool wide)
{
    wide_ = wide;
    delete content_;
    const StudioTaskPalette& p = palette_;
    content_ = new KnowledgeBlock(p.cardSurface, withAlpha(p.outline, 0.2), 16);
    content_->setObjectName(wide ? QStringLiteral("overviewWide") : QStringLiteral("overviewStacked"));

    auto* title = new KnowledgeText(QStringLiteral("创作成果总览"),
                                    {.format = {studioTaskRole::knowledgeText, kOverviewFigureSize, 700}});
    auto* summary = new KnowledgeText(
        knowledgeSummaryText(figures_),
        {.format = {studioTaskRole::knowledgeSecondaryText, wide ? 16 : 14}, .maxLines = wide ? 0 : 4});
    summary->setObjectName(QStringLiteral("overviewSummary"));
    QWidget* tile = iconTile(material::kAutoAwesome, p.information, 24, 12, 12);

    if (wide) {
        auto* row = knowledgeRow(content_, spaceStep::k3xl, spaceStep::k2xl);
        auto* left = new QWidget;
        auto* leftColumn = knowledgeColumn(left, spaceStep::kLg);
        auto* heading = new QWidget;
        auto* headingRow = knowledgeRow(heading, spaceStep::kMd);
        headingRow->addWidget(tile);
        headingRow->addWidget(title, 1);
        leftColumn->addWidget(heading);
        leftColumn->addWidget(summary);
        leftColumn->addWidget(buildActions());
        leftColumn->addStretch(1);
        row->addWidget(left, 1);
        QWidget* metrics = buildMetricsPanel();
        metrics->setFixedWidth(kMetricsPanelWidth);
        row->addWidget(metrics, 0, Qt::AlignTop);
    } else {
        auto* column = knowledgeColumn(content_, 0, spaceStep::k2xl);
        auto* heading = new QWidget;
        auto* headingRow = knowledgeRow(heading, spaceStep::kMd);
        headingRow->addWidget(tile, 0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* textColumn = knowledgeColumn(texts, spaceStep::kXsSm);
        textColumn->addWidget(title);
        textColumn->addWidget(summary);
        headingRow->addWidget(texts, 1);
        column->addWidget(heading);
        column->addSpacing(spaceStep::k2xl);
        column->addWidget(buildActions());
        column->addSpacing(spaceStep::k2xl);
        column->addWidget(buildMetricsPanel());
    }
    column_->addWidget(content_);
}

QWidget* KnowledgeOverview::buildActions()
{
    auto* actions = new QWidget;
    auto* row = knowledgeRow(actions);
    if (!figures_.drafts.isEmpty()) {
        auto* latest = new KnowledgeFilledButton({.fill = palette_.information,
                                                  .onFill = palette_.onAccent,
                                                  .radius = 12,
                                                  .icon = material::kArticle,
                                                  .text = QStringLiteral("查看最新稿件"),
                                                  .paddingX = spaceStep::kXl,
                                                  .paddingY = spaceStep::kMd},
                                                 [this] {
                                                     if (onViewLatestDraft_)
                                                         onViewLatestDraft_();
                                                 });
        latest->setObjectName(QStringLiteral("viewLatestDraft"));
        row->addWidget(latest);
    }
    row->addSpacing(spaceStep::kMd);
    if (figures_.drafts.size() >= 2) {
        auto* compare = new KnowledgeFilledButton({.fill = palette_.collaboration,
                                                   .onFill = palette_.onAccent,
                                                   .radius = 12,
                                                   .icon = material::kCompareArrows,
                                                   .text = QStringLiteral("版本对比"),
                                                   .paddingX = spaceStep::kXl,
                                                   .paddingY = spaceStep::kMd},
                                                  [this] {
                                                      if (onCompareVersions_)
                                                          onCompareVersions_();
                                                  });
        compare->setObjectName(QStringLiteral("compareVersions"));
        row->addWidget(compare);
    }
    row->addStretch(1);
    return actions;
}

QWidget* KnowledgeOverview::buildMetricsPanel()
{
    const StudioTaskPalette& p = palette_;
    const KnowledgeFigures& f = figures_;
    auto* panel = new KnowledgeBlock(withAlpha(p.knowledgeNeutralFill, 0.6), withAlpha(p.outline, 0.2), 12);
    panel->setObjectName(QStringLiteral("overviewMetrics"));
    auto* column = knowledgeColumn(panel, spaceStep::kLg, spaceStep::kLg);

    auto* header = new QWidget;
    auto* headerRow = knowledgeRow(header, spaceStep::kSmMd);
    headerRow->addWidget(iconTile(material::kBarChart, p.keyword, 18, 8));
    auto* headerTexts = new QWidget;
    auto* headerColumn = knowledgeColumn(headerTexts, spaceStep::k2xs);
    headerColumn->addWidget(new KnowledgeText(QStringLiteral("关键指标"),
                                              {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 700}}));
    headerColumn->addWidget(new KnowledgeText(
        QStringLiteral("实时统计数据"), {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}}));
    headerRow->addWidget(headerTexts, 1);
    column->addWidget(header);

    auto* body = new QWidget;
    auto* bodyRow = knowledgeRow(body, spaceStep::k2xl);
    auto* tiles = new QWidget;
    auto* tileColumn = knowledgeColumn(tiles, spaceStep::kSmMd);
    tileColumn->addWidget(metricTile(p, material::kDashboard, p.information, QString::number(f.totalCount),
                                     QStringLiteral("总内容数"), QStringLiteral("%1 种类型").arg(f.distinctTypes()),
                                     QStringLiteral("metricTotal")));
    tileColumn->addWidget(
        metricTile(p, material::kBolt, p.score, formatMetricNumber(f.totalPoints), QStringLiteral("总积分消耗"),
                   QStringLiteral("平均 %1 积分/内容").arg(f.averagePoints), QStringLiteral("metricPoints")));
    tileColumn->addWidget(metricTile(
        p, material::kTextFields, p.analysis, formatMetricNumber(f.draftCharacters), QStringLiteral("内容字符"),
        QStringLiteral("平均 %1 字符/内容").arg(f.averageCharacters), QStringLiteral("metricCharacters")));
    tileColumn->addWidget(metricTile(p, material::kStars, p.strategy, QString::number(f.distinctTypes()),
                                     QStringLiteral("活跃类型"), f.dominantLabel + QStringLiteral(" 占主导"),
                                     QStringLiteral("metricTypes")));
    bodyRow->addWidget(tiles, 3, Qt::AlignTop);

    if (!f.typeCounts.isEmpty()) {
        bodyRow->addWidget(distributionList(p, f), 2, Qt::AlignTop);
    } else {
        bodyRow->addStretch(2);
    }
    column->addWidget(body);
    return panel;
}

ArtifactSectionList::ArtifactSectionList(const QList<KnowledgeArtifact>& artifacts, const StudioTaskPalette& p,
                                         std::function<void(const KnowledgeArtifact&)> onArtifactTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("artifactSectionList"));
    auto* column = knowledgeColumn(this);
    const QList<ArtifactSection> sections = artifactSections(artifacts);
    if (sections.isEmpty()) {
        auto* empty = new QWidget;
        auto* emptyColumn = knowledgeColumn(empty, spaceStep::kSm, spaceStep::k3xl);
        emptyColumn->addWidget(materialIcon(material::kFolderOpen, 48, p.knowledgeSecondaryText), 0, Qt::AlignHCenter);
        emptyColumn->addWidget(
            new KnowledgeText(QStringLiteral("暂无内容"),
                              {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600}, .wrap = false}),
            0, Qt::AlignHCenter);
        emptyColumn->addWidget(
            new KnowledgeText(
                QStringLiteral("此分区暂无相关内容"),
                {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall}, .wrap = false}),
            0, Qt::AlignHCenter);
        column->addWidget(empty);
        return;
    }

    auto* header = new QWidget;
    auto* headerRow = knowledgeRow(header, spaceStep::kMd);
    headerRow->addWidget(iconTile(material::kViewAgenda, p.keyword, 20, 8));
    headerRow->addWidget(
        new KnowledgeText(QStringLiteral("创作详情"),
                          {.format = {studioTaskRole::knowledgeText, typeStep::kHeadline, 700}, .wrap = false}),
        1);
    auto* chip = new KnowledgeChip(QStringLiteral("%1 个内容").arg(artifacts.size()), studioTaskRole::keyword, typeStep::kCaption, 0.10, 0.20, 12);
    chip->setObjectName(QStringLiteral("sectionListCount"));
    chip->setPadding(QMargins(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kSmMd, spaceStep::kXs));
    headerRow->addWidget(chip);
    column->addWidget(header);
    column->addSpacing(spaceStep::k2xl);

    for (qsizetype s = 0; s < sections.size(); ++s) {
        const ArtifactSection& section = sections[s];
        const QColor colour = knowledgeArtifactTypeColor(section.type);
        auto* card = new KnowledgeBlock(withAlpha(colour, 0.03), withAlpha(colour, 0.3), 16);
        card->setObjectName(QStringLiteral("artifactSection"));
        card->setProperty("artifactType", static_cast<int>(section.type));
        auto* cardColumn = knowledgeColumn(card, spaceStep::kLg, spaceStep::kXl);
        auto* sectionHeader = new KnowledgeBlock(withAlpha(colour, 0.08), QColor(), 12);
        sectionHeader->setObjectName(QStringLiteral("sectionHeader"));
        // The header's tint as it shows: over the card's, over the page.
        const QColor headerGround = lerpColor(lerpColor(p.pageGround, colour, 0.03), colour, 0.08);
        auto* sectionRow = knowledgeRow(sectionHeader, spaceStep::kMd, spaceStep::kMd);
        QWidget* typeTile = iconTile(artifactTypeIcon(section.type), colour, 20, 8);
        typeTile->setObjectName(QStringLiteral("sectionIcon"));
        typeTile->setProperty("iconCodePoint", artifactTypeIcon(section.type));
        sectionRow->addWidget(typeTile);
        auto* texts = new QWidget;
        auto* textColumn = knowledgeColumn(texts, spaceStep::k2xs);
        auto* title = new KnowledgeText(
            knowledgeArtifactTypeLabel(section.type),
            {.format = {studioTaskRole::knowledgeText, typeStep::kTitle, 700},
             .colour = withContrast(colour, headerGround, p.knowledgeText, kSectionTitleContrast),
             .wrap = false});
        title->setObjectName(QStringLiteral("sectionTitle"));
        textColumn->addWidget(title);
        auto* count = new KnowledgeText(
            QStringLiteral("共 %1 个内容").arg(section.artifacts.size()),
            {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall}, .wrap = false});
        count->setObjectName(QStringLiteral("sectionCount"));
        textColumn->addWidget(count);
        sectionRow->addWidget(texts, 1);
        cardColumn->addWidget(sectionHeader);
        for (const KnowledgeArtifact& artifact : section.artifacts) {
            ArtifactCard* artifactCard = buildArtifactCard(
                artifact, [onArtifactTap, artifact] { if (onArtifactTap) onArtifactTap(artifact); }, p);
            if (artifactCard)
                cardColumn->addWidget(artifactCard);
        }
        column->addWidget(card);
        if (s + 1 < sections.size())
            column->addSpacing(spaceStep::k3xl);
    }
}

} // namespace mofan
