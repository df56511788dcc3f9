// The avatar catalogue: the same 28 animation files in the generation view's
// order and in the forms' order, stored as full asset paths.
#include "virtual_humans/models/avatar_style.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace mofan;

// Compares the two orderings of one avatar catalogue: avatarStyles() pairs each path with a label,
// while avatarFormPaths() holds paths alone. The first test shows that both contain the same set
// of files, and the second pins where chosen files stand in each. A file added to or moved in just
// one list makes these tests fail.
TEST(AvatarStyles, BothOrdersHoldTheSame28DistinctFiles)
{
    const QList<AvatarStyle>& styles = avatarStyles();
    const QStringList& formPaths = avatarFormPaths();
    ASSERT_EQ(styles.size(), 28);
    ASSERT_EQ(formPaths.size(), 28);

    QSet<QString> generation;
    QSet<QString> names;
    for (const AvatarStyle& style : styles) {
        generation.insert(style.path);
        names.insert(style.name);
        EXPECT_TRUE(style.path.startsWith("assets/images/lottie/ai_virtual_")) << style.path.toStdString();
        EXPECT_TRUE(style.path.endsWith(".json")) << style.path.toStdString();
    }
    EXPECT_EQ(generation.size(), 28) << "no file twice";
    EXPECT_EQ(names.size(), 28) << "no label twice";
    // Sets ignore order. As formPaths has 28 entries and must equal a set of 28 paths, this also
    // rules out a repeat among the form paths.
    EXPECT_EQ(QSet<QString>(formPaths.begin(), formPaths.end()), generation);
}

TEST(AvatarStyles, TheOrdersDifferAsTheDesignGivesThem)
{
    const QList<AvatarStyle>& styles = avatarStyles();
    const QStringList& formPaths = avatarFormPaths();
    // The generation view preselects the engineer; the forms start with the chemist.
    EXPECT_EQ(styles.front().path, "assets/images/lottie/ai_virtual_exclusive_engineer.json");
    EXPECT_EQ(styles.front().name, "工程师");
    EXPECT_EQ(formPaths.front(), "assets/images/lottie/ai_virtual_exclusive_chemist.json");
    EXPECT_EQ(formPaths.indexOf(styles.front().path), 4);
    EXPECT_EQ(styles.back().path, formPaths.back());
    EXPECT_EQ(styles.back().name, "神秘角色");

    struct DomainAvatar {
        int generationIndex;
        const char* prefix;
        int formIndex;
    };
    // Each row gives generation index, file prefix and form index: the first says styles[4] is the
    // technology file and formPaths holds that same path at 20.
    const std::vector<DomainAvatar> domainAvatars = {
        {4, "ai_virtual_technology_", 20},         {6, "ai_virtual_journalism_", 19},
        {7, "ai_virtual_entertainment_reporter_", 26}, {13, "ai_virtual_finance_", 24},
        {14, "ai_virtual_culture_and_arts_", 22},  {16, "ai_virtual_history_", 25},
        {19, "ai_virtual_farmer_", 18},            {20, "ai_virtual_society_", 21},
        {26, "ai_virtual_emotion_", 23},
    };
    for (const DomainAvatar& d : domainAvatars) {
        SCOPED_TRACE(d.prefix);
        const QString path = styles[d.generationIndex].path;
        EXPECT_TRUE(path.startsWith(QStringLiteral("assets/images/lottie/") + d.prefix));
        // A path absent from the form list gives -1 here and fails.
        EXPECT_EQ(formPaths.indexOf(path), d.formIndex);
    }
}
