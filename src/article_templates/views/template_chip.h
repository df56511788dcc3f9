#pragma once
// A tinted chip of the template screens: its text, optionally led by the
// keyword mark (whose hover hint lists the keywords) and followed by a delete
// mark. A tap on the chip runs onTap; a tap on the delete mark only onDelete.
#include "kit/hover/tap_area.h"

#include <functional>

namespace mofan {

class GeneralText;
class HoverTooltip;

class TemplateChip : public TapArea {
    Q_OBJECT
public:
    struct Params {
        QString text {};
        // Non-empty: the keyword mark leads, with this hover hint.
        QString leadingHint {};
        std::function<void()> onTap {};
        // Set: the delete mark follows the text.
        std::function<void()> onDelete {};
    };

    explicit TemplateChip(Params params, QWidget* parent = nullptr);

    QString text() const;
    // The keyword mark's hint; nullptr without the mark.
    HoverTooltip* leadingHint() const { return hint_; }
    // nullptr without a delete mark.
    TapArea* deleteMark() const { return delete_; }

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    GeneralText* label_ = nullptr;
    HoverTooltip* hint_ = nullptr;
    TapArea* delete_ = nullptr;
};

} // namespace mofan
