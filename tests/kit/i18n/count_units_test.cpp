// formatCount with the unit texts of the shipped translation files.
#include "kit/i18n/count_units.h"

#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"

#include <gtest/gtest.h>

using namespace mofan;

// Localization is one shared object, so each step here changes what later tests in the process
// see.
TEST(TranslatedCountUnitsTest, EachLanguageWritesItsOwnUnits)
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    const std::pair<AppLocale, QStringList> cases[] = {
        {AppLocale::zhCN(), {QStringLiteral("1.5万"), QStringLiteral("1.2亿")}},
        {AppLocale::zhTW(), {QStringLiteral("1.5萬"), QStringLiteral("1.2億")}},
        {AppLocale::en(), {QStringLiteral("1.5×10K"), QStringLiteral("1.2×100M")}},
    };
    for (const auto& [locale, texts] : cases) {
        Localization::instance().setLocale(locale);
        const CountUnits units = translatedCountUnits();
        // 15000 / 10000 gives 1.5, and 123456789 / 100000000 gives 1.23, written with one decimal
        // as 1.2.
        EXPECT_EQ((QStringList{formatCount(15000, units), formatCount(123456789, units)}), texts);
    }
    // Puts the shared locale back to zh-CN; the directory set above stays.
    Localization::instance().setLocale(AppLocale::zhCN());
}
