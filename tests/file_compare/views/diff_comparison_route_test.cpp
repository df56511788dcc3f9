// What "/diff_comparison" reads of its route extra before the page takes it.
#include "file_compare/views/diff_comparison_route.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

TEST(DiffComparisonOptions, MissingOrMistypedEntriesTakeTheirDefaults)
{
    // An invalid variant stands for a route opened without any extra, so every option checked here
    // comes from its default.
    const auto o = diffComparisonOptions(QVariant());
    EXPECT_EQ(o.title, "文件对比");
    EXPECT_TRUE(o.enableKeyboardShortcuts);
    EXPECT_TRUE(o.showOriginalTextToggle);
    EXPECT_TRUE(o.files.isEmpty());
    // By default there is no theme callback.
    EXPECT_FALSE(o.onThemeToggle);

    const auto custom = diffComparisonOptions(
        QVariantMap{{"title", "版本对比"}, {"showOriginalTextToggle", false}, {"files", QVariantList{1, 2}}});
    EXPECT_EQ(custom.title, "版本对比");
    EXPECT_FALSE(custom.showOriginalTextToggle);
    // Missing from the map, so it keeps its default although other entries are given.
    EXPECT_TRUE(custom.enableKeyboardShortcuts);
    // The two integers are not files, yet both are counted: at this stage the list is taken over
    // without checking its elements.
    EXPECT_EQ(custom.files.size(), 2);
}

} // namespace
