/*
 * Supplies one shared, read-only palette that needs neither a theme nor a widget.
 */
#include "kit/theme/palettes/editor_palette.h"

namespace mofan {

const EditorPalette& EditorPalette::forBothModes()
{
    // The lambda runs once, on the first call, and later calls return the same object, so the
    // reference stays valid until static objects are destroyed at exit.
    static const EditorPalette palette = [] {
        EditorPalette p;
        p.textSelection = QColor(111, 201, 231, 53);
        p.codeText = QColor(0xFFD4D4D4);
        p.codeBox = QColor(0xFF222226);
        // Copies the value set above, so textSelection has to be assigned first.
        p.codeSelection = p.textSelection;
        p.codeKeyword = QColor(0xFF569CD6);
        p.codeType = QColor(0xFF4EC9B0);
        p.codeString = QColor(0xFFCE9178);
        p.codeNumber = QColor(0xFFB5CEA8);
        p.codeComment = QColor(0xFF6A9955);
        p.codeFunction = QColor(0xFFDCDCAA);
        p.codeVariable = QColor(0xFF9CDCFE);
        p.codeMeta = QColor(0xFF9B9B9B);
        return p;
    }();
    return palette;
}

} // namespace mofan
