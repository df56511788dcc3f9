#pragma once
// The "AI 创作" button of a hot item: an outlined box 32 px high with the
// label and a downward arrow. Pressing it opens the hand-off menu 24 px below
// the button's top; a chosen entry hands the item's title to creation.
#include "kit/buttons/general_button.h"
#include "kit/overlay/anchored_panel_entry.h"

namespace mofan {

class SvgIcon;

class HandOffMenuButton : public GeneralButton {
    Q_OBJECT
public:
    explicit HandOffMenuButton(const QString& topicTitle, QWidget* parent = nullptr);

    QString topicTitle() const { return topicTitle_; }
    // The open menu, or nullptr.
    AnchoredPanelEntry* menu() const { return menu_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void openMenu();
    void recolor();

    QString topicTitle_;
    GeneralText* text_ = nullptr;
    SvgIcon* arrow_ = nullptr;
    QPointer<AnchoredPanelEntry> menu_;
};

} // namespace mofan
