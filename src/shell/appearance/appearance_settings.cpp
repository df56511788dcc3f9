/*
 * Turns the appearance settings into one JSON object and back. Writing puts down every member,
 * with null for an unset theme mode. Reading starts from a record with default values and
 * overwrites what the object holds; it forgives absent members except the two directions, but not
 * an unknown enumeration name. Failures leave as exceptions, so a caller gets a complete record or
 * none.
 */
#include "shell/appearance/appearance_settings.h"

#include <stdexcept>

#include "records/json_read.h"

namespace mofan {

const char* const AppearanceSettings::storageKey = "settings.appearance";

namespace {

// Joins the value names for error messages, such as "LTRLayout, RTLLayout, ltr".
template <class E>
QString supportedNames()
{
    QStringList names;
    for (E value : enumValues<E>())
        names << enumName(value);
    return names.join(QStringLiteral(", "));
}

// An absent member and a null one fail alike with the list of supported names; a member that is
// not text and an unknown name each have their own error.
template <class E>
E requireEnum(const Json& obj, std::string_view key)
{
    const Json* member = findMember(obj, key);
    if (!member || member->is_null())
        throw std::invalid_argument(
            QStringLiteral("A value must be provided. Supported values: %1").arg(supportedNames<E>()).toStdString());
    if (!member->is_string())
        throw JsonReadError(std::string(key), "is not a text");
    const QString text = QString::fromStdString(member->get<std::string>());
    if (auto value = enumMatch<E>(text))
        return *value;
    // Both texts go in through a single arg() call, so a "%2" within the stored text is not taken
    // for a placeholder. A layoutDirection of "Up" reads: `Up` is not one of the supported values:
    // LTRLayout, RTLLayout, ltr.
    throw std::invalid_argument(QStringLiteral("`%1` is not one of the supported values: %2")
                                    .arg(text, supportedNames<E>())
                                    .toStdString());
}

// Only absence and null give none. A name that is present but unknown still throws, and so fails
// the whole read.
template <class E>
Nullable<E> optionalEnum(const Json& obj, std::string_view key)
{
    const Json* member = findMember(obj, key);
    if (!member || member->is_null())
        return {};
    return requireEnum<E>(obj, key);
}

// The fallback is used whole or not at all: once a locale object is present, its languageCode is
// required and no part is filled in from the fallback.
AppLocale readLocale(const Json& obj, const AppLocale& fallback)
{
    const Json* locale = optionalObject(obj, "locale");
    if (!locale)
        return fallback;
    return AppLocale{requireText(*locale, "languageCode"), readText(*locale, "countryCode")};
}

} // namespace

Json AppearanceSettings::toJson() const
{
    // Created as an object explicitly, so that an empty map is written as {} and not as null,
    // which is what a default Json holds.
    Json settingsMap = Json::object();
    for (const auto& [key, value] : settingKeyValue)
        settingsMap[key.toStdString()] = jsonText(value);
    Json j = Json::object();
    j["theme"] = jsonText(theme);
    // The null written for an unset mode is read back as unset by optionalEnum().
    j["themeMode"] = themeMode ? jsonText(enumName(*themeMode)) : Json();
    j["font"] = jsonText(font);
    j["monospaceFont"] = jsonText(monospaceFont);
    j["locale"] = Json{{"languageCode", jsonText(locale.languageCode)}, {"countryCode", jsonText(locale.countryCode)}};
    j["resetToDefault"] = resetToDefault;
    j["settingKeyValue"] = settingsMap;
    j["isMenuCollapsed"] = jsonNullable(isMenuCollapsed);
    j["menuOffset"] = jsonNullable(menuOffset);
    j["layoutDirection"] = jsonText(enumName(layoutDirection));
    j["textDirection"] = jsonText(enumName(textDirection));
    j["isLeftPanelExpanded"] = jsonNullable(isLeftPanelExpanded);
    j["isRightPanelExpanded"] = jsonNullable(isRightPanelExpanded);
    j["isBottomPanelExpanded"] = jsonNullable(isBottomPanelExpanded);
    j["isGridView"] = jsonNullable(isGridView);
    j["isRagLeftPanelExpanded"] = jsonNullable(isRagLeftPanelExpanded);
    j["isRagRightPanelExpanded"] = jsonNullable(isRagRightPanelExpanded);
    j["isRagBottomPanelExpanded"] = jsonNullable(isRagBottomPanelExpanded);
    j["webviewWindowType"] = webviewWindowType;
    return j;
}

AppearanceSettings AppearanceSettings::fromJson(const Json& json)
{
    if (!json.is_object())
        throw std::invalid_argument("appearance settings are not a JSON object");
    // Only the two directions are required; any other absent member takes its
    // default, so one missing key does not cost the stored theme mode and locale.
    AppearanceSettings s;
    // The fallback is the value the fresh record already has, so defaults are kept in the type and
    // not repeated here.
    s.theme = optionalText(json, "theme").valueOr(s.theme);
    s.themeMode = optionalEnum<ThemeModeEntity>(json, "themeMode");
    s.font = optionalText(json, "font").valueOr(s.font);
    s.monospaceFont = optionalText(json, "monospaceFont").valueOr(s.monospaceFont);
    s.locale = readLocale(json, s.locale);
    s.resetToDefault = optionalBool(json, "resetToDefault").valueOr(false);
    if (const Json* map = optionalObject(json, "settingKeyValue")) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            // One value that is not text fails the whole read; the error names it with its path,
            // for example "settingKeyValue.size".
            if (!it->is_string())
                throw JsonReadError("settingKeyValue." + it.key(), "is not a text");
            s.settingKeyValue.insert(QString::fromStdString(it.key()),
                                     QString::fromStdString(it->get<std::string>()));
        }
    }
    // The members read without valueOr() keep "not stored" apart from false or 0.
    s.isMenuCollapsed = optionalBool(json, "isMenuCollapsed");
    s.menuOffset = optionalDouble(json, "menuOffset");
    // These two have no default on reading, so an object without either is rejected even if all
    // else was read.
    s.layoutDirection = requireEnum<LayoutDirectionEntity>(json, "layoutDirection");
    s.textDirection = requireEnum<TextDirectionEntity>(json, "textDirection");
    s.isLeftPanelExpanded = optionalBool(json, "isLeftPanelExpanded");
    s.isRightPanelExpanded = optionalBool(json, "isRightPanelExpanded");
    s.isBottomPanelExpanded = optionalBool(json, "isBottomPanelExpanded");
    s.isGridView = optionalBool(json, "isGridView");
    s.isRagLeftPanelExpanded = optionalBool(json, "isRagLeftPanelExpanded");
    s.isRagRightPanelExpanded = optionalBool(json, "isRagRightPanelExpanded");
    s.isRagBottomPanelExpanded = optionalBool(json, "isRagBottomPanelExpanded");
    s.webviewWindowType = optionalInt(json, "webviewWindowType").valueOr(s.webviewWindowType);
    return s;
}

} // namespace mofan
