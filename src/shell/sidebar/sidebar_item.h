#pragma once
// One entry of the sidebar's navigation list: 48 high, the icon (the tinted
// one while selected in the dark theme), an optional second icon, a gap and
// the label cut with an ellipsis. Selected entries are shaded, others shaded
// lighter under the pointer; a tap runs the action unless the entry is
// already selected.
#include "kit/hover/tap_area.h"

#include <functional>

namespace mofan {

class GeneralText;

class SidebarItem : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    struct Params {
        QWidget* icon = nullptr;
        QWidget* secondIcon = nullptr;
        QWidget* darkSelectedIcon = nullptr;
        QString label;
        std::function<void()> onTap;
        bool selected = false;
        int gap = 12;
        int inset = 20;
    };

    explicit SidebarItem(Params params, QWidget* parent = nullptr);

    QString label() const { return params_.label; }
    bool isSelected() const { return params_.selected; }
    // The icon shown now (the tinted one while selected in the dark theme).
    QWidget* shownIcon() const;
    GeneralText* labelView() const { return label_; }
    QColor background() const;

protected:
    // Tapping the page that is shown does nothing.
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool darkSelected() const;
    void applyLook();

    Params params_;
    GeneralText* label_ = nullptr;
};

} // namespace mofan
