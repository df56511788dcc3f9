/*
 * Keeps one table of avatar styles and serves it in two orders. The row order is that of
 * avatarStyles(), while each row's formPosition gives its place in avatarFormPaths(). Both lists
 * take their paths from the same helper, so a style has the same path in either one.
 */
#include "virtual_humans/models/avatar_style.h"

#include <array>

namespace mofan {

namespace {

// The formPosition values must use each number from 1 to the number of rows exactly once, since
// avatarFormPaths() uses them as list indexes.
struct CatalogueEntry {
    const char* file;
    const char* name;
    int formPosition; // 1-based place in the forms' strip
};

// One row per style in the generation view's order.
constexpr std::array<CatalogueEntry, 28> kCatalogue{{
    {"ai_virtual_exclusive_engineer.json", "工程师", 5},
    {"ai_virtual_exclusive_chemist.json", "科学家", 1},
    {"ai_virtual_exclusive_php.json", "程序员", 11},
    {"ai_virtual_exclusive_nurse.json", "医护人员", 16},
    {"ai_virtual_technology_enthusiast.json", "科技达人", 21},
    {"ai_virtual_exclusive_podcast_man.json", "主播主持", 3},
    {"ai_virtual_journalism_reporter.json", "新闻记者", 20},
    {"ai_virtual_entertainment_reporter_girl.json", "娱乐记者", 27},
    {"ai_virtual_exclusive_women_yoga.json", "瑜伽导师", 4},
    {"ai_virtual_exclusive_women_motobike.json", "摩托骑手", 2},
    {"ai_virtual_exclusive_skater_boy.json", "滑板少年", 17},
    {"ai_virtual_exclusive_man_with_dog.json", "宠物达人", 8},
    {"ai_virtual_exclusive_women4.json", "商务精英", 6},
    {"ai_virtual_finance_expert.json", "金融专家", 25},
    {"ai_virtual_culture_and_arts_creator.json", "文艺创作者", 23},
    {"ai_virtual_exclusive_women3.json", "时尚设计师", 7},
    {"ai_virtual_history_scholar.json", "历史学者", 26},
    {"ai_virtual_exclusive_question_man.json", "哲学思考者", 18},
    {"ai_virtual_exclusive_oldman.json", "智慧长者", 13},
    {"ai_virtual_farmer_expert.json", "农业专家", 19},
    {"ai_virtual_society_worker.json", "社会工作者", 22},
    {"ai_virtual_exclusive_new_dad.json", "新手父亲", 15},
    {"ai_virtual_exclusive_women.json", "现代女性", 10},
    {"ai_virtual_exclusive_women1.json", "知识女性", 14},
    {"ai_virtual_exclusive_women2.json", "活力女孩", 9},
    {"ai_virtual_exclusive_black_girl.json", "国际女性", 12},
    {"ai_virtual_emotion_counselor.json", "情感顾问", 24},
    {"ai_virtual_mysterious.json", "神秘角色", 28},
}};

// The file names are plain ASCII, so Latin-1 decoding is enough; the Chinese labels need fromUtf8.
QString pathOf(const CatalogueEntry& entry)
{
    return QStringLiteral("assets/images/lottie/") + QString::fromLatin1(entry.file);
}

} // namespace

const QList<AvatarStyle>& avatarStyles()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this initialisation run once even with several threads.
    static const QList<AvatarStyle> styles = [] {
        QList<AvatarStyle> list;
        for (const CatalogueEntry& entry : kCatalogue)
            list.append(AvatarStyle{pathOf(entry), QString::fromUtf8(entry.name)});
        return list;
    }();
    return styles;
}

const QStringList& avatarFormPaths()
{
    static const QStringList paths = [] {
        // Given its full size up front because the rows are placed by index, not appended.
        QStringList list(static_cast<qsizetype>(kCatalogue.size()));
        // The first row has position 5 and goes to index 4; the second has position 1 and goes to
        // index 0. A repeated position would overwrite one path and leave another entry empty, and
        // one outside 1 to 28 would index past the list.
        for (const CatalogueEntry& entry : kCatalogue)
            list[entry.formPosition - 1] = pathOf(entry);
        return list;
    }();
    return paths;
}

} // namespace mofan
