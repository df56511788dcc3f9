/*
 * Turns the loosely typed extra of a route into the parameters the page is built from, in two
 * steps. diffComparisonOptions() reads the map and checks the simple values, leaving files and
 * theme as variants; diffComparisonParams() converts those. An entry of the wrong type is dropped
 * or keeps its default, so opening the page does not fail on it.
 */
#include "file_compare/views/diff_comparison_route.h"

#include "kit/theme/app_theme.h"

namespace mofan {

DiffComparisonOptions diffComparisonOptions(const RouteExtra& extra)
{
    DiffComparisonOptions o;
    if (extra.typeId() != QMetaType::QVariantMap)
        return o;
    const QVariantMap map = extra.toMap();
    auto boolOr = [&map](const char* key, bool fallback) {
        const QVariant v = map.value(QLatin1String(key));
        // Checks the stored type and does not convert: a number 0 under "showOriginalTextToggle"
        // is no bool, so the default true stays.
        return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
    };
    if (const QVariant v = map.value(QStringLiteral("files")); v.typeId() == QMetaType::QVariantList)
        o.files = v.toList();
    // Taken unchecked; diffFileFromVariant() sorts out other types later.
    o.initialLeftFile = map.value(QStringLiteral("initialLeftFile"));
    o.initialRightFile = map.value(QStringLiteral("initialRightFile"));
    if (const QVariant v = map.value(QStringLiteral("title")); v.typeId() == QMetaType::QString)
        o.title = v.toString();
    o.theme = map.value(QStringLiteral("theme"));
    o.enableKeyboardShortcuts = boolOr("enableKeyboardShortcuts", true);
    o.showOriginalTextToggle = boolOr("showOriginalTextToggle", true);
    if (const QVariant v = map.value(QStringLiteral("onThemeToggle")); v.canConvert<std::function<void()>>())
        o.onThemeToggle = v.value<std::function<void()>>();
    return o;
}

Ref<DiffFileInfo> diffFileFromVariant(const QVariant& value)
{
    // Compares exact types. A shared record is passed on as it is and may be null, while a plain
    // value gets a new record at each call.
    if (value.metaType() == QMetaType::fromType<Ref<DiffFileInfo>>())
        return value.value<Ref<DiffFileInfo>>();
    if (value.metaType() == QMetaType::fromType<DiffFileInfo>())
        return makeRef<DiffFileInfo>(value.value<DiffFileInfo>());
    return {};
}

DiffComparisonParams diffComparisonParams(const RouteExtra& extra)
{
    const DiffComparisonOptions options = diffComparisonOptions(extra);
    DiffComparisonParams params;
    for (const QVariant& value : options.files)
        if (Ref<DiffFileInfo> file = diffFileFromVariant(value))
            params.files.append(file);
    // An initial file that is one of the offered files (equal in every field)
    // is that very record, so the list and the slots share it.
    const auto initial = [&params](const QVariant& value) -> Ref<DiffFileInfo> {
        Ref<DiffFileInfo> file = diffFileFromVariant(value);
        if (!file)
            return {};
        // Needs params.files to be complete. With A and B offered and a separate copy of B as the
        // initial file, the slot gets the listed record of B; the first match wins.
        for (const Ref<DiffFileInfo>& offered : params.files)
            if (*offered == *file)
                return offered;
        return file;
    };
    params.initialLeftFile = initial(options.initialLeftFile);
    params.initialRightFile = initial(options.initialRightFile);
    params.title = options.title;
    // Any other type leaves the theme null, and the page then follows the surrounding one.
    if (options.theme.metaType() == QMetaType::fromType<AppTheme>())
        params.theme = std::make_shared<const AppTheme>(options.theme.value<AppTheme>());
    else if (options.theme.metaType() == QMetaType::fromType<Brightness>())
        params.theme = std::make_shared<const AppTheme>(
            AppTheme::build(BuiltInTheme::defaultTheme(), options.theme.value<Brightness>()));
    params.enableKeyboardShortcuts = options.enableKeyboardShortcuts;
    params.showOriginalTextToggle = options.showOriginalTextToggle;
    params.onThemeToggle = options.onThemeToggle;
    return params;
}

} // namespace mofan
