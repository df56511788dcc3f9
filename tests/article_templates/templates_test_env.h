/*
 * Supplies the shared ground for template tests. The JSON builders nest into one another: one
 * template goes into a list, and a list goes into a page beside its total, ready to be used as a
 * reply body. The fixture puts a fake clock in the process-wide Clock slot for its whole lifetime
 * and signs in a user whose uuid matches the user_id in the built templates.
 */
#pragma once
// What the template tests share: a loopback server as the API with a
// signed-in user, a fake app clock, and builders of the server's templates.
#include "article_templates/services/article_template_repository.h"

#include "core/clock/fake_clock.h"
#include "records/json.h"
#include "support/api_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kSystemTemplatesPath = ArticleTemplateRepository::kSystemTemplatesPath;
inline const std::string kUserTemplatesPath = ArticleTemplateRepository::kUserTemplatesPath;
inline const std::string kCreateTemplatePath = ArticleTemplateRepository::kCreatePath;
inline const std::string kUpdateTemplatePath = ArticleTemplateRepository::kUpdatePath;
inline const std::string kDeleteTemplatePath = ArticleTemplateRepository::kDeletePath;
inline const std::string kCopyTemplatePath = ArticleTemplateRepository::kCopyPath;

// A template as the server sends it, with one section of two key points.
inline Json templateJson(const std::string& id, const std::string& name = "模版")
{
    // The keywords travel as a string that itself holds a JSON array, not as a nested array. Ids
    // derive from the template's, so "t9" gives "t9-p1", "t9-p2" and "t9-s1".
    const Json point1{{"id", id + "-p1"}, {"title", "要点一"}, {"description", "写清背景"}, {"example", nullptr},
                      {"keywords", "[\"背景\",\"现状\"]"}, {"is_required", true}, {"sort_order", 0},
                      {"metadata", nullptr}};
    // Leaves out example, is_required and metadata, so reading a key point with absent keys is
    // exercised beside one with explicit nulls.
    const Json point2{{"id", id + "-p2"}, {"title", "要点二"}, {"description", "给出数据"},
                      {"keywords", "[]"}, {"sort_order", 1}};
    const Json section{{"id", id + "-s1"}, {"title", "开头"}, {"description", "引出话题"},
                       {"example", "一个例子"}, {"is_required", true}, {"points", Json::array({point1, point2})},
                       {"sort_order", 0}, {"metadata", Json{{"tone", "轻松"}}}};
    return Json{{"id", id},
                {"name", name},
                {"description", "用途"},
                {"icon", "📝"},
                {"domain_id", "d1"},
                {"sub_domain_id", "0"},
                {"track_id", "0"},
                {"is_custom", true},
                {"user_id", "u-1"},
                {"original_id", "0"},
                {"is_enabled", true},
                {"sort_order", 0},
                {"creation_count", 3},
                {"created_at", "2024-05-01T08:30:00Z"},
                {"updated_at", "2024-05-02T08:30:00Z"},
                {"sections", Json::array({section})}};
}

// Templates "<prefix>1" ... "<prefix>n", numbered from `first`.
inline Json templateList(const std::string& prefix, int first, int count)
{
    // Starting from an array keeps a count of 0 an empty list instead of a JSON null. With first 3
    // and count 2, prefix "u" gives "u3" and "u4".
    Json list = Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back(templateJson(prefix + std::to_string(i)));
    return list;
}

// The total is passed separately from the list, so a page can report more templates than it
// carries.
inline Json templatePage(Json templates, std::int64_t total)
{
    return Json{{"total", total}, {"templates", std::move(templates)}};
}

class TemplatesTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    static constexpr char kToken[] = "template-token";

    TemplatesTestEnv() : clock_(std::make_shared<FakeClock>()) { Clock::setInstance(clock_); }
    // Clears the shared slot, so the fake clock does not stay installed for the next test.
    ~TemplatesTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}}); }

    std::shared_ptr<FakeClock> clock_;
};

} // namespace mofan::test
