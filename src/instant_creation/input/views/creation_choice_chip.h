#pragma once
// One choice of the creation forms on a rounded chip: while selected a tinted
// primary background, a primary border and semi-bold primary text; otherwise
// the surface, a faint outline and regular text. A tap runs onTap.
#include "kit/hover/tap_area.h"

#include <QString>

#include <functional>

namespace mofan {

class CreationChoiceChip : public TapArea {
    Q_OBJECT
public:
    // Between chips, in both directions.
    static constexpr int kSpacing = 8;

    CreationChoiceChip(const QString& text, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);

    QString text() const { return text_; }
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    QString text_;
    bool selected_;
};

// A wrapping row of chips, 8 pixels apart both ways.
QWidget* creationChipRow(const QList<CreationChoiceChip*>& chips);

} // namespace mofan
