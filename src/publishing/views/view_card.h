#pragma once
// A document of the publish page's grid: `ViewCard` shows its name (two lines
// at most) over its plain text (line breaks as blanks, ten lines at most, as
// many as the card's height holds), both cut with an ellipsis. A selected
// card is outlined in the primary colour with no fill; another is filled, at
// full strength while the pointer is over it and at half otherwise, inside a
// thin grey line. A tap waits out the double-click interval, so a double tap
// never taps first.
//
// `ViewGridCell` is one square cell of the grid: the card, then the name on
// one line and the creation date ("yyyy/MM/dd", or the stored text when it is
// no date) under it.
#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "publishing/models/view_grid_layout.h"
#include "workspace/models/view_entity.h"

#include <QStringList>

#include <functional>

namespace mofan {

struct AppTheme;

// What an unselected card is filled with, at full strength.
QColor viewCardFill(const AppTheme& theme);

class ViewCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kRadius = spaceStep::kSmMd;
    static constexpr int kPadding = spaceStep::kLg;
    static constexpr int kNameSize = typeStep::kBody;
    static constexpr int kNameLineHeight = 20;
    static constexpr int kNameLines = 2;
    static constexpr int kTextSize = typeStep::kCaption;
    static constexpr int kTextLineHeight = 18;
    static constexpr int kTextLines = 10;
    static constexpr int kGap = spaceStep::kXsSm;
    static constexpr int kBorder = 1;
    static constexpr int kSelectedBorder = 2;
    // The text under the name: the text colour, faded (the hint colour is too
    // faint on the dark fill).
    static constexpr double kTextOpacity = 0.65;

    struct Params {
        ViewEntity view;
        std::function<void()> onTap {};
        std::function<void()> onDoubleTap {};
    };

    explicit ViewCard(Params params, QWidget* parent = nullptr);

    const ViewEntity& view() const { return view_; }
    // Takes the document's name, text and selection mark; repaints only
    // what changed.
    void setView(const ViewEntity& view);
    bool isSelected() const { return view_.isSelected.valueOr(false); }
    // The lines shown at the card's size, as a user reads them.
    const QStringList& nameLines() const;
    const QStringList& textLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont nameFont() const;
    QFont textFont() const;
    // Wraps the texts again when the size or the texts changed since.
    void layOutText() const;

    ViewEntity view_;
    QString text_;
    mutable QSize laidOutAt_;
    mutable QStringList nameLines_;
    mutable QStringList textLines_;
};

class ViewGridCell : public QWidget {
    Q_OBJECT
public:
    using OnView = std::function<void(const ViewEntity& view)>;

    static constexpr int kSize = kViewGridCardWidth;
    static constexpr int kNameTop = spaceStep::kSm;
    static constexpr int kNameSize = typeStep::kBody;
    static constexpr int kNameHeight = 20;
    static constexpr int kDateSize = typeStep::kCaption;
    static constexpr int kDateHeight = 18;
    static constexpr int kCardHeight = kSize - kNameTop - kNameHeight - kDateHeight;

    // `onTap` and `onDoubleTap` get the document as the cell shows it then.
    ViewGridCell(ViewEntity view, OnView onTap, OnView onDoubleTap, QWidget* parent = nullptr);

    const ViewEntity& view() const { return card_->view(); }
    void setView(const ViewEntity& view);
    ViewCard* card() const { return card_; }
    // The name line as shown (cut to the cell's width) and the date line.
    QString nameText() const;
    QString dateText() const { return date_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont nameFont() const;

    ViewCard* card_ = nullptr;
    QString date_;
};

} // namespace mofan
