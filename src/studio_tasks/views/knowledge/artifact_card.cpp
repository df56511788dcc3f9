/*
 * Builds the summary card of a knowledge artifact. buildArtifactCard makes the shell with its
 * title, then picks a content function by the artifact's type; that function parses the JSON data,
 * adds tinted blocks to the card's column and closes with a footer holding the points chip. Data
 * that throws while being parsed or shown yields a null card. ArtifactCard itself paints just the
 * surface and its shadow, and the layout margins set by the builder must agree with that painting.
 */
#include "studio_tasks/views/knowledge/artifact_card.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/task_enums.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/links/link_host_chip.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <exception>

namespace mofan {

namespace {

constexpr int kCardPadding = 20;
constexpr double kCardRadius = 16;
constexpr int kCardShadowDrop = 4;
// Half of this is the room kept around the painted surface for the shadow. paintEvent and
// buildArtifactCard both derive their insets from it and from the drop, so a change here moves the
// surface and the content together.
constexpr int kCardShadowBlur = 12;
constexpr int kCardGap = 12;
constexpr int kCardLogLines = 4;
constexpr int kCardLogHeight = 120;
constexpr int kCardResultTiles = 3;
constexpr int kCardPlanMembers = 2;
constexpr int kCardKeywordChips = 3;
constexpr int kCardMetricHeight = 20;
// The keyword and round chips of the cards: a size below the type steps, to fit the row.
constexpr int kCardKeywordChipSize = 9;
constexpr int kCardRoundDot = 8;
// The fixed width of the label in labelledCardRow, which makes the values of stacked rows start at
// the same x.
constexpr int kCardMemberNameWidth = 60;

KnowledgeChip* chip(const QString& text, ColourRole accent)
{
    auto* c = new KnowledgeChip(text, accent);
    // The chips share one object name, so a lookup by it finds a list of them and not a single
    // chip.
    c->setObjectName(QStringLiteral("artifactChip"));
    return c;
}

// The chips left, wrapping in the width left of the points chip at the right end.
QWidget* wrappingFooter(const QList<QWidget*>& chips, QWidget* points)
{
    auto* footer = new QWidget;
    auto* row = knowledgeRow(footer, spaceStep::kSm);
    auto* left = new QWidget;
    auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, left);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : chips)
        wrap->addWidget(c);
    // The stretch gives the chips the width the points chip leaves, and the wrap layout breaks its
    // rows at that width. Bottom alignment keeps the points chip level with the last row when the
    // chips need several.
    row->addWidget(left, 1, Qt::AlignBottom);
    row->addWidget(points, 0, Qt::AlignBottom);
    return footer;
}

QVBoxLayout* blockColumn(QWidget* block, int spacing = 8, int margin = 12)
{
    // The cast is unchecked: it relies on knowledgeColumn building a QVBoxLayout behind the more
    // general pointer it returns. Were another kind of layout built there, using the result would
    // be undefined.
    return static_cast<QVBoxLayout*>(knowledgeColumn(block, spacing, margin));
}

QString realText(double value, int decimals)
{
    // Fixed notation keeps trailing zeros, so 7 with one decimal reads "7.0" and 0.8 with two
    // reads "0.80".
    return QString::number(value, 'f', decimals);
}

void analysisReportContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    // Throws are not caught here; this and the other content functions leave them to
    // buildArtifactCard, which drops the whole card.
    const SourceSynthesisData report = SourceSynthesisData::fromJson(a.data);
    if (report.objective) {
        KnowledgeBlock* block = tintedBlock(p.analysis, 10);
        blockColumn(block)->addWidget(
            new KnowledgeText(*report.objective, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}));
        column->addWidget(block);
    }
    // Two limits apply: synthesisPreviewText cuts by characters first, then the label holds what
    // is left to three lines, which can hide more on a narrow card.
    auto* preview =
        new KnowledgeText(synthesisPreviewText(report.synthesis),
                          {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBody}, .maxLines = 3});
    preview->setObjectName(QStringLiteral("artifactPreview"));
    column->addWidget(preview);
    QList<QWidget*> chips;
    // A missing count and a count of zero both give no chip; the footer is still added, as it
    // carries the points chip.
    if (report.sourceCount && *report.sourceCount > 0)
        chips << chip(QString::number(*report.sourceCount) + QStringLiteral("个来源"), studioTaskRole::information);
    column->addWidget(wrappingFooter(chips, buildPointsChip(a, p)));
}

// Also the content for artifact types that have no case of their own in buildArtifactCard.
void articleDraftContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const ArticleDraftData d = ArticleDraftData::fromJson(a.data);
    if (d.memberName || d.rounds || d.qualityScore || d.collaborationStrategy) {
        KnowledgeBlock* block = tintedBlock(p.collaboration, 10);
        block->setObjectName(QStringLiteral("draftMetricsBlock"));
        auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, block);
        wrap->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
        // Built directly and not with chip(), because these chips need a smaller type step and
        // their own tint, but under the same object name so that both kinds are found alike. The
        // lambda captures by reference and must not outlive this block.
        auto metric = [&](const QString& text, ColourRole accent) {
            auto* c = new KnowledgeChip(text, accent, typeStep::kMicro, 0.10, 0.20, 12);
            c->setObjectName(QStringLiteral("artifactChip"));
            wrap->addWidget(c);
        };
        if (d.memberName)
            metric(*d.memberName + QStringLiteral("协作"), studioTaskRole::collaboration);
        // Zero rounds are treated like none at all, whereas a quality score of 0 further down
        // still shows, as "0.0分".
        if (d.rounds && *d.rounds > 0)
            metric(QString::number(*d.rounds) + QStringLiteral("轮协作"), studioTaskRole::analysis);
        if (d.qualityScore)
            metric(realText(*d.qualityScore, 1) + QStringLiteral("分"), studioTaskRole::score);
        block->setMinimumHeight(kCardMetricHeight);
        column->addWidget(block);
    }
    KnowledgeBlock* previewBlock = neutralBlock(p, 0.30, 10);
    auto* preview =
        new KnowledgeText(draftPreviewText(d.draft), {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}});
    preview->setObjectName(QStringLiteral("artifactPreview"));
    blockColumn(previewBlock)->addWidget(preview);
    column->addWidget(previewBlock);
    // Counts the whole draft, not the preview above it. QString counts UTF-16 units, so a
    // character outside the basic plane, such as most emoji, counts as two.
    column->addWidget(wrappingFooter({chip(QString::number(d.draft.size()) + QStringLiteral(" 字符"), studioTaskRole::keyword)},
                                     buildPointsChip(a, p)));
}

QWidget* planMemberRow(const PlanParticipant& participant, const StudioTaskPalette& p)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("planMemberRow"));
    auto* line = knowledgeRow(row, spaceStep::kSm);
    // A radius of 4 on a box of 8 by 8 makes the block a round dot.
    auto* dot = new KnowledgeBlock(withAlpha(p.member, 0.3), QColor(), 4);
    dot->setFixedSize(kCardRoundDot, kCardRoundDot);
    line->addWidget(dot, 0, Qt::AlignVCenter);
    // Falls back to the member's id when the plan gives no name. The text is held to one line and
    // takes the stretch, which keeps the round chip at the right end of the row.
    line->addWidget(new KnowledgeText(
                        participant.memberName.valueOr(participant.memberId),
                        {.format = {studioTaskRole::knowledgeText, typeStep::kCaption}, .wrap = false, .maxLines = 1}),
                    1);
    line->addWidget(new KnowledgeChip(QStringLiteral("第") + QString::number(participant.round) + QStringLiteral("轮"),
                                      studioTaskRole::member, kCardKeywordChipSize, 0.10, 0.0, 6));
    return row;
}

void collaborationPlanContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const CollaborationPlanData plan = CollaborationPlanData::fromJson(a.data);
    // The display form is preferred and the raw strategy value stands in when it is missing. The
    // result is used twice, in the block below and in the footer chip, so both show the same text.
    const QString strategy = plan.strategyDisplay.valueOr(plan.strategy);
    KnowledgeBlock* strategyBlock = tintedBlock(p.collaboration, 10);
    blockColumn(strategyBlock)
        ->addWidget(new KnowledgeText(strategy, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}));
    column->addWidget(strategyBlock);

    KnowledgeBlock* members = tintedBlock(p.member, 10);
    QVBoxLayout* memberColumn = blockColumn(members, 6);
    memberColumn->addWidget(
        new KnowledgeText(QStringLiteral("协作成员 (%1)").arg(plan.participants.size()),
                          {.format = {studioTaskRole::member, typeStep::kCaption, 600}, .wrap = false}));
    // The heading counts all participants but at most two get a row. With five, two rows are
    // followed by a note that three more exist; with two or fewer the note is left out.
    for (qsizetype i = 0; i < plan.participants.size() && i < kCardPlanMembers; ++i)
        memberColumn->addWidget(planMemberRow(plan.participants[i], p));
    if (plan.participants.size() > kCardPlanMembers)
        memberColumn->addWidget(new KnowledgeText(
            QStringLiteral("... 还有 %1 位成员").arg(plan.participants.size() - kCardPlanMembers),
            {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaptionSmall}, .italic = true}));
    column->addWidget(members);

    QString quality;
    if (plan.qualityGoal) {
        // The goal is a fraction shown as a whole percentage: 0.85 gives "85", while the chip
        // beside it shows "0.85". Rounding matters, as 0.29 * 100 is slightly below 29 in floating
        // point and truncating would give 28.
        quality = QString::number(std::llround(*plan.qualityGoal * 100));
        KnowledgeBlock* goal = tintedBlock(p.score, 10);
        auto* goalRow = knowledgeRow(goal, spaceStep::kSm, spaceStep::kMd);
        goalRow->addWidget(new KnowledgeText(quality + QStringLiteral("% 质量标准"),
                                             {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}),
                           1);
        goalRow->addWidget(new KnowledgeChip(realText(*plan.qualityGoal, 2), studioTaskRole::score, typeStep::kCaption, 0.10, 0.0, 6));
        column->addWidget(goal);
    }
    QList<QWidget*> chips{chip(strategy, studioTaskRole::strategy),
                          chip(QString::number(plan.participants.size()) + QStringLiteral(" 位成员"), studioTaskRole::member),
                          chip(QString::number(plan.maxRounds) + QStringLiteral(" 轮最大"), studioTaskRole::muted)};
    // Guarded a second time because the percentage text stays empty when the plan has no goal.
    if (plan.qualityGoal)
        chips << chip(quality + QStringLiteral("% 质量"), studioTaskRole::score);
    column->addWidget(wrappingFooter(chips, buildPointsChip(a, p)));
}

// With oneLine the value is kept on a single unwrapped line, as used for a page's title and URL,
// so a long address cannot make the card taller. Otherwise it wraps.
QWidget* labelledCardRow(const QString& label, const QString& value, const StudioTaskPalette& p, bool oneLine)
{
    auto* row = new QWidget;
    auto* line = knowledgeRow(row, spaceStep::kXsSm);
    auto* name =
        new KnowledgeText(label + QLatin1Char(':'),
                          {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption, 500}, .wrap = false});
    name->setFixedWidth(kCardMemberNameWidth);
    // Top alignment keeps the label beside the first line of a value that wraps over several.
    line->addWidget(name, 0, Qt::AlignTop);
    line->addWidget(new KnowledgeText(value, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption},
                                              .wrap = !oneLine,
                                              .maxLines = oneLine ? 1 : 0}),
                    1);
    return row;
}

QWidget* briefColumn(const QString& label, int icon, QColor iconColour, QWidget* body, const StudioTaskPalette& p)
{
    auto* box = new QWidget;
    auto* col = knowledgeColumn(box, spaceStep::kXsSm);
    // A row made without a widget has no owner until it is added to another layout; its widgets
    // get their parent once that chain ends in a widget's layout. It therefore has to be passed to
    // addLayout, as happens below.
    auto* head = knowledgeRow(nullptr, spaceStep::kXs);
    head->addWidget(materialIcon(icon, 12, iconColour));
    head->addWidget(new KnowledgeText(label, {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kMicro, 600},
                                              .wrap = false}),
                    1);
    col->addLayout(head);
    col->addWidget(body);
    // Takes up the spare height at the bottom, so two columns side by side both start at the top
    // even when one body is shorter.
    col->addStretch(1);
    return box;
}

void contentBriefContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const ContentBriefData brief = ContentBriefData::fromJson(a.data);
    // The tints are weaker in the dark theme, here 0.08 against 0.10; the gradient's end colour
    // and the keyword chips follow the same pattern.
    auto* block = new KnowledgeBlock(withAlpha(p.brief, p.dark ? 0.08 : 0.10), withAlpha(p.brief, 0.25), 12);
    block->setGradientEnd(withAlpha(p.keyword, p.dark ? 0.06 : 0.08));
    QVBoxLayout* blockLayout = blockColumn(block, 10);
    auto* top = knowledgeRow(nullptr, spaceStep::kXsSm);
    auto* iconBox = new KnowledgeBlock(withAlpha(p.brief, 0.12), QColor(), 6);
    knowledgeRow(iconBox, 0, spaceStep::kXsMinus)->addWidget(materialIcon(material::kAutoAwesome, 14, p.brief));
    top->addWidget(iconBox);
    top->addWidget(new KnowledgeText(QStringLiteral("创作分析报告"),
                                     {.format = {studioTaskRole::brief, typeStep::kBodySmall, 600}, .wrap = false}),
                   1);
    blockLayout->addLayout(top);
    auto* columns = knowledgeRow(nullptr, spaceStep::kMd);
    columns->addWidget(
        briefColumn(
            QStringLiteral("分析主题"), material::kLightbulbOutline, p.brief,
            new KnowledgeText(brief.topic, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption, 500}}), p),
        1);
    auto* keywords = new QWidget;
    auto* keywordWrap = new WrapLayout(spaceStep::kXs, spaceStep::kXs, keywords);
    keywordWrap->setContentsMargins(0, 0, 0, 0);
    // Shows the first three keywords without a note about the others; the full number is in the
    // footer's first chip. With no keywords the column keeps its heading over an empty area.
    for (qsizetype i = 0; i < brief.keywords.size() && i < kCardKeywordChips; ++i) {
        auto* c = new KnowledgeChip(brief.keywords[i], studioTaskRole::keyword, kCardKeywordChipSize, p.dark ? 0.08 : 0.10, 0.20, 6);
        c->setObjectName(QStringLiteral("briefKeywordChip"));
        keywordWrap->addWidget(c);
    }
    columns->addWidget(briefColumn(QStringLiteral("核心关键词"), material::kLocalOffer, p.keyword, keywords, p), 1);
    blockLayout->addLayout(columns);
    column->addWidget(block);

    // The block is built only when there is at least one row to put in it, so a brief with none of
    // the three leaves no empty box.
    if (brief.style || brief.audience || brief.objective) {
        auto* details =
            new KnowledgeBlock(p.dark ? withAlpha(p.knowledgeNeutralFill, 0.4) : withAlpha(p.strategy, 0.05),
                               withAlpha(p.strategy, 0.2), 10);
        QVBoxLayout* rows = blockColumn(details, 6);
        if (brief.style)
            rows->addWidget(labelledCardRow(QStringLiteral("风格"), *brief.style, p, false));
        if (brief.audience)
            rows->addWidget(labelledCardRow(QStringLiteral("受众"), *brief.audience, p, false));
        if (brief.objective)
            rows->addWidget(labelledCardRow(QStringLiteral("目标"), *brief.objective, p, false));
        column->addWidget(details);
    }

    // Laid out by hand instead of with wrappingFooter, because the chips have fixed places: the
    // keyword count and objective in the first line, style and audience in the second. The points
    // chip sits at the bottom right beside both.
    auto* footer = new QWidget;
    auto* footerRow = knowledgeRow(footer, spaceStep::kSm);
    auto* lines = knowledgeColumn(nullptr, spaceStep::kSm);
    auto* first = knowledgeRow(nullptr, spaceStep::kSm);
    first->addWidget(chip(QString::number(brief.keywords.size()) + QStringLiteral(" 个关键词"), studioTaskRole::keyword));
    // The objective and the audience were shown in full in the details block, so the footer passes
    // them through cutKnowledgeText, with limits of 12 and 10. The style goes in uncut.
    if (brief.objective)
        first->addWidget(chip(cutKnowledgeText(*brief.objective, 12), studioTaskRole::brief));
    // The trailing stretch holds the chips to the left at their own width; without it they would
    // be spread over the row.
    first->addStretch(1);
    lines->addLayout(first);
    if (brief.style || brief.audience) {
        auto* second = knowledgeRow(nullptr, spaceStep::kSm);
        if (brief.style)
            second->addWidget(chip(*brief.style, studioTaskRole::strategy));
        if (brief.audience)
            second->addWidget(chip(cutKnowledgeText(*brief.audience, 10), studioTaskRole::audience));
        second->addStretch(1);
        lines->addLayout(second);
    }
    footerRow->addLayout(lines, 1);
    footerRow->addWidget(buildPointsChip(a, p), 0, Qt::AlignBottom);
    column->addWidget(footer);
}

void taskLogContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const TaskLogData log = TaskLogData::fromJson(a.data);
    auto* console = new KnowledgeBlock(p.console, withAlpha(p.collaboration, 0.3), 10);
    QVBoxLayout* consoleColumn = blockColumn(console, 0);
    auto* shown = new QWidget;
    // A ceiling on top of the limits on entries and lines: four entries of up to two lines each
    // may still not take more than 120 px.
    shown->setMaximumHeight(kCardLogHeight);
    auto* shownColumn = knowledgeColumn(shown, 0);
    // The type is named because std::min needs both arguments to be of one type, and the constant
    // is an int while the list's size is a qsizetype.
    const qsizetype count = std::min<qsizetype>(log.workflowLog.size(), kCardLogLines);
    for (qsizetype i = 0; i < count; ++i) {
        auto* entry = new KnowledgeText(
            log.workflowLog[i], {.format = {studioTaskRole::consoleText, typeStep::kCaptionSmall}, .maxLines = 2});
        entry->setObjectName(QStringLiteral("cardLogLine"));
        entry->setContentsMargins(0, spaceStep::kXsMinus, 0, spaceStep::kXsMinus);
        shownColumn->addWidget(entry);
        // Compares with the length of the whole log, not with the number shown. With six entries a
        // rule also follows the fourth, setting off the note about the two left out; with exactly
        // four the last has none.
        if (i + 1 < log.workflowLog.size()) {
            auto* rule = new KnowledgeBlock(withAlpha(p.consoleText, 0.1), QColor(), 0);
            rule->setObjectName(QStringLiteral("cardLogSeparator"));
            rule->setFixedHeight(1);
            shownColumn->addWidget(rule);
        }
    }
    consoleColumn->addWidget(shown);
    if (log.workflowLog.size() > kCardLogLines)
        consoleColumn->addWidget(
            new KnowledgeText(QStringLiteral("... 还有 %1 条日志").arg(log.workflowLog.size() - kCardLogLines),
                              {.format = {studioTaskRole::knowledgeText, typeStep::kMicro},
                               .colour = withAlpha(p.consoleText, 0.6),
                               .italic = true}));
    column->addWidget(console);
    column->addWidget(
        wrappingFooter({chip(QString::number(log.workflowLog.size()) + QStringLiteral(" 条日志"), studioTaskRole::collaboration)},
                       buildPointsChip(a, p)));
}

// An accent control that opens a link: icon and text on the accent's tint.
QWidget* openLinkControl(const QString& url, const QString& text, QColor accent)
{
    auto* area = new KnowledgeLinkArea(url, accent, 8);
    area->setObjectName(QStringLiteral("cardOpenLink"));
    auto* face = new KnowledgeBlock(withAlpha(accent, 0.10), withAlpha(accent, 0.20), 8);
    // The face fills the link area, so it must let the mouse through for the area beneath to
    // receive the click.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = knowledgeRow(face, spaceStep::kXs);
    row->setContentsMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
    row->addWidget(materialIcon(material::kLink, 14, accent));
    row->addWidget(new KnowledgeText(
        text, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption, 600}, .colour = accent, .wrap = false}));
    knowledgeColumn(area)->addWidget(face);
    return area;
}

// The URL row is there for each page, while the title, preview and most chips depend on what the
// data holds. The footer has two controls at its right end, which is why it does not use
// wrappingFooter.
void webPageContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const WebPageContentData page = WebPageContentData::fromJson(a.data);
    KnowledgeBlock* info = tintedBlock(p.webPage, 10);
    QVBoxLayout* rows = blockColumn(info, 6);
    if (page.name)
        rows->addWidget(labelledCardRow(QStringLiteral("标题"), *page.name, p, true));
    rows->addWidget(labelledCardRow(QStringLiteral("URL"), page.url, p, true));
    column->addWidget(info);
    // Purified text that is present but empty gets no preview block, yet the chip further down
    // still reports it, as "0 字符".
    if (page.purified && !page.purified->isEmpty()) {
        KnowledgeBlock* previewBlock = neutralBlock(p, 0.30, 10);
        auto* preview =
            new KnowledgeText(draftPreviewText(*page.purified),
                              {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}, .maxLines = 4});
        preview->setObjectName(QStringLiteral("artifactPreview"));
        blockColumn(previewBlock)->addWidget(preview);
        column->addWidget(previewBlock);
    }
    QList<QWidget*> chips;
    if (page.name)
        chips << chip(cutKnowledgeText(*page.name, 10), studioTaskRole::webPage);
    // The label is asked for first, so an address for which there is none adds no chip.
    if (!LinkHostChip::labelFor(page.url).isEmpty())
        chips << linkHostChipLabel(page.url);
    if (page.purified)
        chips << chip(QString::number(page.purified->size()) + QStringLiteral(" 字符"), studioTaskRole::information);
    if (page.stats) {
        // A missing or null word count gives no chip. Any other value is shown in its text form,
        // so it need not be stored as a number.
        const auto words = page.stats->find("word_count");
        if (words != page.stats->end() && !words->is_null())
            chips << chip(jsonTextForm(*words) + QStringLiteral(" 词"), studioTaskRole::collaboration);
    }
    auto* footer = new QWidget;
    auto* footerRow = knowledgeRow(footer, spaceStep::kSm);
    auto* left = new QWidget;
    auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, left);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : chips)
        wrap->addWidget(c);
    // Only the chips stretch and wrap; the link control and the points chip keep their own width
    // to the right of them.
    footerRow->addWidget(left, 1, Qt::AlignBottom);
    footerRow->addWidget(openLinkControl(page.url, QStringLiteral("打开页面"), p.webPage), 0, Qt::AlignBottom);
    footerRow->addWidget(buildPointsChip(a, p), 0, Qt::AlignBottom);
    column->addWidget(footer);
}

// The whole tile is one link to the result. The title and the address each stay on one line and
// the snippet on at most two, so tiles keep a similar height whatever the result's text.
QWidget* searchResultTile(const WebSearchResult& result, const StudioTaskPalette& p)
{
    auto* tile = new KnowledgeLinkArea(result.url, p.information, 10);
    tile->setObjectName(QStringLiteral("searchResultTile"));
    auto* face = neutralBlock(p, 0.5, 10);
    // Lets clicks on the title, snippet or address fall through to the link area, as in
    // openLinkControl.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    QVBoxLayout* col = blockColumn(face, 4, 10);
    col->addWidget(
        new KnowledgeText(result.title, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall, 600},
                                         .wrap = false,
                                         .maxLines = 1,
                                         .underline = true}));
    if (result.snippet)
        col->addWidget(new KnowledgeText(
            *result.snippet,
            {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaptionSmall}, .maxLines = 2}));
    auto* urlRow = knowledgeRow(nullptr, spaceStep::kXs);
    urlRow->addWidget(materialIcon(material::kLanguage, 10, p.information));
    urlRow->addWidget(
        new KnowledgeText(result.url,
                          {.format = {studioTaskRole::information, typeStep::kMicro}, .wrap = false, .maxLines = 1}),
        1);
    col->addLayout(urlRow);
    knowledgeColumn(tile)->addWidget(face);
    return tile;
}

void webSourcesContent(QVBoxLayout* column, const KnowledgeArtifact& a, const StudioTaskPalette& p)
{
    const WebSearchData search = WebSearchData::fromJson(a.data);
    KnowledgeBlock* outer = tintedBlock(p.brief, 10);
    KnowledgeBlock* inner = tintedBlock(p.brief, 8);
    blockColumn(inner, 0, 10)
        ->addWidget(new KnowledgeText(QLatin1Char('"') + search.query + QLatin1Char('"'),
                                      {.format = {studioTaskRole::knowledgeText, typeStep::kBody, 600}}));
    blockColumn(outer, 0, 8)->addWidget(inner);
    column->addWidget(outer);

    KnowledgeBlock* results = tintedBlock(p.information, 10);
    QVBoxLayout* list = blockColumn(results, 12);
    list->addWidget(
        new KnowledgeText(QStringLiteral("搜索结果 (%1)").arg(search.results.size()),
                          {.format = {studioTaskRole::information, typeStep::kCaption, 600}, .wrap = false}));
    // With ten results, three become tiles and the note below reports the other seven. The heading
    // and the footer chip count all ten.
    for (qsizetype i = 0; i < search.results.size() && i < kCardResultTiles; ++i)
        list->addWidget(searchResultTile(search.results[i], p));
    if (search.results.size() > kCardResultTiles)
        list->addWidget(new KnowledgeText(
            QStringLiteral("... 还有 %1 个结果").arg(search.results.size() - kCardResultTiles),
            {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaptionSmall}, .italic = true}));
    column->addWidget(results);

    QList<QWidget*> chips{chip(cutKnowledgeText(search.query, 12), studioTaskRole::brief),
                          chip(QString::number(search.results.size()) + QStringLiteral(" 个结果"), studioTaskRole::information)};
    // The emptiness test has to come first, since first() may not be called on an empty list. The
    // host chip stands for the first result alone, even when the others lie on different hosts.
    if (!search.results.isEmpty() && !LinkHostChip::labelFor(search.results.first().url).isEmpty())
        chips << linkHostChipLabel(search.results.first().url);
    column->addWidget(wrappingFooter(chips, buildPointsChip(a, p)));
}

} // namespace

// Keeps its own copy of the artifact and palette because painting needs the type's colour and the
// surface colour for as long as the card lives. The text and blocks come from buildArtifactCard,
// so a card constructed directly is blank.
ArtifactCard::ArtifactCard(KnowledgeArtifact artifact, std::function<void()> onTap, StudioTaskPalette palette,
                           QWidget* parent)
    : TapArea(std::move(onTap), parent), artifact_(std::move(artifact)), palette_(palette)
{
    setObjectName(QStringLiteral("artifactCard"));
}

void ArtifactCard::paintEvent(QPaintEvent*)
{
    // The same look under the pointer and pressed: the card shows no reaction.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor typeColour = knowledgeArtifactTypeColor(artifact_.type);
    // Leaves room for the shadow inside the widget, since painting is clipped to it. For a card of
    // 200 by 100 the surface spans x 6 to 194 and y 2 to 90. Moved down by 4 and widened by the
    // outermost ring of 6, the shadow covers exactly 0 to 200 and 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(kCardShadowBlur / 2.0, kCardShadowBlur / 2.0 - kCardShadowDrop,
                                               -kCardShadowBlur / 2.0, -kCardShadowBlur / 2.0 - kCardShadowDrop);
    painter.setPen(Qt::NoPen);
    // A soft shadow: rings that fade outwards, 4 px down.
    for (int ring = kCardShadowBlur / 2; ring > 0; --ring) {
        // Each of the six rings has an alpha of 0.01. They overlap, so the tint adds up to about
        // 0.06 next to the surface, where all of them lie, and falls to 0.01 at the outer edge.
        painter.setBrush(withAlpha(typeColour, 0.06 / (kCardShadowBlur / 2.0)));
        const QRectF shade = box.translated(0, kCardShadowDrop).adjusted(-ring, -ring, ring, ring);
        // The radius grows with the ring, which keeps its corners concentric with those of the
        // surface.
        painter.drawRoundedRect(shade, kCardRadius + ring, kCardRadius + ring);
    }
    painter.setPen(QPen(withAlpha(typeColour, 0.12), 1));
    // Painted after the rings, so the surface covers the part of the shadow that lies under it.
    painter.setBrush(palette_.cardSurface);
    painter.drawRoundedRect(box, kCardRadius, kCardRadius);
}

// Returns null when the artifact's data cannot be turned into content, so callers must check
// before adding the card to a layout. Without a parent the returned card belongs to the caller.
ArtifactCard* buildArtifactCard(const KnowledgeArtifact& artifact, std::function<void()> onTap,
                                const StudioTaskPalette& palette, QWidget* parent)
{
    auto* card = new ArtifactCard(artifact, std::move(onTap), palette, parent);
    auto* column = static_cast<QVBoxLayout*>(knowledgeColumn(card, kCardGap));
    const int inset = kCardShadowBlur / 2;
    // Mirrors the insets of paintEvent so that the content lies 20 px inside the painted surface
    // on each side. The margins come to 26 left and right, 22 at the top and 30 at the bottom;
    // less the surface's own insets of 6, 2 and 10, each leaves 20.
    column->setContentsMargins(kCardPadding + inset, kCardPadding + inset - kCardShadowDrop, kCardPadding + inset,
                               kCardPadding + inset + kCardShadowDrop);
    auto* title =
        new KnowledgeText(artifact.name, {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 700}});
    title->setObjectName(QStringLiteral("artifactCardTitle"));
    column->addWidget(title);
    // Covers parsing and building together, so a failure halfway through never leaves a partly
    // filled card on the page.
    try {
        switch (artifact.type) {
        case KnowledgeArtifactType::analysisReport:
            analysisReportContent(column, artifact, palette);
            break;
        case KnowledgeArtifactType::collaborationPlan:
            collaborationPlanContent(column, artifact, palette);
            break;
        case KnowledgeArtifactType::requirementAnalysis:
            contentBriefContent(column, artifact, palette);
            break;
        case KnowledgeArtifactType::scratchpad:
            taskLogContent(column, artifact, palette);
            break;
        case KnowledgeArtifactType::webPageContent:
            webPageContent(column, artifact, palette);
            break;
        case KnowledgeArtifactType::webSourceList:
            webSourcesContent(column, artifact, palette);
            break;
        default:
            // Drafts and types not listed above are read as an article draft.
            articleDraftContent(column, artifact, palette);
            break;
        }
    } catch (const std::exception&) {
        // Deleting the card also deletes the title and the blocks already placed in its column, as
        // they are its children.
        delete card;
        return nullptr;
    }
    return card;
}

// Text of up to 120 characters comes back whole. Longer text is cut to 120 and then, if possible,
// after its last full stop, which must lie beyond index 80 so that the preview does not get too
// short. A stop at index 85 gives 86 characters and no ellipsis; without a fitting stop the result
// is 120 characters and "...".
QString synthesisPreviewText(const QString& text)
{
    constexpr qsizetype limit = 120;
    constexpr qsizetype after = 80;
    if (text.size() <= limit)
        return text;
    const QString head = text.left(limit);
    // The order sets the preference: a Chinese full stop at index 85 wins over a Latin one at 110.
    for (const QChar end : {QChar(u'。'), QChar(u'.')}) {
        const qsizetype at = head.lastIndexOf(end);
        if (at > after)
            return head.left(at + 1);
    }
    return head + QStringLiteral("...");
}

// Works like synthesisPreviewText with limits of 150 and 100, but tries a paragraph break before
// the full stops. It serves article drafts and the purified text of web pages.
QString draftPreviewText(const QString& text)
{
    constexpr qsizetype limit = 150;
    constexpr qsizetype after = 100;
    if (text.size() <= limit)
        return text;
    const QString head = text.left(limit);
    const qsizetype paragraph = head.lastIndexOf(QStringLiteral("\n\n"));
    // The break itself is dropped: one at index 120 leaves the 120 characters before it. A break
    // at 100 or earlier is passed over and the full stops are tried instead.
    if (paragraph > after)
        return head.left(paragraph);
    for (const QChar end : {QChar(u'。'), QChar(u'.')}) {
        const qsizetype at = head.lastIndexOf(end);
        if (at > after)
            return head.left(at + 1);
    }
    return head + QStringLiteral("...");
}

QWidget* buildPointsChip(const KnowledgeArtifact& artifact, const StudioTaskPalette& palette)
{
    // Shown for zero points too. The chip has no parent here; the footer layout that receives it
    // gives it one, so each call must place its result.
    auto* c =
        new KnowledgeChip(QString::number(artifact.finalDeductionPower) + QStringLiteral(" 积分"), studioTaskRole::score);
    c->setObjectName(QStringLiteral("artifactPointsChip"));
    return c;
}

} // namespace mofan
