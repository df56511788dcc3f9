#pragma once
// The text and highlight colour menu over a selection: a title, the reset
// entry when asked for, a field to type a colour with its opacity, and the
// colour options with the current one marked. Choosing sets the colour
// attribute of every text run of the selection (none for the reset entry)
// in one transaction and closes the menu. While it is open the editor's key
// handling is suspended; a press outside or Escape closes it.
#include "platform/editor/model/selection.h"
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/overlay_panel.h"
#include "platform/editor/view/overlays/text_color_option.h"

#include <QPointer>

#include <optional>
#include <vector>

class QLineEdit;

namespace mofan {

class ColorMenuRow;
class EditorWidget;

class ColorMenu : public OverlayPanel {
    Q_OBJECT

public:
    // Where the menu goes for the first selection box `selection` and the
    // lower edge `editorBottom` of the editor (both in the overlay's
    // coordinates): its top, or, when it opens upwards, the distance of its
    // bottom from the editor's lower edge; and its left.
    struct Placement {
        std::optional<qreal> top;
        std::optional<qreal> bottom;
        qreal left = 0;
    };
    static Placement placement(const QRectF& selection, qreal editorBottom);

    // `currentColor`: the stored colour of the selection, marked in the list.
    static ColorMenu* show(EditorWidget& editor, const Selection& selection, std::optional<QString> currentColor,
                           bool isTextColor, bool showReset, const EditorTextLookup& texts = {});
    ~ColorMenu() override;

    // The option rows' labels, top to bottom (the reset entry first when shown).
    QStringList rowLabels() const;
    ColorMenuRow* row(int index) const;
    QLineEdit* colorField() const { return colorField_; }
    QLineEdit* opacityField() const { return opacityField_; }
    // Sets the colour (none: removes it) and closes.
    void submit(std::optional<QString> color);

private:
    ColorMenu(EditorWidget& editor, Selection selection, std::optional<QString> currentColor, bool isTextColor,
              bool showReset, const EditorTextLookup& texts);

    void submitTyped();
    void place();

    QPointer<EditorWidget> editor_;
    Selection selection_;
    const char* attribute_;
    std::vector<ColorMenuRow*> rows_;
    QLineEdit* colorField_ = nullptr;
    QLineEdit* opacityField_ = nullptr;
};

} // namespace mofan
