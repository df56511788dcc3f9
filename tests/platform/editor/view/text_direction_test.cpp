/*
 * Checks which way a block's text runs. resolveTextDirection takes the block's own value if there
 * is one, else the default; rtl and ltr settle it at once, auto asks the text for its first strong
 * character, then the last direction found, then the layout's, and an unknown value goes to the
 * layout's. firstStrongDirection, which is given the text alone, is also checked by itself.
 */
#include "platform/editor/model/node.h"
#include "platform/editor/view/text_direction.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TEST(TextDirection, TheBlocksOwnValueThenTheDefaultThenTheLayout)
{
    struct Case {
        const char* own;             // nullptr: none
        std::optional<QString> fallback;
        const char* text;
        std::optional<Qt::LayoutDirection> last;
        Qt::LayoutDirection expected;
    };
    const auto rtl = Qt::RightToLeft;
    const auto ltr = Qt::LeftToRight;
    const Case cases[] = {
        {"rtl", std::nullopt, "abc", std::nullopt, rtl},
        {"ltr", QStringLiteral("rtl"), "שלום", std::nullopt, ltr},
        {nullptr, QStringLiteral("rtl"), "abc", std::nullopt, rtl},
        {"auto", std::nullopt, "123 שלום abc", std::nullopt, rtl},      // first strong character
        {"auto", std::nullopt, "123 abc שלום", std::nullopt, ltr},
        {"auto", std::nullopt, "123 !?", rtl, rtl},                     // none strong: the last one found
        {"auto", std::nullopt, "", std::nullopt, ltr},                  // nor a last one: the layout's
        {nullptr, QStringLiteral("auto"), "مرحبا", std::nullopt, rtl},
        {"sideways", QStringLiteral("rtl"), "abc", std::nullopt, ltr},  // unknown value: the layout's
        {nullptr, std::nullopt, "שלום", std::nullopt, ltr},
    };
    for (const Case& c : cases) {
        Json attributes = Json::object();
        // Without an own value the attribute is left out altogether, since an empty or null one
        // would be a different case.
        if (c.own)
            attributes["textDirection"] = c.own;
        attributes["delta"] = Json::array({Json{{"insert", c.text}}});
        const auto node = Node::create(QStringLiteral("paragraph"), attributes);
        // The layout is left-to-right in each case, so an expected rtl cannot have come from it.
        EXPECT_EQ(resolveTextDirection(*node, c.fallback, Qt::LeftToRight, c.last), c.expected)
            << (c.own ? c.own : "-") << " / " << c.fallback.value_or("-").toStdString() << " / " << c.text;
    }
}

TEST(TextDirection, ACharacterOutsideTheBasicPlaneCounts)
{
    // U+10900 (Phoenician) is right-to-left and takes two UTF-16 units.
    EXPECT_EQ(firstStrongDirection(QString::fromUcs4(U"1 \U00010900")), Qt::RightToLeft);
    EXPECT_EQ(firstStrongDirection(QStringLiteral("1 2 .")), std::nullopt);
}

} // namespace
} // namespace mofan
