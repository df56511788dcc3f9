#pragma once
// The colours of the AI editing views beyond the AI block's own
// (ai_block_palette.h), read from the theme the view is shown in: the
// operations' icon hues and badge gradients by group, and the AI image
// block's gradients, engines and generation modes.
#include <QColor>

class QWidget;

namespace mofan {

struct AppTheme;

struct AiEditingPalette {
    struct Gradient {
        QColor start; // top left
        QColor end;   // bottom right
        bool operator==(const Gradient&) const = default;
    };

    // The operations' icons, by group: writing, editing, style, RedBook,
    // summary, office, creative and the typed prompts'.
    QColor writingIcon;
    QColor editingIcon;
    QColor styleIcon;
    QColor redBookIcon;
    QColor summaryIcon;
    QColor officeIcon;
    QColor creativeIcon;
    QColor plainIcon;
    // Their badges; the dark ones are deeper, so white icons stay legible.
    Gradient writingBadge;
    Gradient editingBadge;
    Gradient styleBadge;
    Gradient redBookBadge;
    Gradient summaryBadge;
    Gradient officeBadge;
    Gradient creativeBadge;
    Gradient plainBadge;

    // The AI image block: its title and the engines' badges, the engines'
    // accents and the generation modes' accents.
    Gradient imageTitle;
    Gradient volcEngineBadge;
    QColor stepfunAccent;
    QColor volcEngineAccent;
    QColor mainImageMode;
    QColor perParagraphMode;
    QColor customCountMode;

    static AiEditingPalette of(const AppTheme& theme);
    // By the theme the widget is shown in.
    static AiEditingPalette of(const QWidget* widget);

    bool operator==(const AiEditingPalette&) const = default;
};

} // namespace mofan
