/*
 * Builds the bodies of three detail dialogs, for a task log, a web page and a list of search
 * results, inside the shared dialog frame. Each constructor hands its arguments to the base and
 * then runs build(), which calls back into the overrides here. A content override first parses the
 * artifact's data into its record, then lays out cards from it and returns them in a scroll area;
 * exceptions are not caught here but left to the frame. Cards that act as links let the mouse
 * through their drawn face to the link area that holds it.
 */
#include "studio_tasks/views/knowledge/artifact_detail_views.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QScrollArea>

namespace mofan {

namespace {

// A fixed width for the labels of labelledRow(), so that the values of rows below one another
// start at the same x.
constexpr int kDetailLabelColumn = 100;
// Below a growing markdown text, so that its last line is never cut.
constexpr int kDetailMarkdownSlack = 2;

// A heading row of a web search section: icon, title and the results badge.
QWidget* searchSection(QWidget* child, const StudioTaskPalette& p, ColourRole accentRole, int icon, const QString& title,
                       const QString& badge)
{
    // Role and colour are both needed: the tint, the icon and the title take the resolved colour,
    // while the badge takes the role itself.
    const QColor accent = p.in(accentRole);
    KnowledgeBlock* card = tintedBlock(accent, 12);
    auto* column = knowledgeColumn(card, spaceStep::kLg, spaceStep::kLg);
    auto* heading = new QWidget;
    auto* row = knowledgeRow(heading, spaceStep::kSm);
    row->addWidget(materialIcon(icon, 18, accent));
    row->addWidget(new KnowledgeText(title, {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600},
                                             .colour = accent,
                                             .wrap = false}),
                   1);
    auto* count = new KnowledgeChip(badge, accentRole, typeStep::kCaptionSmall);
    count->setObjectName(QStringLiteral("searchResultBadge"));
    row->addWidget(count);
    column->addWidget(heading);
    column->addWidget(child);
    return card;
}

// The label keeps its column and is aligned to the top, beside the first line of a value taller
// than itself. The value takes the remaining width and is the only part that can be selected.
QWidget* labelledRow(const QString& label, const QString& value, const StudioTaskPalette& p)
{
    auto* row = new QWidget;
    auto* line = knowledgeRow(row, spaceStep::kSm);
    auto* name = new KnowledgeText(label + QLatin1Char(':'),
                                   {.format = {studioTaskRole::muted, typeStep::kCaption}, .wrap = false});
    name->setFixedWidth(kDetailLabelColumn);
    line->addWidget(name, 0, Qt::AlignTop);
    line->addWidget(
        new KnowledgeText(value, {.format = {studioTaskRole::knowledgeText, typeStep::kCaption}, .selectable = true}),
        1);
    return row;
}

// Markdown that is as tall as its text, inside the page's scrolling.
MarkdownView* growingMarkdown(const QString& text, const StudioTaskPalette& p)
{
    MarkdownView* view = knowledgeMarkdownView(text, knowledgeMarkdownStyleSheet(p), p);
    // The page around the view does the scrolling, so it gets no bars of its own and has to be
    // made tall enough for its whole text instead.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text's height depends on the width it wraps at, so the view follows each size change
    // instead of being measured once. The cast drops the fraction and the slack makes up for it:
    // 240.7 gives 240 + 2 = 242. With the view as context object, the connection ends when the
    // view is destroyed.
    QObject::connect(
        view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, view,
        [view](const QSizeF& size) { view->setFixedHeight(static_cast<int>(size.height()) + kDetailMarkdownSlack); });
    return view;
}

} // namespace

QWidget* scrollingDetailContent(QWidget* content)
{
    return knowledgeScroll(content);
}

TaskLogDetailView::TaskLogDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                     ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    // Has to be called here: while the base constructor runs, the overrides of this class cannot
    // be reached yet.
    build();
}

// Parses before it makes a widget, so an exception from fromJson() leaves nothing half built. The
// entries are shown in the order of the record, one text below the other in the console, under a
// bar with the title and the count.
QWidget* TaskLogDetailView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    const TaskLogData log = TaskLogData::fromJson(artifact().data);
    auto* content = new QWidget;
    auto* outer = knowledgeColumn(content);
    KnowledgeBlock* panel = tintedBlock(p.collaboration, 12);
    auto* panelColumn = knowledgeColumn(panel, 0, spaceStep::kLg);
    outer->addWidget(panel);
    // Takes the spare height, so the panel of a short log stays at the top at its own height
    // instead of being stretched.
    outer->addStretch(1);

    auto* console = new KnowledgeBlock(p.console, withAlpha(p.collaboration, 0.3), 10);
    console->setObjectName(QStringLiteral("taskLogConsole"));
    auto* lines = knowledgeColumn(console, 0, 0);
    panelColumn->addWidget(console);
    // An empty log shows only the note: the return at the end of this branch skips the title bar
    // and the count badge.
    if (log.workflowLog.isEmpty()) {
        auto* empty = new KnowledgeText(QStringLiteral("暂无任务日志"),
                                        {.format = {studioTaskRole::knowledgeText, typeStep::kBody},
                                         .colour = withAlpha(p.consoleText, 0.7),
                                         .italic = true});
        empty->setAlignment(Qt::AlignCenter);
        // Overrides the layout's zero margins for this case; the entries below bring margins of
        // their own, the note does not.
        lines->setContentsMargins(spaceStep::kLg, spaceStep::k2xl, spaceStep::kLg, spaceStep::k2xl);
        lines->addWidget(empty);
        return scrollingDetailContent(content);
    }
    auto* bar = new QWidget;
    auto* barRow = knowledgeRow(bar, spaceStep::kSm);
    barRow->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
    barRow->addWidget(materialIcon(material::kNotes, 14, p.collaboration));
    barRow->addWidget(
        new KnowledgeText(QStringLiteral("任务日志"),
                          {.format = {studioTaskRole::consoleText, typeStep::kCaption, 600}, .wrap = false}),
        1);
    auto* badge =
        new KnowledgeChip(QString::number(log.workflowLog.size()) + QStringLiteral(" 条"), studioTaskRole::collaboration);
    badge->setObjectName(QStringLiteral("taskLogCount"));
    barRow->addWidget(badge);
    lines->addWidget(bar);
    for (qsizetype i = 0; i < log.workflowLog.size(); ++i) {
        // Each entry is a text widget of its own, so a selection stays within one entry.
        auto* entry = new KnowledgeText(
            log.workflowLog[i], {.format = {studioTaskRole::consoleText, typeStep::kCaptionSmall}, .selectable = true});
        entry->setObjectName(QStringLiteral("taskLogEntry"));
        entry->setContentsMargins(spaceStep::kMd, spaceStep::kXsSm, spaceStep::kMd, spaceStep::kXsSm);
        lines->addWidget(entry);
        // A rule goes between two entries but not after the last: three entries get two rules, a
        // single entry gets none.
        if (i + 1 < log.workflowLog.size()) {
            auto* rule = new KnowledgeBlock(withAlpha(p.consoleText, 0.1), QColor(), 0);
            rule->setFixedHeight(1);
            rule->setObjectName(QStringLiteral("taskLogSeparator"));
            lines->addWidget(rule);
        }
    }
    return scrollingDetailContent(content);
}

WebPageDetailView::WebPageDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                     ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    // Leads to both overrides of this class, the header's actions first and the content after
    // them.
    build();
}

// Parses the data for itself, because the header is built before the content and the two share no
// parsed record. If that throws, the header simply has no insert button. The button is given a
// scale factor such as 0.9, not the window's width.
QList<QWidget*> WebPageDetailView::buildHeaderActions()
{
    const WebPageContentData page = WebPageContentData::fromJson(artifact().data);
    return {new InsertArticleButton(insertHost(), WebPageArticle{page.name, page.raw, page.cleaned, page.purified},
                                    detailFontScale(windowWidth()))};
}

// Makes an information card with the address, the title and a link to open the page, and below it
// a card with the extracted text if there is one.
QWidget* WebPageDetailView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    const WebPageContentData page = WebPageContentData::fromJson(artifact().data);
    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, spaceStep::kLg);

    auto* info = new QWidget;
    auto* infoColumn = knowledgeColumn(info, spaceStep::kMd);
    infoColumn->addWidget(labelledRow(QStringLiteral("网页链接"), page.url, p));
    // The title is optional; without one its row is left out rather than shown empty.
    if (page.name)
        infoColumn->addWidget(labelledRow(QStringLiteral("页面标题"), *page.name, p));
    auto* open = new KnowledgeLinkArea(page.url, p.webPage, 8);
    open->setObjectName(QStringLiteral("webPageOpen"));
    auto* openFace = new KnowledgeBlock(withAlpha(p.webPage, 0.10), withAlpha(p.webPage, 0.2), 8);
    // The attribute covers the face's children too, so a press on the icon or the text reaches the
    // link area that holds them.
    openFace->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* openRow = knowledgeRow(openFace, spaceStep::kXsSm);
    openRow->setContentsMargins(spaceStep::kMd, spaceStep::kXsSm, spaceStep::kMd, spaceStep::kXsSm);
    openRow->addWidget(materialIcon(material::kLink, 14, p.webPage));
    openRow->addWidget(new KnowledgeText(
        QStringLiteral("打开网页"), {.format = {studioTaskRole::webPage, typeStep::kCaption, 600}, .wrap = false}));
    knowledgeColumn(open)->addWidget(openFace);
    // A layout without a widget, nested into the column below. Its stretch takes the rest of the
    // line, so the link area does not spread over the card's full width.
    auto* openLine = knowledgeRow(nullptr);
    openLine->addWidget(open);
    openLine->addStretch(1);
    infoColumn->addSpacing(spaceStep::kXs);
    infoColumn->addLayout(openLine);
    QWidget* infoCard = buildSectionCard(info, p.webPage, material::kInfo, QStringLiteral("页面信息"));
    infoCard->setObjectName(QStringLiteral("webPageInfoCard"));
    column->addWidget(infoCard);

    // A missing text and an empty one are treated alike, as an empty one would leave a heading
    // over a blank box.
    if (page.purified && !page.purified->isEmpty()) {
        auto* box = new KnowledgeBlock(p.synthesisSurface, withAlpha(p.outline, 0.2), 8);
        auto* markdown = growingMarkdown(*page.purified, p);
        markdown->setObjectName(QStringLiteral("webPagePurified"));
        knowledgeColumn(box, 0, 1)->addWidget(markdown);
        QWidget* extracted = buildSectionCard(box, p.information, material::kAutoAwesome, QStringLiteral("AI 提取"));
        extracted->setObjectName(QStringLiteral("webPageExtractCard"));
        column->addWidget(extracted);
    }
    // Collects the spare height below the cards, so short content stays at the top.
    column->addStretch(1);
    return scrollingDetailContent(content);
}

WebSourcesDetailView::WebSourcesDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette,
                                           ArtifactInsertHost insertHost, int windowWidth, QWidget* parent)
    : ArtifactDetailView(std::move(artifact), palette, std::move(insertHost), windowWidth, parent)
{
    build();
}

// Puts the query above the hits. The results appear in the record's order, neither sorted nor
// merged, so one that occurs twice in the data gets two cards.
QWidget* WebSourcesDetailView::buildArtifactContent()
{
    const StudioTaskPalette& p = knowledgePalette();
    const WebSearchData search = WebSearchData::fromJson(artifact().data);
    // One text for both section badges, so the query and the list show the same count.
    const QString badge = QString::number(search.results.size()) + QStringLiteral(" 条结果");
    auto* content = new QWidget;
    auto* column = knowledgeColumn(content, spaceStep::kLg);

    KnowledgeBlock* queryBox = tintedBlock(p.brief, 10);
    // The quotes are part of the text, so selecting all of it takes them along.
    auto* query =
        new KnowledgeText(QLatin1Char('"') + search.query + QLatin1Char('"'),
                          {.format = {studioTaskRole::knowledgeText, typeStep::kTitle, 600}, .selectable = true});
    query->setObjectName(QStringLiteral("searchQuery"));
    knowledgeColumn(queryBox, 0, spaceStep::kMd)->addWidget(query);
    column->addWidget(searchSection(queryBox, p, studioTaskRole::brief, material::kSearch, QStringLiteral("搜索查询"), badge));

    auto* results = new QWidget;
    auto* list = knowledgeColumn(results, spaceStep::kMd);
    // The section stays in place with a note when nothing was found; both badges then read "0
    // 条结果".
    if (search.results.isEmpty()) {
        list->addWidget(new KnowledgeText(QStringLiteral("暂无搜索结果"),
                                          {.format = {studioTaskRole::muted, typeStep::kBody}, .italic = true}));
    }
    for (const WebSearchResult& result : search.results) {
        auto* card = new KnowledgeLinkArea(result.url, p.information, 10);
        card->setObjectName(QStringLiteral("searchResultCard"));
        auto* face = neutralBlock(p, 0.5, 10);
        // Otherwise the face and its labels would lie over the link area and receive the mouse
        // themselves. It also means that a result's text cannot be selected, unlike the query
        // above.
        face->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* faceColumn = knowledgeColumn(face, 0, spaceStep::kMdLg);
        // Made without a parent widget: addLayout() below hands the layout and its labels over to
        // the face.
        auto* titleRow = knowledgeRow(nullptr, spaceStep::kSm);
        titleRow->addWidget(
            new KnowledgeText(result.title,
                              {.format = {studioTaskRole::knowledgeText, typeStep::kSubtitle, 600}, .underline = true}),
            1);
        titleRow->addWidget(materialIcon(material::kLink, 16, p.information), 0, Qt::AlignTop);
        faceColumn->addLayout(titleRow);
        // The column has no spacing of its own; each optional part, the snippet here and the
        // source further down, adds its gap together with its text, so a missing part leaves no
        // hole.
        if (result.snippet) {
            faceColumn->addSpacing(spaceStep::kMd);
            faceColumn->addWidget(new KnowledgeText(
                *result.snippet, {.format = {studioTaskRole::knowledgeSecondaryText, typeStep::kBody}, .maxLines = 3}));
        }
        faceColumn->addSpacing(spaceStep::kMd);
        auto* urlRow = knowledgeRow(nullptr, spaceStep::kXsSm);
        urlRow->addWidget(materialIcon(material::kLink, 12, p.information));
        // An address may be long and offer no good place to break, so it is held to one line,
        // while the snippet may take three.
        urlRow->addWidget(new KnowledgeText(result.url, {.format = {studioTaskRole::information, typeStep::kCaption},
                                                         .wrap = false,
                                                         .maxLines = 1,
                                                         .underline = true}),
                          1);
        faceColumn->addLayout(urlRow);
        if (result.name) {
            faceColumn->addSpacing(spaceStep::kXs);
            faceColumn->addWidget(
                new KnowledgeText(QStringLiteral("来源: ") + *result.name,
                                  {.format = {studioTaskRole::muted, typeStep::kCaptionSmall}, .italic = true}));
        }
        knowledgeColumn(card)->addWidget(face);
        list->addWidget(card);
    }
    // Added even when the list is empty, so the dialog has the same two sections for every search.
    column->addWidget(searchSection(results, p, studioTaskRole::information, material::kLanguage, QStringLiteral("搜索结果"), badge));
    column->addStretch(1);
    return scrollingDetailContent(content);
}

} // namespace mofan
