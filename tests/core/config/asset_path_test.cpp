// Which texts from outside may name a shipped file: only existing files under
// "assets/", reached without stepping out of it.
#include "core/config/asset_path.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mofan;

// An accepted text gives the same path as assetFilePath; a refused one gives an empty optional,
// not an exception.
TEST(BundledAssetFilePath, OnlyExistingFilesUnderTheAssetsAreNamed)
{
    const auto shipped = bundledAssetFilePath("assets/translations/en.json");
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(*shipped, assetFilePath("assets/translations/en.json"));
    EXPECT_TRUE(QFileInfo(*shipped).isFile());

    // Several entries would lead to the existing en.json once normalised, such as those with "..",
    // "." or a double slash. They are refused all the same, so the text's form counts and not just
    // where it ends up. Folders and missing files are refused too.
    const std::vector<const char*> refused = {
        "",
        "assets",
        "assets/",
        "assets/translations",
        "assets/images/lottie/no_such_animation.json",
        "translations/en.json",
        "/etc/passwd",
        "../assets/translations/en.json",
        "assets/../assets/translations/en.json",
        "assets/translations/../../assets/translations/en.json",
        "assets/./translations/en.json",
        "assets//translations/en.json",
        "assets\\translations\\en.json",
        "C:/assets/translations/en.json",
        "file:assets/translations/en.json",
        "http://example.com/assets/translations/en.json",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(bundledAssetFilePath(QString::fromUtf8(text)).has_value());
    }
}
