/*
 * Holds the fixed table of emoji and turns it once into a list of strings that callers share by
 * reference. The order of the table is the order of the list, so moving an entry moves it for
 * whoever shows the list.
 */
#include "article_templates/views/template_icon_choices.h"

#include <iterator>

namespace mofan {

namespace {
// Writing first, then nature, animals, hearts, hands, faces, devices, sports
// and shapes; the last row of coloured squares, trophies and charts is ours.
constexpr const char* kTemplateIconChoiceTexts[] = {
    "📝", "📚", "📖", "📰", "✍️", "📑", "📋", "📌",
    "📎", "📏", "📐", "✏️", "✒️", "🖋️", "📕", "📗",
    "📘", "📙", "📓", "📔", "📒", "📄", "💭", "🗯️",
    "💡", "🎯", "🔍", "🔎", "🔬", "🔭", "🎨", "🖼️",
    "🎭", "🎪", "⭐️", "🌟", "✨", "💫", "🔥", "⚡️",
    "❄️", "🌈", "🌠", "☄️", "🎇", "🎆", "🌞", "🌝",
    "🌚", "🌕", "🌖", "🌗", "🌘", "🌑", "🌒", "🌓",
    "🌔", "☀️", "🌤️", "⛅️", "🌥️", "☁️", "🌦️", "🌧️",
    "⛈️", "🌩️", "🌨️", "🌸", "💮", "🏵️", "🌹", "🌺",
    "🌻", "🌼", "🌷", "🌱", "🌲", "🌳", "🌴", "🌵",
    "🌾", "🌿", "☘️", "🍀", "🍁", "🍂", "🍃", "🍎",
    "🍐", "🍊", "🍋", "🍌", "🍉", "🍇", "🍓", "🫐",
    "🍈", "🍒", "🍑", "🥭", "🍍", "🥥", "🥝", "🍅",
    "🥑", "🐶", "🐱", "🐭", "🐹", "🐰", "🦊", "🐻",
    "🐼", "🐨", "🐯", "🦁", "🐮", "🐷", "🐸", "🐙",
    "🦋", "🐞", "❤️", "🧡", "💛", "💚", "💙", "💜",
    "🖤", "🤍", "🤎", "💔", "❣️", "💕", "💞", "💓",
    "💗", "💖", "💘", "💝", "👋", "🤚", "🖐️", "✋",
    "🖖", "👌", "🤌", "🤏", "✌️", "🤞", "🫰", "🤟",
    "🤘", "🤙", "👈", "👉", "👆", "🖕", "👇", "☝️",
    "👍", "👎", "😀", "😃", "😄", "😁", "😅", "😂",
    "🤣", "🥲", "☺️", "😊", "😇", "🙂", "🙃", "😉",
    "😌", "😍", "🥰", "😘", "😗", "😙", "😚", "😋",
    "⌚️", "📱", "💻", "⌨️", "🖥️", "🖨️", "🖱️", "🖲️",
    "🕹️", "🗜️", "💽", "💾", "💿", "📀", "📼", "📷",
    "📸", "📹", "🎥", "📽️", "🎞️", "📞", "⚽️", "🏀",
    "🏈", "⚾️", "🥎", "🎾", "🏐", "🏉", "🥏", "🎱",
    "🪀", "🏓", "🏸", "🏒", "🏑", "🥍", "🏏", "🪃",
    "🥅", "⛳️", "🪁", "🏹", "🔴", "🟠", "🟡", "🟢",
    "🔵", "🟣", "⚫️", "⚪️", "🟤", "🔺", "🔻", "💠",
    "🔘", "🔳", "🔲", "▪️", "🟥", "🟧", "🟨", "🟩",
    "🟦", "🟪", "🟫", "⬛️", "⬜️", "🔶", "🔷", "🔸",
    "🔹", "◼️", "◻️", "🏆", "🎓", "🎬", "🎤", "🎧",
    "🎵", "🧭", "🗂️", "📊", "📈", "💬", "🔖",};
// Ties the table to the count quoted in the header: 33 full rows of 8 make 264, and the last row
// adds 7. Adding or dropping an emoji stops the build until this number is changed too.
static_assert(std::size(kTemplateIconChoiceTexts) == 271);
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& templateIconChoices()
{
    static const QStringList choices = [] {
        QStringList list;
        list.reserve(qsizetype(std::size(kTemplateIconChoiceTexts)));
        // Each entry becomes a whole string, not a character, because many emoji take more than
        // one QChar.
        for (const char* text : kTemplateIconChoiceTexts)
            list.append(QString::fromUtf8(text));
        return list;
    }();
    return choices;
}

} // namespace mofan
