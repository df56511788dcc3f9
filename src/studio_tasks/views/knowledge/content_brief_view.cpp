/*
 * Turns the JSON data of a content brief into a column of tinted cards for its detail dialog.
 * buildArtifactContent() parses the data once, then passes the result and one BriefBuilder to the
 * functions for the header card, the goals card and the remaining panel cards, which add their
 * widgets in the order they appear on screen. The free-form maps of the brief all take the same
 * path: mapBlock() checks the map, entryRows() makes one row per entry, briefKeyLabel() finds the
 * label and briefValueText() flattens the value into text. The builder shares nothing between
 * calls but the palette it refers to.
 */
#include "studio_tasks/views/knowledge/content_brief_view.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/value.h"

#include <QBoxLayout>

#include <string_view>

namespace mofan {

namespace {

// The width of the names in the map entries; long labels wrap within it, and the values line up to
// the right of it. The style row of the goals card has its own, narrower width below.
constexpr int kBriefNameWidth = 100;
constexpr int kBriefBasicsNameWidth = 80;

// One known key of one map. The table is part of the lookup, since the same key can carry a
// different label in another map. The label has to be zero-terminated, as it is read without a
// length.
struct KeyLabel {
    BriefLabels table;
    std::string_view key;
    const char16_t* label;
};

// Searched from top to bottom by table and exact key. "compliance_notes" is listed twice on
// purpose of that pairing: under platform it reads "平台规范注意事项", under sensitivity "合规建议". A key
// that is not listed still gets a label, made from the key itself by briefKeyLabel().
constexpr KeyLabel kLabels[] = {
    {BriefLabels::audience, "segments", u"用户群体细分"},
    {BriefLabels::audience, "scenarios", u"使用场景分析"},
    {BriefLabels::audience, "objections", u"潜在异议"},
    {BriefLabels::audience, "counter_suggestions", u"应对策略"},
    {BriefLabels::emotion, "primary_emotion", u"主导情感"},
    {BriefLabels::emotion, "intensity_level", u"情感强度"},
    {BriefLabels::emotion, "emotional_journey", u"情感发展路径"},
    {BriefLabels::structure, "hook_strategy", u"开篇吸引策略"},
    {BriefLabels::structure, "rhythm_control", u"内容节奏设计"},
    {BriefLabels::structure, "call_to_action", u"结尾转化设计"},
    {BriefLabels::data, "key_metrics", u"关键数据指标"},
    {BriefLabels::data, "authority_sources", u"权威信息来源"},
    {BriefLabels::data, "visualization_suggestions", u"可视化建议"},
    {BriefLabels::distribution, "primary_channels", u"主要传播渠道"},
    {BriefLabels::distribution, "optimal_timing", u"最佳发布时机"},
    {BriefLabels::distribution, "engagement_tactics", u"互动引导机制"},
    {BriefLabels::platform, "platforms", u"目标平台"},
    {BriefLabels::platform, "content_formats", u"内容形式建议"},
    {BriefLabels::platform, "title_strategy", u"标题策略"},
    {BriefLabels::platform, "cover_strategy", u"封面策略"},
    {BriefLabels::platform, "length_guideline", u"内容长度建议"},
    {BriefLabels::platform, "compliance_notes", u"平台规范注意事项"},
    {BriefLabels::sensitivity, "risk_level", u"敏感度等级"},
    {BriefLabels::sensitivity, "risk_points", u"潜在风险点"},
    {BriefLabels::sensitivity, "compliance_notes", u"合规建议"},
};

// printJson() appends to a text; this returns the value on its own, for use inside a longer
// expression.
QString printed(const Json& value)
{
    QString out;
    printJson(out, value);
    return out;
}

// False for a missing map, for a value that is not an object and for {}. A true result is what
// makes it valid to dereference the map and to go through its entries by key.
bool hasEntries(const Nullable<Json>& map)
{
    return map && map->is_object() && !map->empty();
}

// Makes the parts that the cards have in common: the card with its heading, the inner panel, the
// sub-header and the rows of a map. It refers to the palette and does not copy it, so the palette
// has to outlive the builder.
class BriefBuilder {
public:
    explicit BriefBuilder(const StudioTaskPalette& palette) : p(palette) {}

    // Returns the card for the caller to place and hands out, through `inside`, the column below
    // the heading where the content goes. `inside` is written without a check and must not be
    // null.
    KnowledgeBlock* card(QColor accent, int icon, const QString& title, QBoxLayout** inside)
    {
        KnowledgeBlock* card = tintedBlock(accent, 12);
        card->setObjectName(QStringLiteral("briefCard"));
        auto* column = knowledgeColumn(card, spaceStep::kLg, spaceStep::kLg);
        auto* heading = new QWidget;
        auto* row = knowledgeRow(heading, spaceStep::kSm);
        // The tint behind the icon is weaker on a dark palette, 0.10 instead of 0.20; the header
        // card uses the same pair.
        auto* iconBox = new KnowledgeBlock(withAlpha(accent, p.dark ? 0.10 : 0.20), QColor(), 6);
        knowledgeRow(iconBox, 0, spaceStep::kSm)->addWidget(materialIcon(icon, 18, accent));
        row->addWidget(iconBox);
        row->addWidget(new KnowledgeText(title, {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600},
                                                 .colour = accent}),
                       1);
        column->addWidget(heading);
        *inside = column;
        return card;
    }

    // Comes without a layout; the caller has to put a row or a column on it before adding content.
    // The border is tinted with the accent of the surrounding block.
    KnowledgeBlock* panel(QColor accent, double borderAlpha = 0.10)
    {
        return new KnowledgeBlock(p.briefPanel, withAlpha(accent, borderAlpha), 8);
    }

    QWidget* subHeader(QColor accent, int icon, const QString& title)
    {
        auto* header = new QWidget;
        auto* row = knowledgeRow(header, spaceStep::kXs);
        row->addWidget(materialIcon(icon, 16, accent));
        row->addWidget(new KnowledgeText(title, {.format = {studioTaskRole::knowledgeText, typeStep::kBody, 600}}), 1);
        return header;
    }

    // Expects an object; mapBlock() has checked that before it calls. Rows come in the order in
    // which the map gives its entries, and a gap follows each of them, the last one too.
    void entryRows(QBoxLayout* column, const Json& map, BriefLabels labels)
    {
        for (const auto& [key, value] : map.items()) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("briefEntry"));
            auto* layout = knowledgeRow(row);
            auto* name =
                new KnowledgeText(briefKeyLabel(QString::fromStdString(key), labels),
                                  {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall, 500}});
            // Fixed so that the values of all rows begin at the same x, whatever the length of the
            // label.
            name->setFixedWidth(kBriefNameWidth);
            layout->addWidget(name, 0, Qt::AlignTop);
            layout->addWidget(new KnowledgeText(briefValueText(value),
                                                {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}),
                              1, Qt::AlignTop);
            column->addWidget(row);
            column->addSpacing(spaceStep::kSm);
        }
    }

    // The sub-header and the entries; the trailing 12 unless `last`.
    void mapBlock(QBoxLayout* column, QColor accent, int icon, const QString& title, const Nullable<Json>& map,
                  BriefLabels labels, bool last)
    {
        // Leaves before the sub-header is added, so a map without entries puts neither a title nor
        // a gap into the panel.
        if (!hasEntries(map))
            return;
        column->addWidget(subHeader(accent, icon, title));
        column->addSpacing(spaceStep::kSm);
        entryRows(column, *map, labels);
        if (!last)
            column->addSpacing(spaceStep::kMd);
    }

    const StudioTaskPalette& p;
};

// The header card's topic and keywords panel.
QWidget* briefTopicPanel(const StudioTaskPalette& p, const ContentBriefData& brief)
{
    auto* topicPanel = new KnowledgeBlock(p.briefTopicPanel, withAlpha(p.brief, 0.10), 8);
    auto* columns = knowledgeRow(topicPanel, spaceStep::kLg, spaceStep::kMd);
    // Makes the small icon and caption line above each half; the text takes the stretch, which
    // keeps the icon at the left edge.
    auto labelRow = [&](int icon, QColor colour, const QString& text) {
        auto* row = new QWidget;
        auto* layout = knowledgeRow(row, spaceStep::kXs);
        layout->addWidget(materialIcon(icon, 16, colour));
        layout->addWidget(
            new KnowledgeText(text, {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall, 600}}),
            1);
        return row;
    };
    auto* left = new QWidget;
    auto* leftColumn = knowledgeColumn(left, spaceStep::kXs);
    leftColumn->addWidget(labelRow(material::kFlag, p.brief, QStringLiteral("分析主题")));
    auto* topic = new KnowledgeText(brief.topic, {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600}});
    topic->setObjectName(QStringLiteral("briefTopic"));
    leftColumn->addWidget(topic);
    leftColumn->addStretch(1);
    auto* right = new QWidget;
    auto* rightColumn = knowledgeColumn(right, spaceStep::kXs);
    rightColumn->addWidget(labelRow(material::kLocalOffer, p.keyword, QStringLiteral("核心关键词")));
    // An empty list is replaced by an italic note, so the caption "核心关键词" does not stand above
    // nothing.
    if (brief.keywords.isEmpty()) {
        rightColumn->addWidget(new KnowledgeText(
            QStringLiteral("暂无策略关键词"),
            {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kCaption}, .italic = true}));
    } else {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(spaceStep::kXs, spaceStep::kXs, chips);
        for (const QString& keyword : brief.keywords) {
            auto* chip = new KnowledgeChip(keyword, studioTaskRole::keyword, typeStep::kCaptionSmall, p.dark ? 0.08 : 0.15, 0.30, 6);
            chip->setObjectName(QStringLiteral("briefKeyword"));
            chip->setPadding(QMargins(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs));
            wrap->addWidget(chip);
        }
        rightColumn->addWidget(chips);
    }
    rightColumn->addStretch(1);
    columns->addWidget(left, 1, Qt::AlignTop);
    columns->addWidget(right, 1, Qt::AlignTop);
    return topicPanel;
}

// 1: the header card with the topic and keywords.
QWidget* briefHeaderCard(const StudioTaskPalette& p, const ContentBriefData& brief)
{
    auto* header = new KnowledgeBlock(withAlpha(p.brief, 0.15), withAlpha(p.brief, 0.25), 12);
    header->setGradientEnd(withAlpha(p.keyword, 0.08));
    header->setObjectName(QStringLiteral("briefCard"));
    auto* headerColumn = knowledgeColumn(header, 0, spaceStep::kLg);
    auto* titleRow = new QWidget;
    auto* titleLayout = knowledgeRow(titleRow, spaceStep::kMd);
    auto* iconBox = new KnowledgeBlock(withAlpha(p.brief, p.dark ? 0.10 : 0.20), QColor(), 6);
    knowledgeRow(iconBox, 0, spaceStep::kSm)->addWidget(materialIcon(material::kPsychology, 24, p.brief));
    titleLayout->addWidget(iconBox);
    auto* titles = new QWidget;
    auto* titleColumn = knowledgeColumn(titles, spaceStep::kXs);
    titleColumn->addWidget(new KnowledgeText(QStringLiteral("创作分析报告"),
                                             {.format = {studioTaskRole::brief, typeStep::kHeadlineSmall, 700}}));
    titleColumn->addWidget(
        new KnowledgeText(QStringLiteral("基于深入分析为您提供的完整内容创作指导方案"),
                          {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall}}));
    titleLayout->addWidget(titles, 1);
    headerColumn->addWidget(titleRow);
    headerColumn->addSpacing(spaceStep::kLg);
    headerColumn->addWidget(briefTopicPanel(p, brief));
    return header;
}

// 2: the objective and the basic requirements, each in a panel of its own.
QWidget* briefGoalsCard(BriefBuilder& b, const StudioTaskPalette& p, const ContentBriefData& brief)
{
    QBoxLayout* inside = nullptr;
    // card() sets `inside` here, so nothing may be added through it before this call.
    KnowledgeBlock* goals = b.card(p.analysis, material::kFlag, QStringLiteral("分析目标与核心要求"), &inside);
    if (brief.objective) {
        KnowledgeBlock* objective = b.panel(p.analysis);
        auto* objectiveColumn = knowledgeColumn(objective, 0, spaceStep::kMd);
        objectiveColumn->addWidget(b.subHeader(p.analysis, material::kFlag, QStringLiteral("分析目标")));
        objectiveColumn->addSpacing(spaceStep::kSm);
        objectiveColumn->addWidget(
            new KnowledgeText(*brief.objective, {.format = {studioTaskRole::knowledgeText, typeStep::kBody}}));
        inside->addWidget(objective);
        inside->addSpacing(spaceStep::kMd);
    }
    KnowledgeBlock* basics = b.panel(p.keyword);
    auto* basicsColumn = knowledgeColumn(basics, 0, spaceStep::kMd);
    basicsColumn->addWidget(b.subHeader(p.keyword, material::kChecklist, QStringLiteral("基础要求")));
    basicsColumn->addSpacing(spaceStep::kMd);
    if (brief.style) {
        auto* row = new QWidget;
        auto* layout = knowledgeRow(row);
        auto* name = new KnowledgeText(QStringLiteral("内容风格:"),
                                       {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBodySmall, 500}});
        name->setFixedWidth(kBriefBasicsNameWidth);
        layout->addWidget(name, 0, Qt::AlignTop);
        layout->addWidget(
            new KnowledgeText(*brief.style, {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}}), 1,
            Qt::AlignTop);
        basicsColumn->addWidget(row);
        basicsColumn->addSpacing(spaceStep::kSm);
    }
    inside->addWidget(basics);

    return goals;
}

// 3 to 8: one panel each of sub-blocks.
void addBriefPanelCards(QBoxLayout* column, BriefBuilder& b, const StudioTaskPalette& p, const ContentBriefData& brief)
{
    QBoxLayout* inside = nullptr;
    // Each call points `inside` at the column of its own new card. `fill` runs before panelCard()
    // returns and is not kept, which is why the callers can capture by reference. It gets the
    // accent passed back, so the colour is named once per card.
    auto panelCard = [&](QColor accent, int icon, const QString& title, auto fill) {
        KnowledgeBlock* card = b.card(accent, icon, title, &inside);
        KnowledgeBlock* panel = b.panel(accent);
        auto* panelColumn = knowledgeColumn(panel, 0, spaceStep::kMd);
        fill(panelColumn, accent);
        inside->addWidget(panel);
        column->addWidget(card);
    };
    panelCard(p.audience, material::kStudioPeople, QStringLiteral("受众洞察分析"), [&](QBoxLayout* c, QColor a) {
        if (brief.audience) {
            c->addWidget(b.subHeader(a, material::kGroups, QStringLiteral("核心用户群体")));
            c->addSpacing(spaceStep::kSm);
            c->addWidget(
                new KnowledgeText(*brief.audience, {.format = {studioTaskRole::knowledgeText, typeStep::kBody}}));
            c->addSpacing(spaceStep::kMd);
        }
        // Ends the panel, so it is marked as last and adds no trailing gap; the audience text
        // above brings the gap between the two.
        b.mapBlock(c, a, material::kPerson, QStringLiteral("用户画像分析"), brief.audienceProfile, BriefLabels::audience,
                   true);
    });
    panelCard(p.member, material::kEmojiEmotions, QStringLiteral("情感设计策略"), [&](QBoxLayout* c, QColor a) {
        b.mapBlock(c, a, material::kEmojiEmotions, QStringLiteral("情感设计"), brief.emotionalTone, BriefLabels::emotion,
                   false);
    });
    panelCard(p.score, material::kDashboard, QStringLiteral("内容架构设计"), [&](QBoxLayout* c, QColor a) {
        b.mapBlock(c, a, material::kDashboard, QStringLiteral("内容架构"), brief.contentStructure,
                   BriefLabels::structure, false);
    });
    panelCard(p.collaboration, material::kBarChart, QStringLiteral("数据支撑需求"), [&](QBoxLayout* c, QColor a) {
        b.mapBlock(c, a, material::kTableChart, QStringLiteral("数据支撑"), brief.dataRequirements, BriefLabels::data,
                   false);
    });
    // The only card with two maps: the first is not marked as last, so its trailing gap separates
    // it from the second. When the first map has no entries that gap goes too, and the second
    // starts at the top of the panel.
    panelCard(p.propagation, material::kCampaign, QStringLiteral("传播策略规划"), [&](QBoxLayout* c, QColor a) {
        b.mapBlock(c, a, material::kSend, QStringLiteral("传播策略"), brief.distributionStrategy,
                   BriefLabels::distribution, false);
        b.mapBlock(c, a, material::kLanguage, QStringLiteral("平台适配"), brief.platformAdaptation, BriefLabels::platform,
                   true);
    });
    panelCard(p.sensitivity, material::kWarning, QStringLiteral("敏感度评估报告"), [&](QBoxLayout* c, QColor a) {
        // Tested here although mapBlock() tests it again, because this card has to choose between
        // the entries and the message below. Any entry counts, whatever its value: {"risk_level":
        // "low"} shows the table, while a missing assessment or {} shows the message.
        if (hasEntries(brief.sensitivityAssessment)) {
            b.mapBlock(c, a, material::kError, QStringLiteral("风险评估"), brief.sensitivityAssessment,
                       BriefLabels::sensitivity, true);
            return;
        }
        // The one panel with a stronger border than the default, 0.20 against 0.10.
        KnowledgeBlock* clear = b.panel(p.analysis, 0.20);
        auto* row = knowledgeRow(clear, spaceStep::kSm, spaceStep::kMd);
        row->addWidget(materialIcon(material::kCheckCircle, 18, p.analysis));
        row->addWidget(new KnowledgeText(QStringLiteral("恭喜！本次内容策略未发现明显风险因素"),
                                         {.format = {studioTaskRole::analysis, typeStep::kBody, 600}}),
                       1);
        c->addWidget(clear);
    });
}

} // namespace

// Flattens one level itself and leaves deeper values to printJson(). ["a", "b"] becomes "a, b",
// {"x": 1, "y": 2} becomes "x: 1; y: 2", and an empty list or object gives an empty text. "无"
// stands only for a value that is null as a whole; a null inside a list goes through printJson().
// The keys of an inner object are shown raw, without a label lookup.
QString briefValueText(const Json& value)
{
    if (value.is_null())
        return QStringLiteral("无");
    QString out;
    // Puts the separator before each item but the first, so none is left at the end; the list and
    // the object branch share it, as only one of them runs.
    bool first = true;
    if (value.is_array()) {
        for (const Json& item : value) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            printJson(out, item);
        }
        return out;
    }
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (!first)
                out += QLatin1String("; ");
            first = false;
            out += QString::fromStdString(key) + QLatin1String(": ") + printed(item);
        }
        return out;
    }
    return printed(value);
}

// Looks for the key in the given table only, then falls back to a readable form of it:
// "brand_voice" is in no table, so it becomes "brand voice" and goes through humanizeKey().
QString briefKeyLabel(const QString& key, BriefLabels labels)
{
    // Kept in a named variable because the string_view in the loop points into its bytes; the
    // table holds narrow strings, so the key is compared as UTF-8.
    const QByteArray utf8 = key.toUtf8();
    for (const KeyLabel& entry : kLabels)
        if (entry.table == labels && entry.key == std::string_view(utf8.constData(), utf8.size()))
            return QString::fromUtf16(entry.label);
    // replace() changes the text in place, so it works on a copy and leaves the caller's key
    // alone.
    QString spaced = key;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return humanizeKey(spaced);
}

ContentBriefView::ContentBriefView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                                   int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    // Has to wait for this constructor's body: while the base class is being constructed, a
    // virtual call would not reach the buildArtifactContent() below.
    build();
}

QWidget* ContentBriefView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    // Parsed into a local that lives as long as the building does. The functions below take it by
    // reference and use it before they return.
    const ContentBriefData brief = ContentBriefData::fromJson(artifact().data);
    BriefBuilder b(p);
    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, spaceStep::kLg);
    column->addWidget(briefHeaderCard(p, brief));
    column->addWidget(briefGoalsCard(b, p, brief));
    addBriefPanelCards(column, b, p, brief);
    // Takes the height left over in a tall dialog, so the cards keep their own heights and stay at
    // the top.
    column->addStretch(1);
    return scrollingDetailContent(content);
}

} // namespace mofan
