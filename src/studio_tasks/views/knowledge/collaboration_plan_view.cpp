/*
 * Turns the JSON data of a collaboration plan into the body of its detail dialog. The constructor
 * starts the base class's build(), and buildArtifactContent() parses the data into a local
 * CollaborationPlanData and stacks section cards in one column, which it hands back inside a
 * scrolling wrapper. Small free functions make the rows, chips and participant cards; they keep no
 * state and return widgets without a parent, so the caller has to put each one into a layout.
 * Optional parts of the plan are tested before use and leave out their row or card when absent.
 */
#include "studio_tasks/views/knowledge/collaboration_plan_view.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/value.h"

#include <QBoxLayout>

#include <cmath>

namespace mofan {

namespace {

// Shared by the label of each labeledRow(), so that the values of rows under one another start at
// the same x.
constexpr int kPlanNameWidth = 80;
constexpr int kPlanMemberDot = 12;
constexpr int kPlanTaskMark = 4;

// Adds the colon itself, so callers pass the bare label: "角色" is shown as "角色:". The value takes
// the remaining width, and both sides are aligned to the top so that the label stays beside the
// first line when the value wraps.
QWidget* labeledRow(const StudioTaskPalette& p, const QString& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = knowledgeRow(row);
    auto* name = new KnowledgeText(label + QLatin1Char(':'),
                                   {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption, 500}});
    name->setFixedWidth(kPlanNameWidth);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(new KnowledgeText(value, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption}}), 1,
                      Qt::AlignTop);
    return row;
}

// Used for both the round of a participant and the soft capabilities, which differ only in the
// accent; a change of size or padding here shows in both places.
KnowledgeChip* roundChip(const QString& text, ColourRole accent)
{
    auto* chip = new KnowledgeChip(text, accent, typeStep::kMicro, 0.10, 0.0, 12);
    chip->setPadding(QMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs));
    return chip;
}

// One participant as a card. The column has no spacing of its own: each optional part adds its gap
// before itself, so a part that is absent leaves no empty space behind.
QWidget* participantCard(const StudioTaskPalette& p, const PlanParticipant& member)
{
    const QColor pink = p.member;
    auto* card = new KnowledgeBlock(withAlpha(p.panel, 0.5), withAlpha(p.outline, 0.2), 8);
    card->setObjectName(QStringLiteral("planParticipant"));
    auto* column = knowledgeColumn(card, 0, spaceStep::kMd);

    auto* header = new QWidget;
    auto* row = knowledgeRow(header, spaceStep::kSm);
    auto* dot = new KnowledgeBlock(withAlpha(pink, 0.3), QColor(), 6);
    dot->setFixedSize(kPlanMemberDot, kPlanMemberDot);
    row->addWidget(dot);
    // Without a name the member's id stands in, so the header has a text to show as long as the
    // plan carries an id.
    row->addWidget(new KnowledgeText(member.memberName.valueOr(member.memberId),
                                     {.format = {studioTaskRole::knowledgeText, typeStep::kBody, 600}}),
                   1);
    row->addWidget(roundChip(QStringLiteral("第%1轮").arg(member.round), studioTaskRole::member));
    column->addWidget(header);

    column->addWidget(labeledRow(p, QStringLiteral("角色"), member.roleDisplay.valueOr(member.role)));
    // Two fallbacks, tried from the inside out: the display name, then the raw role, then "未分配".
    // With no display name and a raw role of "writer" the row reads "writer"; with neither it
    // reads "未分配".
    column->addWidget(labeledRow(p, QStringLiteral("分配角色"),
                                 member.assignedRoleDisplay.valueOr(member.assignedRole.valueOr(QStringLiteral("未分配")))));
    if (member.description) {
        column->addSpacing(spaceStep::kSm);
        column->addWidget(
            new KnowledgeText(*member.description, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}));
    }
    // An absent list and an empty one are treated alike, so the heading "具体任务:" does not appear
    // without a task below it.
    if (member.specificTasks && !member.specificTasks->isEmpty()) {
        column->addSpacing(spaceStep::kSm);
        column->addWidget(new KnowledgeText(QStringLiteral("具体任务:"),
                                            {.format = {studioTaskRole::knowledgeText, typeStep::kCaption, 600}}));
        column->addSpacing(spaceStep::kXs);
        for (const QString& task : *member.specificTasks) {
            auto* line = new QWidget;
            auto* lineRow = knowledgeRow(line, spaceStep::kSm);
            // The square sits 6 below the line's top.
            auto* markHolder = new QWidget;
            auto* holder = knowledgeColumn(markHolder);
            holder->setContentsMargins(0, spaceStep::kXsSm, 0, 0);
            auto* mark = new KnowledgeBlock(withAlpha(pink, 0.5), QColor(), 2);
            mark->setFixedSize(kPlanTaskMark, kPlanTaskMark);
            holder->addWidget(mark);
            // Takes up the height left under the square; without it the layout could spread that
            // height around the square and move it away from the first line of the task.
            holder->addStretch(1);
            lineRow->addWidget(markHolder, 0, Qt::AlignTop);
            lineRow->addWidget(new KnowledgeText(task, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption}}),
                               1, Qt::AlignTop);
            column->addWidget(line);
            // Also added after the last task, so the part that follows stands kXs plus its own kSm
            // below the list.
            column->addSpacing(spaceStep::kXs);
        }
    }
    if (member.qualityCriteria) {
        column->addSpacing(spaceStep::kSm);
        column->addWidget(labeledRow(p, QStringLiteral("质量标准"), *member.qualityCriteria));
    }
    if (member.softCapabilities && !member.softCapabilities->isEmpty()) {
        column->addSpacing(spaceStep::kSm);
        column->addWidget(new KnowledgeText(QStringLiteral("软技能:"),
                                            {.format = {studioTaskRole::knowledgeText, typeStep::kCaption, 600}}));
        column->addSpacing(spaceStep::kXs);
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, chips);
        for (const QString& capability : *member.softCapabilities)
            wrap->addWidget(roundChip(capability, studioTaskRole::collaboration));
        column->addWidget(chips);
    }
    return card;
}

QWidget* qualityGoalRow(const StudioTaskPalette& p, double goal)
{
    auto* row = new QWidget;
    auto* layout = knowledgeRow(row, spaceStep::kMd);
    auto* texts = new QWidget;
    auto* column = knowledgeColumn(texts, spaceStep::kXs);
    // Rounding has to come before the cast, which only cuts off the fraction: 0.29 * 100 is
    // slightly below 29 in a double and would otherwise be shown as 28%.
    const auto percent = static_cast<long long>(std::round(goal * 100));
    column->addWidget(new KnowledgeText(QStringLiteral("%1% 质量标准").arg(percent),
                                        {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600}}));
    column->addWidget(new KnowledgeText(QStringLiteral("目标质量评分"),
                                        {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}}));
    layout->addWidget(texts, 1);
    auto* badge = new KnowledgeBlock(withAlpha(p.score, 0.10), QColor(), 12);
    auto* badgeText = new KnowledgeText(QString::number(goal, 'f', 2),
                                        {.format = {studioTaskRole::score, typeStep::kTitle, 700}, .wrap = false});
    badgeText->setObjectName(QStringLiteral("planQualityBadge"));
    knowledgeRow(badge, 0, spaceStep::kMd)->addWidget(badgeText);
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// The match is exact and case-sensitive: "style" gives "风格", while "Style" comes back as it is.
QString analysisKeyLabel(const QString& key)
{
    static const std::pair<const char*, const char16_t*> labels[] = {
        {"audience", u"受众"}, {"keywords", u"关键词"}, {"objective", u"目标"}, {"style", u"风格"}, {"topic", u"话题"}};
    // fromUtf16() gets no length and reads up to the terminating zero, which the u"" literals in
    // the table have.
    for (const auto& [name, label] : labels)
        if (key == QLatin1String(name))
            return QString::fromUtf16(label);
    return key;
}

// printJson() appends to the text it is given, so it has to start with an empty one.
QString planValueText(const Json& value)
{
    QString out;
    printJson(out, value);
    return out;
}

CollaborationPlanView::CollaborationPlanView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                             ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    // Called here and not left to the base constructor, because a virtual call made while the base
    // is being constructed does not reach this class's buildArtifactContent().
    build();
}

// The widgets are created without a parent; a Qt layout gives them to the widget it is installed
// on when they are added. A widget created here but not added to a layout would leak.
QWidget* CollaborationPlanView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    const CollaborationPlanData plan = CollaborationPlanData::fromJson(artifact().data);
    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, spaceStep::kLg);

    auto* strategy = new QWidget;
    auto* strategyColumn = knowledgeColumn(strategy);
    auto* name = new KnowledgeText(plan.strategyDisplay.valueOr(plan.strategy),
                                   {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600}});
    name->setObjectName(QStringLiteral("planStrategyName"));
    strategyColumn->addWidget(name);
    strategyColumn->addSpacing(spaceStep::kMd);
    strategyColumn->addWidget(labeledRow(p, QStringLiteral("最大轮次"), QStringLiteral("%1 轮").arg(plan.maxRounds)));
    if (plan.strategyDisplay)
        strategyColumn->addWidget(labeledRow(p, QStringLiteral("策略类型"), *plan.strategyDisplay));
    // The palette's purple is #7C3AED and its violet #8B5CF6.
    column->addWidget(buildSectionCard(strategy, p.strategy, material::kGroups, QStringLiteral("协作策略")));

    if (plan.qualityGoal)
        column->addWidget(buildSectionCard(qualityGoalRow(p, *plan.qualityGoal), p.score, material::kStars,
                                           QStringLiteral("质量目标")));

    auto* members = new QWidget;
    auto* memberColumn = knowledgeColumn(members, spaceStep::kMd);
    // The participants card is built even for a plan without participants; the placeholder then
    // keeps it from being an empty frame.
    if (plan.participants.isEmpty())
        memberColumn->addWidget(
            new KnowledgeText(QStringLiteral("暂无参与者信息"),
                              {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBody}, .italic = true}));
    for (const PlanParticipant& member : plan.participants)
        memberColumn->addWidget(participantCard(p, member));
    column->addWidget(buildSectionCard(members, p.member, material::kPerson, QStringLiteral("协作参与者")));

    // Only an object with entries has keys to label. A missing analysis, a list, a bare text or {}
    // gives no card at all.
    if (plan.analysis && plan.analysis->is_object() && !plan.analysis->empty()) {
        auto* rows = new QWidget;
        auto* rowColumn = knowledgeColumn(rows, spaceStep::kSm);
        // Keys without a known label are listed too, under their raw name, so a new key in the
        // data appears without a change here.
        for (const auto& [key, value] : plan.analysis->items())
            rowColumn->addWidget(labeledRow(p, analysisKeyLabel(QString::fromStdString(key)), planValueText(value)));
        column->addWidget(buildSectionCard(rows, p.information, material::kBarChart, QStringLiteral("分析详情")));
    }

    if (plan.summary)
        column->addWidget(buildSectionCard(
            new KnowledgeText(*plan.summary, {.format = {studioTaskRole::knowledgeText, typeStep::kBody}}), p.analysis,
            material::kSummarize, QStringLiteral("计划摘要")));
    // Absorbs the spare height when the plan is shorter than the dialog, so the cards stay
    // together at the top instead of being spread out.
    column->addStretch(1);
    return scrollingDetailContent(content);
}

} // namespace mofan
