#pragma once
// The eight built-in emoji tables (1,585 rows): copied into the preferences
// store the first time a category is opened, read from there afterwards.
#include "editor/emoji/emoji_models.h"

#include <span>

namespace mofan {

struct EmojiTableRow {
    const char* name; // UTF-8
    const char* emoji; // UTF-8
};

// The table of a built-in category; empty for SEARCH and RECENT.
std::span<const EmojiTableRow> builtInEmojiTable(EmojiCategory category);

} // namespace mofan
