#pragma once
// The block editor's colours that stay the same in the light and the dark
// mode: the text selection, and the code block's light code on its dark box
// with the highlighting's colours by kind of token.
#include <QColor>

namespace mofan {

struct EditorPalette {
    QColor textSelection;

    QColor codeText;      // the code's own colour
    QColor codeBox;
    QColor codeSelection;
    QColor codeKeyword;   // also built-ins, booleans and null
    QColor codeType;      // also class names
    QColor codeString;
    QColor codeNumber;    // also literals and symbols
    QColor codeComment;
    QColor codeFunction;
    QColor codeVariable;  // also attributes
    QColor codeMeta;

    static const EditorPalette& forBothModes();
};

} // namespace mofan
