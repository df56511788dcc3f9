#pragma once
// One colour of the text and highlight colour menus: the text stored in the
// document, and the name and English text of its label.
#include <QString>

#include <vector>

namespace mofan {

struct TextColorOption {
    QString value;   // "0xff2196f3"
    QString name;    // "fontColorBlue", the label's text name
    QString english; // "Blue"
};

// Gray, Brown, Yellow, Green, Blue, Purple, Pink and Red: opaque for text,
// at 0.3 opacity for highlights.
std::vector<TextColorOption> textColorOptions();
std::vector<TextColorOption> highlightColorOptions();

} // namespace mofan
