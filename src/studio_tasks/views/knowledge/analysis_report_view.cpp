/*
 * Fills the two parts of ArtifactDetailView that differ for an analysis report: the header actions
 * and the body. The constructor hands everything to the base and then calls build(). Each of the
 * two overrides parses the artifact's JSON data afresh, so no parsed report is kept as shared
 * state. The body is one column in which the synthesis takes the spare height, while the objective
 * and the sources are capped.
 */
#include "studio_tasks/views/knowledge/analysis_report_view.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace mofan {

namespace {

constexpr int kReportObjectiveMaxHeight = 120;
constexpr int kReportSourcesMaxHeight = 280;

QScrollArea* boundedScroll(QWidget* content, int maxHeight)
{
    // The Maximum policy makes the size hint the upper limit, so a short list takes no more than
    // its own height; a longer one stops at maxHeight and scrolls inside it.
    QScrollArea* scroll = knowledgeScroll(content);
    scroll->setMaximumHeight(maxHeight);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return scroll;
}

} // namespace

AnalysisReportView::AnalysisReportView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                       ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    // Called here and not left to the base constructor, since while that runs virtual calls do not
    // yet reach this class's overrides.
    build();
}

QList<QWidget*> AnalysisReportView::buildHeaderActions()
{
    const SourceSynthesisData report = SourceSynthesisData::fromJson(artifact().data);
    // What is inserted is the artifact's name and the full synthesis; the objective and the
    // sources are not part of it.
    return {new InsertArticleButton(insertHost(), SourceSynthesisArticle{artifact().name, report.synthesis},
                                    detailFontScale(windowWidth()))};
}

QWidget* AnalysisReportView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    const SourceSynthesisData report = SourceSynthesisData::fromJson(artifact().data);
    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, spaceStep::kLg);

    if (report.objective) {
        auto* text = new KnowledgeText(
            *report.objective, {.format = {studioTaskRole::knowledgeText, typeStep::kBody}, .selectable = true});
        text->setObjectName(QStringLiteral("reportObjective"));
        QWidget* card = buildSectionCard(text, p.analysis, material::kFlag, QStringLiteral("分析目标"));
        card->setMaximumHeight(kReportObjectiveMaxHeight);
        card->setObjectName(QStringLiteral("reportObjectiveCard"));
        column->addWidget(card);
    }

    auto* synthesisCard = new KnowledgeBlock(p.synthesisSurface, withAlpha(p.outline, 0.2), 12);
    MarkdownView* markdown = knowledgeMarkdownView(report.synthesis, knowledgeMarkdownStyleSheet(p), p);
    markdown->setObjectName(QStringLiteral("reportSynthesis"));
    knowledgeColumn(synthesisCard, 0, 1)->addWidget(markdown);
    // The only item with a stretch, so height left over by the two capped cards goes to the
    // synthesis.
    column->addWidget(synthesisCard, 1);

    if (!report.sources.isEmpty()) {
        auto* list = new QWidget;
        auto* tiles = knowledgeColumn(list, spaceStep::kMd);
        for (const SynthesisSource& source : report.sources) {
            auto* tile = new KnowledgeLinkArea(source.url, p.information, 8);
            tile->setObjectName(QStringLiteral("reportSourceTile"));
            auto* ground = new KnowledgeBlock(withAlpha(p.panel, 0.5), withAlpha(p.outline, 0.2), 8);
            // The ground covers the whole tile and would otherwise take the clicks; with this they
            // reach the link area beneath it. The attribute also holds for the ground's children,
            // the name and the icon.
            ground->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* row = knowledgeRow(ground, spaceStep::kSm);
            row->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
            row->addWidget(
                new KnowledgeText(source.name,
                                  {.format = {studioTaskRole::knowledgeText, typeStep::kBodySmall}, .underline = true}),
                1);
            row->addWidget(materialIcon(material::kLink, 14, p.information));
            knowledgeColumn(tile)->addWidget(ground);
            tiles->addWidget(tile);
        }
        QWidget* card = buildSectionCard(list, p.information, material::kLanguage,
                                         QStringLiteral("参考来源 (%1)").arg(report.sources.size()));
        card->setObjectName(QStringLiteral("reportSourcesCard"));
        column->addWidget(boundedScroll(card, kReportSourcesMaxHeight));
    }
    return content;
}

} // namespace mofan
