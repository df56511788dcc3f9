/*
 * Gives the emoji picker's values their JSON form, equality, hashes and category lookups. Reading
 * JSON is strict: a missing or wrongly typed field gives no value instead of a partly filled one,
 * and a usage entry is read through the emoji entry nested in it. The hashes are built field by
 * field from the small helpers at the top, in a fixed order. A field added to the configuration
 * has to be considered in both its comparison and its hash, which are written out by hand.
 */
#include "editor/emoji/emoji_models.h"

#include "records/hash.h"
#include "records/json.h"

#include <algorithm>
#include <stdexcept>

namespace mofan {

namespace {

std::size_t hashEmojiText(const QString& text)
{
    return static_cast<std::size_t>(qHash(text));
}

// An invalid colour has no meaningful channels, so it is hashed as the fixed value -1 instead.
std::size_t hashEmojiColor(const QColor& color)
{
    return hashInteger(color.isValid() ? static_cast<std::int64_t>(color.rgba64()) : -1);
}

// An absent line height is hashed as kNullHash, which avoids reading an empty optional.
std::size_t hashEmojiTextStyle(const TextStyle& style)
{
    std::size_t h = hashEmojiColor(style.color);
    h = hashCombine(h, hashReal(style.fontSize));
    h = hashCombine(h, hashInteger(style.fontWeight));
    h = hashCombine(h, hashReal(style.letterSpacing));
    return hashCombine(h, style.lineHeight ? hashReal(*style.lineHeight) : kNullHash);
}

std::size_t hashEmojiBorder(const EmojiSearchBarBorder& border)
{
    return hashCombine(hashCombine(hashReal(border.radius), hashReal(border.width)), hashEmojiColor(border.color));
}

} // namespace

QString EmojiEntry::toString() const
{
    return QStringLiteral("Name: ") + name + QStringLiteral(", Emoji: ") + emoji;
}

// The texts are written as UTF-8, which fromJson turns back into the same QString, also for emoji
// outside the basic plane.
Json EmojiEntry::toJson() const
{
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["emoji"] = emoji.toStdString();
    return json;
}

// Other keys in the object are ignored, and empty texts are accepted.
std::optional<EmojiEntry> EmojiEntry::fromJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto name = json.find("name");
    const auto emoji = json.find("emoji");
    // The two end() tests must come first, since the iterators may only be followed when the key
    // was found.
    if (name == json.end() || emoji == json.end() || !name->is_string() || !emoji->is_string())
        return std::nullopt;
    return EmojiEntry{QString::fromStdString(name->get<std::string>()),
                      QString::fromStdString(emoji->get<std::string>())};
}

// The name goes in before the emoji, and the leading constant sets the starting value for this
// type.
std::size_t EmojiEntry::hashCode() const
{
    return hashCombine(hashCombine(0x456d6f6a69ULL, hashEmojiText(name)), hashEmojiText(emoji));
}

Json EmojiUsage::toJson() const
{
    Json json = Json::object();
    json["emoji"] = emoji.toJson();
    json["counter"] = counter;
    return json;
}

// {"emoji": {...}, "counter": 3} gives a usage with counter 3; a counter of 3.0 or "3" gives
// nothing, because only a JSON integer is accepted.
std::optional<EmojiUsage> EmojiUsage::fromJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto emoji = json.find("emoji");
    const auto counter = json.find("counter");
    if (emoji == json.end() || counter == json.end() || !counter->is_number_integer())
        return std::nullopt;
    // The nested value goes through the same checks as a single entry, so one bad emoji text
    // rejects the whole usage.
    auto entry = EmojiEntry::fromJson(*emoji);
    if (!entry)
        return std::nullopt;
    return EmojiUsage{std::move(*entry), counter->get<int>()};
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a category is added. SEARCH and RECENT leave the switch for the empty result, as neither is a
// built-in category.
QString emojiCategoryKey(EmojiCategory category)
{
    switch (category) {
    case EmojiCategory::SMILEYS: return QStringLiteral("smileys");
    case EmojiCategory::ANIMALS: return QStringLiteral("animals");
    case EmojiCategory::FOODS: return QStringLiteral("foods");
    case EmojiCategory::ACTIVITIES: return QStringLiteral("activities");
    case EmojiCategory::TRAVEL: return QStringLiteral("travel");
    case EmojiCategory::OBJECTS: return QStringLiteral("objects");
    case EmojiCategory::SYMBOLS: return QStringLiteral("symbols");
    case EmojiCategory::FLAGS: return QStringLiteral("flags");
    case EmojiCategory::SEARCH:
    case EmojiCategory::RECENT: break;
    }
    return {};
}

int categoryIcon(const EmojiCategoryIconSet& icons, EmojiCategory category)
{
    switch (category) {
    case EmojiCategory::SEARCH: return icons.searchIcon;
    case EmojiCategory::RECENT: return icons.recentIcon;
    case EmojiCategory::SMILEYS: return icons.smileyIcon;
    case EmojiCategory::ANIMALS: return icons.animalIcon;
    case EmojiCategory::FOODS: return icons.foodIcon;
    case EmojiCategory::ACTIVITIES: return icons.activityIcon;
    case EmojiCategory::TRAVEL: return icons.travelIcon;
    case EmojiCategory::OBJECTS: return icons.objectIcon;
    case EmojiCategory::SYMBOLS: return icons.symbolIcon;
    case EmojiCategory::FLAGS: return icons.flagIcon;
    }
    // Reached only by a number cast to the enum that matches none of its names, since each
    // enumerator returns above.
    throw std::invalid_argument("Unsupported EmojiCategory");
}

// The width is shared out evenly and capped: with 7 columns and the default cap of 32, a width of
// 350 gives 50 and so 32, while 175 gives 25. Spacing between the cells is not taken off here.
double EmojiPickerConfig::emojiSizeFor(double width) const
{
    // A column count of zero or less counts as one, which keeps the division valid.
    const int columns = std::max(1, emojiNumberPerRow);
    return std::min(width / columns, emojiSizeMax);
}

// EmojiPickerPanel::setConfig compares with this to decide whether to load again, so a field
// missing here would let a change to it go unnoticed.
bool EmojiPickerConfig::operator==(const EmojiPickerConfig& other) const
{
    return emojiNumberPerRow == other.emojiNumberPerRow && emojiSizeMax == other.emojiSizeMax
           && verticalSpacing == other.verticalSpacing && horizontalSpacing == other.horizontalSpacing
           && initCategory == other.initCategory && bgColor == other.bgColor
           && categoryIconColor == other.categoryIconColor
           && selectedCategoryIconColor == other.selectedCategoryIconColor
           && selectedCategoryIconBackgroundColor == other.selectedCategoryIconBackgroundColor
           && progressIndicatorColor == other.progressIndicatorColor && backspaceColor == other.backspaceColor
           && showRecentsTab == other.showRecentsTab && recentsLimit == other.recentsLimit
           && searchHintText == other.searchHintText && serachHintTextStyle == other.serachHintTextStyle
           && serachBarEnableBorder == other.serachBarEnableBorder
           && serachBarFocusedBorder == other.serachBarFocusedBorder && noRecentsText == other.noRecentsText
           && noRecentsStyle == other.noRecentsStyle && noEmojiFoundText == other.noEmojiFoundText
           && scrollBarHandleColor == other.scrollBarHandleColor
           && tabIndicatorAnimDuration == other.tabIndicatorAnimDuration
           && emojiCategoryIcons == other.emojiCategoryIcons && buttonMode == other.buttonMode;
}

// Equal configurations must give equal hashes, so only fields that operator== compares may go in.
// The order of the steps is part of the result.
std::size_t EmojiPickerConfig::hashCode() const
{
    std::size_t h = 0x456d6f6a69436f6eULL; // the type first
    h = hashCombine(h, hashInteger(emojiNumberPerRow));
    h = hashCombine(h, hashReal(emojiSizeMax));
    h = hashCombine(h, hashReal(verticalSpacing));
    h = hashCombine(h, hashReal(horizontalSpacing));
    h = hashCombine(h, hashInteger(static_cast<int>(initCategory)));
    // Pointers keep the loop from copying the colours. The order tells swapped colours apart, as
    // each step builds on the hash so far.
    for (const QColor* color : {&bgColor, &categoryIconColor, &selectedCategoryIconColor,
                                &selectedCategoryIconBackgroundColor, &progressIndicatorColor, &backspaceColor})
        h = hashCombine(h, hashEmojiColor(*color));
    h = hashCombine(h, hashInteger(showRecentsTab ? 1 : 0));
    h = hashCombine(h, hashInteger(recentsLimit));
    h = hashCombine(h, hashEmojiText(searchHintText));
    h = hashCombine(h, hashEmojiTextStyle(serachHintTextStyle));
    h = hashCombine(h, hashEmojiBorder(serachBarEnableBorder));
    h = hashCombine(h, hashEmojiBorder(serachBarFocusedBorder));
    h = hashCombine(h, hashEmojiText(noRecentsText));
    h = hashCombine(h, hashEmojiTextStyle(noRecentsStyle));
    h = hashCombine(h, hashEmojiText(noEmojiFoundText));
    h = hashCombine(h, hashEmojiColor(scrollBarHandleColor));
    // The duration goes in as its number of milliseconds, 300 by default.
    h = hashCombine(h, hashInteger(tabIndicatorAnimDuration.count()));
    const EmojiCategoryIconSet& icons = emojiCategoryIcons;
    for (const int icon : {icons.searchIcon, icons.recentIcon, icons.smileyIcon, icons.animalIcon, icons.foodIcon,
                           icons.activityIcon, icons.travelIcon, icons.objectIcon, icons.symbolIcon, icons.flagIcon})
        h = hashCombine(h, hashInteger(icon));
    return hashCombine(h, hashInteger(static_cast<int>(buttonMode)));
}

} // namespace mofan
