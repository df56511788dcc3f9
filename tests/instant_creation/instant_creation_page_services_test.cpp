// What "/ai_agent" reads of its route extra.
#include "instant_creation/instant_creation_page_services.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

TEST(AiAgentTitle, IsTheTextTitleOfAMapAndEmptyOtherwise)
{
    // A QVariant holding 5 could convert to the text "5"; the empty result shows that the title's
    // type is checked, not converted.
    EXPECT_EQ(aiAgentTitle(QVariantMap{{"title", 5}}), "");
    EXPECT_EQ(aiAgentTitle(QVariant()), "");
    EXPECT_EQ(aiAgentTitle(QVariant(QStringLiteral("x"))), "");
    EXPECT_EQ(aiAgentTitle(QVariantMap{{"title", "写一篇"}}), "写一篇");
}

} // namespace
