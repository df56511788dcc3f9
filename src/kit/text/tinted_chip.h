#pragma once
// A tinted chip: one line of text, or a row of pieces (a label and a close
// mark), on a rounded pill of the theme's primary colour at low alpha.
#include "kit/painters/paint_tinted_chip.h"

#include <QList>
#include <QMargins>
#include <QWidget>

class QLabel;

namespace mofan {

class TintedChip : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QMargins padding {};
        double radius = 12;
        double opacity = kTintedChipOpacity;
        int spacing = 4; // between the pieces
    };

    // The pieces side by side, each centred vertically.
    TintedChip(Params params, const QList<QWidget*>& pieces, QWidget* parent = nullptr);
    // One line of text in the inherited font and the theme's text colour; the
    // chip is as large as the text and the padding.
    TintedChip(Params params, const QString& text, QWidget* parent = nullptr);

    // The text of a chip of text; null for a chip of pieces.
    QLabel* textLabel() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit TintedChip(Params params, QWidget* parent);

    Params params_;
    QLabel* text_ = nullptr;
};

} // namespace mofan
