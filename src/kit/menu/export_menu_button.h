#pragma once
// An icon button "导出" whose menu below it offers "导出 PDF" (value 2) and
// "导出 Word" (value 3), each row 48 high; a choice closes the menu and runs
// onChosen with its value. A press beside the menu or Escape closes it.
#include "kit/overlay/anchored_panel_entry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace mofan {

class TooltipIconButton;

inline constexpr int kExportPdfMenuValue = 2;
inline constexpr int kExportWordMenuValue = 3;
inline const QString kExportPdfText = QStringLiteral("导出 PDF");
inline const QString kExportWordText = QStringLiteral("导出 Word");

class ExportMenuButton : public QWidget {
    Q_OBJECT
public:
    // The icon is iconSize square in a button buttonSize square.
    ExportMenuButton(int iconSize, std::function<void(int value)> onChosen, QWidget* parent = nullptr,
                     int buttonSize = 32);

    void openMenu();
    // The open menu, or null; its rows are named after their texts.
    AnchoredPanelEntry* menu() const { return menu_; }
    TooltipIconButton* button() const { return button_; }
    // As a click on a row of the open menu.
    void choose(int value);

private:
    std::function<void(int)> onChosen_;
    TooltipIconButton* button_ = nullptr;
    QPointer<AnchoredPanelEntry> menu_;
};

} // namespace mofan
