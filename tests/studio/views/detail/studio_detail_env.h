#pragma once
// What the studio detail tests share: the capability views' window, toasts,
// loopback server and fake clock; replies for one studio "s1", its members
// and its system capabilities; the page opened as the route opens it, with
// its way back to the list recorded.
#include "studio/views/detail/studio_detail_page.h"
#include "studio/studio_services.h"

#include "studio/views/capabilities/capability_view_env.h"

#include "kit/feedback/toast.h"
#include "kit/text/general_text.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace mofan::test {

inline const std::string kDetailS1Path = kStudiosPath + "/s1";
inline const std::string kDetailMembersPath = kStudiosPath + "/s1/members";
inline const std::string kDetailBuiltInPath = "/api/v1/ai/capabilities/system/built-in";
inline const std::string kDetailSystemPath = kStudiosPath + "/s1/system-capabilities";

class StudioDetailEnv : public CapabilityViewEnv {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        window_->resize(1280, 860);
        replyStudio(studioWith(3));
        server_.replyJson("GET", kDetailMembersPath, ok(Json::array()));
        server_.replyJson("GET", kStudiosPath, ok(Json{{"studios", Json::array()}, {"total_count", 0}}));
        server_.replyJson("GET", kDetailBuiltInPath, ok(Json{{"capabilities", Json::array({webSearch()})}}));
        server_.replyJson("GET", kDetailSystemPath, ok(Json::array()));
    }
    void TearDown() override
    {
        delete page_.data();
        CapabilityViewEnv::TearDown();
    }

    static Json studioWith(int members, const std::string& onlineOf = "")
    {
        Json s = studioJson("s1", "科技写作室");
        s["description"] = "一支写科技评测的虚拟团队";
        Json list = Json::array();
        for (int i = 0; i < members; ++i)
            list.push_back(memberJson("m" + std::to_string(i + 1), "vh" + std::to_string(i + 1),
                                      onlineOf.empty() ? "offline" : (i == 0 ? onlineOf : "offline")));
        s["members"] = list;
        return s;
    }
    static Json webSearch()
    {
        return Json{{"id", "sc1"}, {"name", "web_search"}, {"display_name", "联网搜索"},
                    {"description", "在创作中搜索网络上的最新资料"}, {"type", "web_search"}};
    }
    void replyStudio(const Json& studio) { server_.replyJson("GET", kDetailS1Path, ok(studio)); }
    std::size_t requestsTo(const std::string& method, const std::string& path) const
    {
        std::size_t n = 0;
        for (const RecordedRequest& r : server_.requestsTo(path))
            n += r.method == method ? 1 : 0;
        return n;
    }

    // The page as the route builds it, filling the window; shown once its studio is.
    StudioDetailPage* open(bool waitForStudio = true)
    {
        StudioDetailPage::Services services;
        services.studio = newStudioCubit();
        services.makers = newStudioMakers();
        services.leave = [this](const QString& path, const QVariant& extra) { left_.push_back({path, extra}); };
        page_ = new StudioDetailPage(QStringLiteral("s1"), std::move(services), window_.get());
        page_->setGeometry(window_->rect());
        page_->show();
        if (waitForStudio) {
            EXPECT_TRUE(pumpUntil([this] { return page_->currentTabView() != nullptr && page_->currentTabView()->isVisible(); }));
        }
        return page_;
    }

    // The visible texts under `root`, in no particular order.
    static QStringList textsIn(const QWidget* root)
    {
        QStringList out;
        for (GeneralText* t : root->findChildren<GeneralText*>())
            if (t->isVisibleTo(root->window()) && !t->text().isEmpty())
                out << t->text();
        return out;
    }
    static GeneralText* textIn(const QWidget* root, const QString& text)
    {
        for (GeneralText* t : root->findChildren<GeneralText*>())
            if (t->text() == text && t->isVisibleTo(root->window()))
                return t;
        return nullptr;
    }

    // The toasts shown in the window so far, of one kind, oldest first.
    QStringList toastsOf(ToastType type) const
    {
        QStringList out;
        for (Toast* t : window_->findChildren<Toast*>())
            if (t->type() == type)
                out << t->message();
        return out;
    }
    QStringList errorToasts() const { return toastsOf(ToastType::error); }
    QStringList successToasts() const { return toastsOf(ToastType::success); }

    struct Left {
        QString path;
        QVariant extra;
    };
    std::vector<Left> left_;
    QPointer<StudioDetailPage> page_;
};

} // namespace mofan::test
