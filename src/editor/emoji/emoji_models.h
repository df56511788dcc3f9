#pragma once
// The emoji picker's values: one emoji with its name, its count in the list of
// the emoji used most, the categories with their tab icons, and the picker's
// configuration.
#include "kit/icons/material_icon.h"
#include "kit/theme/text_style.h"
#include "records/enum.h"
#include "records/json_fwd.h"
#include "records/record.h"

#include <QColor>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace mofan {

// One emoji and the English name that search matches.
struct EmojiEntry {
    QString name;
    QString emoji;

    // "Name: " + name + ", Emoji: " + emoji.
    QString toString() const;
    Json toJson() const;
    // Nothing unless the value is an object with the texts "name" and "emoji".
    static std::optional<EmojiEntry> fromJson(const Json& json);

    bool operator==(const EmojiEntry&) const = default;
    std::size_t hashCode() const;
};

// One entry of the list of the emoji used most.
struct EmojiUsage {
    EmojiEntry emoji;
    int counter = 1;

    Json toJson() const;
    // Nothing unless the value has the "emoji" object and the integer "counter".
    static std::optional<EmojiUsage> fromJson(const Json& json);
};
MOFAN_RECORD(EmojiUsage, emoji, counter)

enum class EmojiCategory { SEARCH, RECENT, SMILEYS, ANIMALS, FOODS, ACTIVITIES, TRAVEL, OBJECTS, SYMBOLS, FLAGS };
MOFAN_ENUM(EmojiCategory, SEARCH, RECENT, SMILEYS, ANIMALS, FOODS, ACTIVITIES, TRAVEL, OBJECTS, SYMBOLS, FLAGS)

// The eight built-in categories in tab order, and the store key of each.
inline constexpr EmojiCategory kBuiltInEmojiCategories[] = {
    EmojiCategory::SMILEYS, EmojiCategory::ANIMALS, EmojiCategory::FOODS,   EmojiCategory::ACTIVITIES,
    EmojiCategory::TRAVEL,  EmojiCategory::OBJECTS, EmojiCategory::SYMBOLS, EmojiCategory::FLAGS};
// "smileys" ... "flags"; empty for SEARCH and RECENT.
QString emojiCategoryKey(EmojiCategory category);

// The store key of the usage list.
inline constexpr char kEmojiUsageKey[] = "recent";
// How many entries the usage list keeps.
inline constexpr int kEmojiRecentsLimit = 28;

struct EmojiGroup {
    EmojiCategory category = EmojiCategory::RECENT;
    QList<EmojiEntry> emoji;
};
MOFAN_RECORD(EmojiGroup, category, emoji)

enum class ButtonMode { MATERIAL };
MOFAN_ENUM(ButtonMode, MATERIAL)

// The tab icon of each category: code points of the Material Icons font.
struct EmojiCategoryIconSet {
    int searchIcon = material::kEmojiSearch;
    int recentIcon = material::kEmojiRecent;
    int smileyIcon = material::kEmojiSmileys;
    int animalIcon = material::kEmojiAnimals;
    int foodIcon = material::kEmojiFoods;
    int activityIcon = material::kEmojiActivities;
    int travelIcon = material::kEmojiTravel;
    int objectIcon = material::kEmojiObjects;
    int symbolIcon = material::kEmojiSymbols;
    int flagIcon = material::kEmojiFlags;
};
MOFAN_RECORD(EmojiCategoryIconSet, searchIcon, recentIcon, smileyIcon, animalIcon, foodIcon, activityIcon,
             travelIcon, objectIcon, symbolIcon, flagIcon)

// The icon of a category; throws std::invalid_argument "Unsupported
// EmojiCategory" for a value without one.
int categoryIcon(const EmojiCategoryIconSet& icons, EmojiCategory category);

// The search field's outline.
struct EmojiSearchBarBorder {
    double radius = 4;
    double width = 1;
    QColor color;
};
MOFAN_RECORD(EmojiSearchBarBorder, radius, width, color)

struct EmojiPickerConfig {
    int emojiNumberPerRow = 7;
    double emojiSizeMax = 32.0;
    double verticalSpacing = 0;
    double horizontalSpacing = 0;
    EmojiCategory initCategory = EmojiCategory::RECENT;
    QColor bgColor;
    QColor categoryIconColor;
    QColor selectedCategoryIconColor;
    QColor selectedCategoryIconBackgroundColor;
    QColor progressIndicatorColor;
    QColor backspaceColor;
    bool showRecentsTab = true;
    int recentsLimit = kEmojiRecentsLimit;
    QString searchHintText;
    TextStyle serachHintTextStyle;
    EmojiSearchBarBorder serachBarEnableBorder;
    EmojiSearchBarBorder serachBarFocusedBorder;
    QString noRecentsText;
    TextStyle noRecentsStyle;
    QString noEmojiFoundText;
    QColor scrollBarHandleColor;
    std::chrono::milliseconds tabIndicatorAnimDuration{300};
    EmojiCategoryIconSet emojiCategoryIcons;
    ButtonMode buttonMode = ButtonMode::MATERIAL;

    // The size of one emoji in a view `width` wide.
    double emojiSizeFor(double width) const;

    bool operator==(const EmojiPickerConfig& other) const;
    std::size_t hashCode() const;
};
MOFAN_PRINTED(EmojiPickerConfig, emojiNumberPerRow, emojiSizeMax, verticalSpacing, horizontalSpacing, initCategory,
              bgColor, categoryIconColor, selectedCategoryIconColor, selectedCategoryIconBackgroundColor,
              progressIndicatorColor, backspaceColor, showRecentsTab, recentsLimit, searchHintText,
              serachHintTextStyle, serachBarEnableBorder, serachBarFocusedBorder, noRecentsText, noRecentsStyle,
              noEmojiFoundText, scrollBarHandleColor, tabIndicatorAnimDuration, emojiCategoryIcons, buttonMode)

} // namespace mofan
