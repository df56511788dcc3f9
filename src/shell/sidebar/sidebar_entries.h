#pragma once
// The sidebar's navigation entries in the order of the wide list: top-level
// pages, the two group headers and their children. The compact list shows
// every entry with a route, in the same order, without the headers.
#include <QList>
#include <QString>

namespace mofan {

struct SidebarEntry {
    enum class Kind { page, groupHeader, child };

    Kind kind = Kind::page;
    QString route;       // empty for group headers
    QString label;       // a translation key when `translated`
    bool translated = false;
    QString icon;        // an SVG asset; empty: the vector animation below
    QString animation;   // the vector animation used instead of an SVG icon
    int iconSize = 20;
    int compactIconSize = 20;
    int group = -1;      // the group a header opens or a child belongs to
    int inset = 20;
    int gap = 12;

    // The label as shown.
    QString text() const;
};

// Group 0: "小帆 AI"; group 1: "自媒体发布".
inline constexpr int kSidebarGroupCount = 2;

const QList<SidebarEntry>& sidebarEntries();
// Whether a group is open; process-wide, so every sidebar built shares them.
bool isSidebarGroupExpanded(int group);
void setSidebarGroupExpanded(int group, bool expanded);

} // namespace mofan
