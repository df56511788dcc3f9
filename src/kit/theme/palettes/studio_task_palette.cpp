/*
 * Builds the studio task screens' palette from a theme by running four fills over one value, each
 * for its own group of fields. The mode flag is stored first, because the knowledge views' fill
 * reads it from the palette. The rest turns palette fields into colour roles, which are called
 * with a theme and give a colour: a macro defines the named ones, and templates build a table for
 * each enumeration list, read by index. A role carries no colour of its own, so the same role can
 * be called again with another theme.
 */
#include "kit/theme/palettes/studio_task_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <utility>

namespace mofan {

namespace {

// The hues the screens share, the same in both modes.
constexpr QRgb kGrey = 0xFF6B7280;
constexpr QRgb kAmber = 0xFFF59E0B;
constexpr QRgb kGreen = 0xFF10B981;
constexpr QRgb kRed = 0xFFEF4444;
constexpr QRgb kBlue = 0xFF3B82F6;
constexpr QRgb kPink = 0xFFEC4899;
constexpr QRgb kViolet = 0xFF8B5CF6;
constexpr QRgb kPurple = 0xFF7C3AED;
// Serves one artifact type and the web page accent, so a change here moves both.
constexpr QRgb kOrange = 0xFFFF9500;
// Used in the dark mode only, for the neutral label and the knowledge views' text.
constexpr QRgb kWhite = 0xFFFFFFFF;

// The lists go by position in their enumeration's order. A value inserted in an enumeration shifts
// the colours after it unless its list here changes too, and a list that is too short compiles and
// ends in invalid colours.
void setEnumerations(StudioTaskPalette& p, const AppTheme& theme)
{
    const QColor grey(kGrey), amber(kAmber), green(kGreen), red(kRed), blue(kBlue), pink(kPink);
    const StatusColors& status = theme.status;
    p.taskTypes = {green, blue, pink, QColor(kViolet), amber, red, grey};
    // Eight statuses share four hues: 0 and 1 are grey, 2 to 4 amber, 5 green, 6 and 7 red. The
    // colour alone does not identify a status.
    p.taskStatuses = {grey, grey, amber, amber, amber, green, red, red};
    // The first three are the same status roles the complexities use, so priority 0 and complexity
    // 0 look alike; the fourth is fixed and does not follow the theme.
    p.priorities = {status.success, status.warning, status.danger, QColor(0xFF673AB7)};
    p.complexities = {status.success, status.warning, status.danger};
    p.artifactTypes = {blue, QColor(0xFF5AC8FA), pink, QColor(0xFFB798FF), QColor(0xFF706C79), amber,
                       blue, pink, QColor(0xFFFF6B35), green, blue, QColor(kOrange),
                       grey, red, red, green, QColor(0xFFA4C7F6)};
}

void setTaskPage(StudioTaskPalette& p, const AppTheme& theme)
{
    const bool dark = theme.isDark();
    const StatusColors& status = theme.status;
    p.accent = dark ? QColor(0xFF0A84FF) : QColor(0xFF007AFF);
    p.onAccent = theme.fixedColors.onFill;
    // By the header's steps, 29 shows as danger, 30 as warning, 70 as info and 100 as success.
    p.progressLow = status.danger;
    p.progressMiddle = status.warning;
    p.progressHigh = status.info;
    p.progressDone = status.success;
    p.output = status.success;
    p.modelBadge = QColor(0xFFA97DF4);
    p.advancedModel = QColor(kPurple);
    p.standardModel = QColor(kGrey);
    p.faint = dark ? QColor(0xFF5A6272) : QColor(0xFFC4C8D0);
    p.cardBackground = dark ? QColor(0xFF2A2D33) : theme.colors.surface;
    p.cardHover = dark ? QColor(0xFF31353C) : QColor(0xFFF8F9FB);
    p.cardBorder = dark ? QColor(0xFF3E434C) : QColor(0xFFE5E7EB);
    // fromRgba keeps the alpha byte, while the QColor constructor used around it ignores that byte
    // and makes the colour opaque. 0x66 is 102 of 255, 40 %, and 0x1A is 26, about 10 %.
    p.cardShadow = dark ? QColor::fromRgba(0x66000000) : QColor::fromRgba(0x1A000000);
    p.title = dark ? QColor(0xFFF2F3F5) : QColor(0xFF1F2328);
    p.secondaryText = dark ? QColor(0xFFA0A7B4) : QColor(kGrey);
    p.sectionTitle = dark ? QColor(0xFF8A92A0) : QColor(0xFF8A8F98);
    p.rule = dark ? QColor(0xFF363A42) : QColor(0xFFE8EAED);
    p.neutralFill = dark ? QColor(0xFF3A3D44) : QColor(0xFFF0F1F3);
    p.neutralLabel = dark ? QColor(kWhite) : QColor(0xFF1D1D1F);
    // The dark value equals neutralFill, so there cancel differs from pause and delete by its
    // label's colour alone.
    p.cancelFill = dark ? QColor(0xFF3A3D44) : QColor(0xFFFFF3E0);
    p.cancelLabel = status.warning;
    p.resumeFill = QColor(0xFF34C759);
    p.danger = status.danger;
    p.panelBackground = dark ? QColor(0xFF222429) : QColor(0xFFFAFBFC);
    p.inputBackground = dark ? QColor(0xFF2A2D33) : theme.colors.input;
}

void setKnowledgePage(StudioTaskPalette& p, const AppTheme& theme)
{
    const bool dark = theme.isDark();
    p.pageText = dark ? QColor(0xFFF5F5F7) : QColor(0xFF1D1D1F);
    p.pageHoverFill = dark ? withOpacity(theme.fixedColors.sheen, 0.12) : withOpacity(theme.fixedColors.shade, 0.08);
    p.pageSecondaryText = dark ? withOpacity(QColor(0xFFEBEBF5), 0.6) : QColor(0xFF6E6E73);
    p.pageStateIcon = QColor(0xFF8E8E93);
    p.pageErrorIcon = dark ? QColor(0xFFFF453A) : QColor(0xFFFF3B30);
    // Matches the task page's accent in the light mode only; that one turns to 0xFF0A84FF in the
    // dark mode, this one stays.
    p.pageAccent = QColor(0xFF007AFF);
}

// Reads p.dark, so the flag has to be stored before this runs; otherwise a dark theme would get
// the light texts and surfaces. Both branches must set the same fields, as one missed in a branch
// stays invalid in that mode.
void setKnowledgeViews(StudioTaskPalette& p, const AppTheme& theme)
{
    p.collaboration = QColor(kViolet);
    p.strategy = QColor(kPurple);
    p.analysis = QColor(kGreen);
    p.brief = QColor(0xFF059669);
    p.information = QColor(kBlue);
    p.keyword = QColor(0xFF6366F1);
    p.member = QColor(kPink);
    p.score = QColor(kAmber);
    p.webPage = QColor(kOrange);
    p.audience = QColor(kRed);
    p.sensitivity = QColor(0xFFDC2626);
    p.propagation = QColor(0xFF06B6D4);
    p.webContent = QColor(0xFF0EA5E9);
    p.muted = QColor(kGrey);
    p.console = QColor(0xFF1E1E1E);
    p.consoleText = theme.fixedColors.onFill;
    // Taken from the colour scheme, not from theme.colors.surface as the light cards are, so the
    // page and the cards can differ.
    p.pageGround = theme.colorScheme().surface;
    if (p.dark) {
        p.knowledgeText = QColor(kWhite);
        p.knowledgeSecondaryText = QColor(0xFFAEAEB2);
        p.cardSurface = QColor(0xFF2C2C2E);
        p.knowledgeNeutralFill = QColor(0xFF3A3A3C);
        // The outlines, the panel and the quote border are stored opaque. The shares the header
        // names are left to the drawing code; applying them here too would fade the colours twice.
        p.neutralOutline = QColor(0xFF49454F);
        p.dialogSurface = QColor(0xFF48484A);
        p.panel = QColor(0xFF3A3A3C);
        p.outline = QColor(0xFF49454F);
        p.synthesisSurface = QColor(0xFF2C2C2E);
        p.inlineCode = QColor(0xFF0A84FF);
        p.quoteBorder = QColor(0xFF938F99);
        // Here the opacity is part of the value: 0x99 is 60 % and 0xCC 80 %. The light pair has
        // 0xB3, about 70 %, and 0x80, about 50 %.
        p.briefPanel = QColor::fromRgba(0x993A3A3C);
        p.briefTopicPanel = QColor::fromRgba(0xCC2C2C2E);
    } else {
        p.knowledgeText = QColor(0xFF1C1C1E);
        p.knowledgeSecondaryText = QColor(0xFF64748B);
        p.cardSurface = theme.colors.surface;
        p.knowledgeNeutralFill = QColor(0xFFFCFCFC);
        p.neutralOutline = QColor(0xFFCAC4D0);
        p.dialogSurface = theme.colors.surface;
        p.panel = QColor(0xFFFCFCFC);
        p.outline = QColor(0xFFCAC4D0);
        p.synthesisSurface = theme.colors.surface;
        p.inlineCode = QColor(0xFF007AFF);
        p.quoteBorder = QColor(0xFF79747E);
        p.briefPanel = QColor::fromRgba(0xB3FFFFFF);
        p.briefTopicPanel = QColor::fromRgba(0x80FFFFFF);
    }
}

// Makes one function for each list and index, where list points to an array member of the palette.
// A role is called with a theme and nothing else, so the index has to be fixed in the function
// itself.
template <auto list, std::size_t index>
QColor listColour(const AppTheme& theme)
{
    return (StudioTaskPalette::of(theme).*list)[index];
}

// The roles of a list's colours, one a value.
template <auto list, std::size_t... index>
constexpr std::array<ColourRole, sizeof...(index)> listRoles(std::index_sequence<index...>)
{
    // Expands to one function address an index: for the three complexities, listColour with 0, 1
    // and 2.
    return {&listColour<list, index>...};
}

// Turns a run-time index into a role through a table built at compile time, one for each list. The
// size has to equal the list's length: a smaller one makes valid values throw, a larger one adds
// roles that index past the palette's array.
template <auto list, std::size_t size>
ColourRole listRole(int index)
{
    static constexpr std::array<ColourRole, size> roles = listRoles<list>(std::make_index_sequence<size>());
    // at() checks the range. A negative index becomes a huge size_t, so for the seven task types
    // -1 throws std::out_of_range just as 7 does.
    return roles.at(std::size_t(index));
}

} // namespace

// The four fills write separate fields, so their order among themselves is free; only the dark
// flag must come before them.
StudioTaskPalette StudioTaskPalette::of(const AppTheme& theme)
{
    StudioTaskPalette p;
    p.dark = theme.isDark();
    setEnumerations(p, theme);
    setTaskPage(p, theme);
    setKnowledgePage(p, theme);
    setKnowledgeViews(p, theme);
    return p;
}

StudioTaskPalette StudioTaskPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

// A role needs a whole theme and the palette keeps only its mode, so the built-in theme of that
// mode stands in. If the palette came from another theme, the result can differ from the palette's
// own field.
QColor StudioTaskPalette::in(ColourRole role) const
{
    return role(AppTheme::defaultOf(dark ? Brightness::dark : Brightness::light));
}

namespace studioTaskRole {

// Works like the studio palette's role macro; each call fills the five lists too, only to return
// one field.
#define MOFAN_STUDIO_TASK_ROLE(field)              \
    QColor field(const AppTheme& theme)            \
    {                                              \
        return StudioTaskPalette::of(theme).field; \
    }
MOFAN_STUDIO_TASK_ROLE(accent)
MOFAN_STUDIO_TASK_ROLE(onAccent)
MOFAN_STUDIO_TASK_ROLE(title)
MOFAN_STUDIO_TASK_ROLE(secondaryText)
MOFAN_STUDIO_TASK_ROLE(sectionTitle)
MOFAN_STUDIO_TASK_ROLE(danger)
MOFAN_STUDIO_TASK_ROLE(output)
MOFAN_STUDIO_TASK_ROLE(modelBadge)
MOFAN_STUDIO_TASK_ROLE(advancedModel)
MOFAN_STUDIO_TASK_ROLE(standardModel)
MOFAN_STUDIO_TASK_ROLE(progressLow)
MOFAN_STUDIO_TASK_ROLE(progressMiddle)
MOFAN_STUDIO_TASK_ROLE(progressHigh)
MOFAN_STUDIO_TASK_ROLE(progressDone)
MOFAN_STUDIO_TASK_ROLE(knowledgeText)
MOFAN_STUDIO_TASK_ROLE(knowledgeSecondaryText)
MOFAN_STUDIO_TASK_ROLE(consoleText)
MOFAN_STUDIO_TASK_ROLE(pageText)
MOFAN_STUDIO_TASK_ROLE(pageSecondaryText)
MOFAN_STUDIO_TASK_ROLE(collaboration)
MOFAN_STUDIO_TASK_ROLE(strategy)
MOFAN_STUDIO_TASK_ROLE(analysis)
MOFAN_STUDIO_TASK_ROLE(brief)
MOFAN_STUDIO_TASK_ROLE(information)
MOFAN_STUDIO_TASK_ROLE(keyword)
MOFAN_STUDIO_TASK_ROLE(member)
MOFAN_STUDIO_TASK_ROLE(score)
MOFAN_STUDIO_TASK_ROLE(webPage)
MOFAN_STUDIO_TASK_ROLE(audience)
MOFAN_STUDIO_TASK_ROLE(sensitivity)
MOFAN_STUDIO_TASK_ROLE(propagation)
MOFAN_STUDIO_TASK_ROLE(webContent)
MOFAN_STUDIO_TASK_ROLE(muted)
#undef MOFAN_STUDIO_TASK_ROLE

ColourRole taskType(int index)
{
    // The 7 repeats the array's length in the header, so a new task type changes the header, this
    // number and the list in setEnumerations together. The same holds for the four functions
    // below.
    return listRole<&StudioTaskPalette::taskTypes, 7>(index);
}

ColourRole taskStatus(int index)
{
    return listRole<&StudioTaskPalette::taskStatuses, 8>(index);
}

ColourRole priority(int index)
{
    return listRole<&StudioTaskPalette::priorities, 4>(index);
}

ColourRole complexity(int index)
{
    return listRole<&StudioTaskPalette::complexities, 3>(index);
}

ColourRole artifactType(int index)
{
    return listRole<&StudioTaskPalette::artifactTypes, 17>(index);
}

} // namespace studioTaskRole

// Multiplies the opacity the colour already has instead of replacing it: 0.5 on the dark
// briefPanel's 60 % gives 30 %. The caller's colour stays unchanged, as this works on a copy. The
// share belongs between 0 and 1. knowledge_palette.h declares the same function, so its users get
// this definition too.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * alpha));
    return colour;
}

} // namespace mofan
