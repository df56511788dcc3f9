#pragma once
// The colours of the studio task screens (the task page with its list, cards,
// filters, detail panel and creation wizard, and a task's knowledge page with
// its cards, detail dialogs and versions viewer), read from the theme the
// view is shown in. A value the theme names is taken from it; the literals
// are the screens' own hues (task and artifact types, the knowledge views'
// section accents) and surfaces.
#include "kit/theme/colour_role.h"

#include <QColor>

#include <array>

class QWidget;

namespace mofan {

struct AppTheme;

struct StudioTaskPalette {
    bool dark = false;

    // The enumerations' display colours, each list in the enumeration's
    // declaration order: task types, task statuses, priorities and
    // complexities (their swatches' primary shade), knowledge artifact types.
    std::array<QColor, 7> taskTypes;
    std::array<QColor, 8> taskStatuses;
    std::array<QColor, 4> priorities;
    std::array<QColor, 3> complexities;
    std::array<QColor, 17> artifactTypes;

    // The task page.
    QColor accent;   // #007AFF, #0A84FF in the dark mode
    QColor onAccent; // text and icons on a filled accent, on the knowledge views' too
    // The progress badge by its step: below 30, below 70, below 100, done.
    QColor progressLow;
    QColor progressMiddle;
    QColor progressHigh;
    QColor progressDone;
    QColor output;        // the output count
    QColor modelBadge;    // "高级" on a card
    QColor advancedModel; // the filter's "高级模型"
    QColor standardModel; // the filter's "标准模型"
    QColor faint;         // the dots of the "all" options
    // Cards.
    QColor cardBackground;
    QColor cardHover;
    QColor cardBorder;
    QColor cardShadow;
    QColor title;
    QColor secondaryText;
    QColor sectionTitle;
    QColor rule;
    // Action buttons: the grey fill of pause and delete, their label, the
    // light orange of cancel and its label, the green of resume, the red of a
    // hovered delete.
    QColor neutralFill;
    QColor neutralLabel;
    QColor cancelFill;
    QColor cancelLabel;
    QColor resumeFill;
    QColor danger;
    QColor panelBackground;
    QColor inputBackground;

    // The knowledge page's header and its loading, empty and error states.
    QColor pageText;
    QColor pageHoverFill;
    QColor pageSecondaryText;
    QColor pageStateIcon;
    QColor pageErrorIcon;
    QColor pageAccent; // the spinner and the retry button

    // The knowledge views.
    QColor knowledgeText;
    QColor knowledgeSecondaryText;
    QColor cardSurface;          // the artifact cards
    QColor pageGround;           // the page behind the sections (the theme's surface)
    QColor knowledgeNeutralFill; // a neutral block's ground, drawn at 30 %
    QColor neutralOutline;       // its outline, drawn at 20 %
    QColor dialogSurface;        // a detail dialog and its header's base
    QColor panel;                // the meta row, the close button, source tiles, drawn at 50 %
    QColor outline;              // the dialog's border and shadow at 30 %, other borders at 20 %
    QColor synthesisSurface;     // the rendered markdown's ground
    QColor inlineCode;
    QColor quoteBorder; // a block quote's border, drawn at 30 %
    QColor console;     // the task log's box, in both modes
    QColor consoleText;
    QColor briefPanel;      // a content brief's inner panels
    QColor briefTopicPanel; // the brief's topic and keywords panel
    // The knowledge views' accents, by what they mark.
    QColor collaboration; // collaboration plans, the versions' collaboration block, comparing drafts
    QColor strategy;      // collaboration strategies, the task log, the count of kinds
    QColor analysis;      // requirement analyses, drafts, rounds, analysis goals, plan summaries
    QColor brief;         // content briefs and search queries
    QColor information;   // goals, analysis reports, the overview, version times and authors
    QColor keyword;       // keywords and counts of contents
    QColor member;        // members and participants, emotional design
    QColor score;         // points, quality scores and goals
    QColor webPage;       // web pages and their links
    QColor audience;      // audiences
    QColor sensitivity;   // sensitivity reports
    QColor propagation;   // spreading strategies
    QColor webContent;    // web page contents in the overview
    QColor muted;         // labels and placeholders that stand back

    static StudioTaskPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static StudioTaskPalette of(const QWidget* widget);
    // A role of this palette's colours in the built-in theme of the palette's
    // mode, for views that are handed a palette instead of a widget.
    QColor in(ColourRole role) const;

    bool operator==(const StudioTaskPalette&) const = default;
};

// The palette's colours as colour roles, for text formats and chips.
namespace studioTaskRole {
QColor accent(const AppTheme& theme);
QColor onAccent(const AppTheme& theme);
QColor title(const AppTheme& theme);
QColor secondaryText(const AppTheme& theme);
QColor sectionTitle(const AppTheme& theme);
QColor danger(const AppTheme& theme);
QColor output(const AppTheme& theme);
QColor modelBadge(const AppTheme& theme);
QColor advancedModel(const AppTheme& theme);
QColor standardModel(const AppTheme& theme);
QColor progressLow(const AppTheme& theme);
QColor progressMiddle(const AppTheme& theme);
QColor progressHigh(const AppTheme& theme);
QColor progressDone(const AppTheme& theme);
// The knowledge views' texts and accents.
QColor knowledgeText(const AppTheme& theme);
QColor knowledgeSecondaryText(const AppTheme& theme);
QColor consoleText(const AppTheme& theme);
QColor pageText(const AppTheme& theme);
QColor pageSecondaryText(const AppTheme& theme);
QColor collaboration(const AppTheme& theme);
QColor strategy(const AppTheme& theme);
QColor analysis(const AppTheme& theme);
QColor brief(const AppTheme& theme);
QColor information(const AppTheme& theme);
QColor keyword(const AppTheme& theme);
QColor member(const AppTheme& theme);
QColor score(const AppTheme& theme);
QColor webPage(const AppTheme& theme);
QColor audience(const AppTheme& theme);
QColor sensitivity(const AppTheme& theme);
QColor propagation(const AppTheme& theme);
QColor webContent(const AppTheme& theme);
QColor muted(const AppTheme& theme);
// An enumeration's colour by the value's index in its declaration order.
ColourRole taskType(int index);
ColourRole taskStatus(int index);
ColourRole priority(int index);
ColourRole complexity(int index);
ColourRole artifactType(int index);
} // namespace studioTaskRole

// The colour at a share of its opacity.
QColor withAlpha(QColor colour, double alpha);

} // namespace mofan
