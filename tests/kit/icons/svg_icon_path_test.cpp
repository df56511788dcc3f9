// Where an SvgIcon looks for its asset: the folder and the ending are added
// only when missing, whatever their case.
#include "kit/icons/svg_icon.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

TEST(SvgIconAssetPath, AddsTheFolderAndTheEndingOnlyWhenMissingIgnoringCase)
{
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"publish/upload", "assets/images/publish/upload.svg"},
        {"assets/icons/24x/ai_icon.svg", "assets/icons/24x/ai_icon.svg"},
        {"ASSETS/ICONS/24X/AI_ICON.SVG", "ASSETS/ICONS/24X/AI_ICON.SVG"},
        {"Assets/icons/close", "Assets/icons/close.svg"},
        {"logo.Svg", "assets/images/logo.Svg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SvgIcon::assetPath(QString::fromLatin1(c.given)), QString::fromLatin1(c.used)) << c.given;
}

} // namespace
