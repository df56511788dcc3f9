/*
 * Turns the JSON of one publish job into the record the history page shows. The job itself gives
 * the cover, title, time and platform logos, while its nested "workspace_view" object gives the
 * document type and a fallback title. The per-account results come as a JSON text inside the job,
 * so they are parsed a second time, and trouble there costs only the account rows, not the whole
 * entry.
 */
#include "publishing/views/history/publish_history_entry.h"

#include "core/format/format_date_time_text.h"
#include "core/logging/log.h"
#include "records/json_read.h"

#include <array>
#include <utility>

namespace mofan {

namespace {

// The platforms a job may have gone to, in the order their logos show.
constexpr std::array<const char*, 7> kPublishHistoryPlatformOrder = {"zhihu", "toutiao", "xhs",      "douyin",
                                                                    "bjh",   "kuaishou", "shipinhao"};

// One account's progress entry as the publish run stored it.
PublishHistoryRow publishHistoryRowOf(const Json& entry)
{
    // Throwing for one bad entry drops the rows of the whole job, because the catch in the caller
    // stands outside its loop.
    if (!entry.is_object())
        throw JsonReadError("publish_data", "holds an entry that is no object");
    PublishHistoryRow row;
    row.platformLogo = publishHistoryPlatformLogo(readText(entry, "platform"));
    row.platformAvatar = readText(entry, "platform_avatar");
    row.platformUsername = readText(entry, "platform_username");
    row.status = requireText(entry, "status");
    row.response = requireText(entry, "response");
    return row;
}

QList<PublishHistoryRow> publishHistoryRowsOf(const Json& job)
{
    const Json* data = findMember(job, "publish_data");
    // A job without account data is an ordinary case: it gives no rows and nothing is logged.
    if (!data || data->is_null())
        return {};
    try {
        if (!data->is_string())
            throw JsonReadError("publish_data", "is no text");
        const Json decoded = parseJsonText(data->get_ref<const std::string&>());
        if (!decoded.is_object())
            throw JsonReadError("publish_data", "is no JSON object");
        QList<PublishHistoryRow> rows;
        // The rows follow the iteration order of the decoded object; its keys aren't kept.
        for (const auto& [account, entry] : decoded.items()) {
            (void)account;
            rows.append(publishHistoryRowOf(entry));
        }
        return rows;
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("解析发布数据失败: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

QString publishHistoryPlatformLogo(const QString& platform)
{
    // Two platforms are listed under two keys each. The match is exact, case included, and the
    // first hit wins.
    static const std::array<std::pair<const char*, const char*>, 9> logos = {{
        {"zhihu", "zhihu"},
        {"toutiao", "toutiao"},
        {"xhs", "xiaohongshu"},
        {"xiaohongshu", "xiaohongshu"},
        {"douyin", "douyin"},
        {"bjh", "baijiahao"},
        {"baijiahao", "baijiahao"},
        {"kuaishou", "kuaishou"},
        {"shipinhao", "shipinhao"},
    }};
    for (const auto& [key, file] : logos) {
        if (platform == QLatin1String(key))
            return QStringLiteral("assets/images/platform_logos/") + QLatin1String(file) + QStringLiteral(".png");
    }
    return {};
}

PublishHistoryEntry parsePublishHistoryEntry(const Json& job, int position, int page)
{
    PublishHistoryEntry entry;
    for (const char* platform : kPublishHistoryPlatformOrder) {
        // A platform took part when the job has its id, for example "zhihu_view_id". A missing id,
        // a null and the text "0" all mean that no logo is added.
        const std::string key = std::string(platform) + "_view_id";
        const Json* viewId = findMember(job, key);
        if (!viewId || viewId->is_null())
            continue;
        if (viewId->is_string() && viewId->get_ref<const std::string&>() == "0")
            continue;
        entry.platformLogos.append(publishHistoryPlatformLogo(QString::fromLatin1(platform)));
    }

    const Json& document = readObject(job, "workspace_view");
    entry.cover = readText(job, "cover");
    entry.title = readText(job, "title");
    // A job without a title of its own is shown under the name of its document.
    if (entry.title.isEmpty())
        entry.title = readText(document, "name");
    entry.typeLabel = readText(document, "view_type") == QLatin1String("video") ? QStringLiteral("视频")
                                                                                 : QStringLiteral("图文");
    entry.completedAt = formatDateTimeText(readText(job, "completed_at"));
    // Only the rows have a catch around them; what the other reads throw passes on to the caller.
    entry.accountRows = publishHistoryRowsOf(job);
    // Numbers run on across pages: position 4 on page 3 gives (3 - 1) * 10 + 4 + 1 = 25. This
    // holds only while the server's pages have kPublishHistoryPageSize items.
    entry.serial = QString::number((page - 1) * kPublishHistoryPageSize + position + 1);
    entry.viewId = readTextForm(job, "view_id");
    return entry;
}

} // namespace mofan
