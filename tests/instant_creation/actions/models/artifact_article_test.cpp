// What a task artifact's "插入爆文" makes a new article of.
#include "instant_creation/actions/models/artifact_article.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Keeps two kinds of nothing apart: a null pointer becomes a Nullable without a value, while ""
// becomes one that holds an empty string. The cases below depend on that difference.
Nullable<QString> artifactText(const char* text)
{
    return text ? Nullable<QString>(QString::fromUtf8(text)) : Nullable<QString>();
}

} // namespace

TEST(ArtifactArticle, AWebPageTakesItsFirstNonEmptyTextAndItsName)
{
    struct Case {
        const char* name;
        const char* purified;
        const char* cleaned;
        const char* raw;
        const char* pageName;
        const char* text;
        const char* title;
    };
    // The text skips both missing and empty candidates, but the title falls back only when the
    // name is missing: nullptr gives "网页内容", "" stays "".
    const Case cases[] = {
        {"purified first", "净化", "清洗", "原始", "页面", "净化", "页面"},
        {"an empty purified text gives the cleaned one", "", "清洗", "原始", "页面", "清洗", "页面"},
        {"no purified text gives the cleaned one", nullptr, "清洗", "原始", "页面", "清洗", "页面"},
        {"then the raw one", "", "", "原始", "页面", "原始", "页面"},
        {"no text at all", nullptr, nullptr, nullptr, "页面", "", "页面"},
        {"no name gives 网页内容", "净化", nullptr, nullptr, nullptr, "净化", "网页内容"},
        {"an empty name stays empty", "净化", nullptr, nullptr, "", "净化", ""},
    };
    for (const Case& c : cases) {
        // The page takes its texts as raw, cleaned, purified, the reverse of the table's columns.
        // All are strings, so a swap would still compile.
        const WebPageArticle page{artifactText(c.pageName), artifactText(c.raw), artifactText(c.cleaned),
                                  artifactText(c.purified)};
        EXPECT_EQ(artifactArticle(page), (ArtifactArticle{QString::fromUtf8(c.text), QString::fromUtf8(c.title)}))
            << c.name;
    }
}

TEST(ArtifactArticle, ASourceSynthesisTakesItsSynthesisUnderTheArtifactsName)
{
    // The heading mark and the blank line must come through unchanged.
    EXPECT_EQ(artifactArticle(SourceSynthesisArticle{QStringLiteral("分析报告"), QStringLiteral("# 综述\n\n正文")}),
              (ArtifactArticle{QStringLiteral("# 综述\n\n正文"), QStringLiteral("分析报告")}));
    // QString compares null and empty as equal, so this accepts either.
    EXPECT_EQ(artifactArticle(SourceSynthesisArticle{QStringLiteral("分析报告"), QString()}).text, QString());
}
