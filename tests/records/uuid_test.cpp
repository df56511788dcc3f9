/*
 * Draws a hundred identifiers from newUuid, matches each against the lower-case, hyphenated text
 * of a random version 4 UUID, and uses a set to show that none repeats.
 */
#include "records/uuid.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace mofan;

TEST(NewUuid, RandomVersionFourInLowerCaseWithHyphens)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    std::set<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString uuid = newUuid();
        EXPECT_TRUE(form.match(uuid).hasMatch()) << uuid.toStdString();
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}
