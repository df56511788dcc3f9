#pragma once
// A text the user can select and copy with the pointer, in the theme's text
// colour at the given size and weight. Wrapped to the width, or on one line
// cut with an ellipsis where it does not fit (the whole text stays the
// widget's text and its tooltip; a copied selection that reaches the ellipsis
// copies the hidden rest too).
#include "kit/theme/type_steps.h"

#include <QLabel>

#include <optional>

namespace mofan {

class SelectableText : public QLabel {
    Q_OBJECT
public:
    struct Params {
        QString text {};
        double fontSize = typeStep::kBody;
        std::optional<int> fontWeight {};
        bool singleLine = false;
        // Each line's height as a multiple of the font size (wrapped texts
        // only); the font's own line spacing when absent.
        std::optional<double> lineHeight {};
    };

    explicit SelectableText(Params params, QWidget* parent = nullptr);

    // The whole text (QLabel::text() is what is shown).
    QString fullText() const { return params_.text; }

    QSize minimumSizeHint() const override;

    // The text a copy of the current selection gives: the selected part of
    // the whole text (a selection reaching the ellipsis runs to its end).
    QString copiedText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool spacedLines() const { return params_.lineHeight.has_value() && !params_.singleLine; }
    void applyTheme();
    void refit();
    void copySelection() const;

    Params params_;
};

} // namespace mofan
