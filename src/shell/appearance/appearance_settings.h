#pragma once
// The persisted appearance record, stored as JSON text under
// "settings.appearance". The state holder keeps one mutable copy and saves the
// whole record after each change.
#include <QString>

#include "kit/i18n/app_locale.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "shell/appearance/appearance_enums.h"

namespace mofan {

struct AppearanceSettings {
    QString theme = QStringLiteral("Default");
    Nullable<ThemeModeEntity> themeMode = ThemeModeEntity::System;
    QString font;
    QString monospaceFont;
    AppLocale locale = AppLocale::zhCN();
    bool resetToDefault = false;
    OrderedMap<QString, QString> settingKeyValue;
    Nullable<bool> isMenuCollapsed = false;
    Nullable<double> menuOffset = 0.0;
    LayoutDirectionEntity layoutDirection = LayoutDirectionEntity::ltr;
    TextDirectionEntity textDirection = TextDirectionEntity::ltr;
    Nullable<bool> isLeftPanelExpanded = true;
    Nullable<bool> isRightPanelExpanded = true;
    Nullable<bool> isBottomPanelExpanded = true;
    Nullable<bool> isGridView = false;
    Nullable<bool> isRagLeftPanelExpanded = true;
    Nullable<bool> isRagRightPanelExpanded = true;
    Nullable<bool> isRagBottomPanelExpanded = true;
    std::int64_t webviewWindowType = 0;

    static const char* const storageKey; // "settings.appearance"

    // Keys in the order of the table above; absent values are written as null.
    Json toJson() const;
    // Absent members take their defaults, except the two directions, which are
    // required. Throws JsonReadError or std::invalid_argument when a direction
    // is missing, a member has the wrong kind, or an enumeration name is unknown.
    static AppearanceSettings fromJson(const Json& json);

    bool operator==(const AppearanceSettings&) const = default;
};

} // namespace mofan
