/*
 * Holds the fixed, ordered table of sidebar entries and the open flags of its groups. Three small
 * helpers fill in what differs between pages, group headers and children, and the table is built
 * once, on first use. The flags live apart from it, start out open and last for the process, so a
 * rebuilt list finds its groups as they were. Setting a flag notifies nobody; the caller has to
 * rebuild its list.
 */
#include "shell/sidebar/sidebar_entries.h"

#include "kit/i18n/localization.h"
#include "kit/theme/spacing_steps.h"
#include "shell/router/app_routes.h"

#include <array>

namespace mofan {

namespace {

using Kind = SidebarEntry::Kind;

constexpr int kTopInset = spaceStep::kXl;
constexpr int kTopGap = spaceStep::kMd;
constexpr int kHeaderInset = spaceStep::kXs;
constexpr int kHeaderGap = spaceStep::kMd;
constexpr int kChildInset = spaceStep::k3xl;
constexpr int kChildGap = spaceStep::kSm;

// The key is stored untranslated and looked up in text(). Group -1 marks an entry outside the
// groups.
SidebarEntry page(const QString& route, const char* key, const char* icon)
{
    return {Kind::page, route, QString::fromLatin1(key), true, QString::fromLatin1(icon), {}, 20, 20, -1, kTopInset,
            kTopGap};
}

SidebarEntry header(int group, const QString& label, const char* icon, int size)
{
    return {Kind::groupHeader, {}, label, false, QString::fromLatin1(icon), {}, size, size, group, kHeaderInset,
            kHeaderGap};
}

// The translated flag tells text() whether label is a lookup key or the text itself. The wide list
// uses size, the compact one compactSize.
SidebarEntry child(int group, const QString& route, const QString& label, bool translated, const char* icon,
                   int size, int compactSize, int inset = kChildInset)
{
    return {Kind::child, route, label, translated, QString::fromLatin1(icon), {}, size, compactSize, group, inset,
            kChildGap};
}

std::array<bool, kSidebarGroupCount>& groupFlags()
{
    static std::array<bool, kSidebarGroupCount> expanded{true, true};
    return expanded;
}

} // namespace

// Looked up on each call, so entries built once still follow a language switch when the list asks
// again.
QString SidebarEntry::text() const
{
    return translated ? i18n(label) : label;
}

const QList<SidebarEntry>& sidebarEntries()
{
    // This is the display order. Children must follow their header with no other entry between
    // them, because the list starts a new box after each page or header.
    static const QList<SidebarEntry> entries = [] {
        QList<SidebarEntry> list;
        list << page(routes::my, "menuAppHeader.personalCenter", "assets/icons/24x/sidebar-home.svg");
        list << header(0, QStringLiteral("小帆 AI"), "assets/icons/24x/ai_icon.svg", 20);
        // With an animation set, the list shows it instead of an icon and ignores the icon sizes,
        // so the icon path stays empty.
        SidebarEntry virtualHumans = child(0, routes::aiVirtualHuman, QStringLiteral("虚拟人"), false, "", 20, 20);
        virtualHumans.animation = QStringLiteral("assets/images/lottie/ai_virtual_cover.json");
        list << virtualHumans;
        list << child(0, routes::aiStudio, QStringLiteral("AI工作室"), false, "assets/icons/24x/sidebar-workspaces1.svg",
                      18, 19, kChildInset + 1);
        list << child(0, routes::aiMarket, QStringLiteral("智能体"), false, "assets/icons/24x/sidebar-aiagent.svg", 19,
                      20);
        list << child(0, routes::aiAgent, QStringLiteral("即时创作"), false,
                      "assets/icons/24x/sidebar-ai-creation.svg", 20, 20);
        list << child(0, routes::plannedCreation, QStringLiteral("计划创作"), false, "assets/icons/24x/calendar.svg",
                      20, 20);
        list << page(routes::creationII, "menuAppHeader.creation", "assets/icons/24x/sidebar-article04.svg");
        list << header(1, QStringLiteral("自媒体发布"), "assets/icons/24x/sidebar-twitter-x.svg", 18);
        list << child(1, routes::data, QStringLiteral("menuAppHeader.data"), true,
                      "assets/icons/24x/sidebar-data02.svg", 20, 20);
        list << child(1, routes::platform, QStringLiteral("menuAppHeader.platform"), true,
                      "assets/icons/24x/sidebar-accounts2.svg", 20, 20);
        list << child(1, routes::history, QStringLiteral("menuAppHeader.publishHistory"), true,
                      "assets/icons/24x/sidebar-task01.svg", 20, 20);
        list << page(routes::files, "menuAppHeader.files", "assets/icons/24x/sidebar-cloud.svg");
        list << page(routes::feedback, "menuAppHeader.feedback", "assets/icons/24x/sidebar-feedback01.svg");
        return list;
    }();
    return entries;
}

bool isSidebarGroupExpanded(int group)
{
    // The range check comes first, so the -1 of a plain page gives false rather than an index
    // outside the array.
    return group >= 0 && group < kSidebarGroupCount && groupFlags()[group];
}

void setSidebarGroupExpanded(int group, bool expanded)
{
    if (group >= 0 && group < kSidebarGroupCount)
        groupFlags()[group] = expanded;
}

} // namespace mofan
