#pragma once
// The first tab of a studio's detail page: a read-only summary of the studio
// record it is given (header, statistics, the first five members, the
// studio's facts). It loads nothing; its one action leads to the members.
#include "studio/models/studio_records.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class TintedChip;
class TapArea;

// By whole days since `time` on the app clock: "今天", "N天前", "N周前"
// below 30 days, else the date as "2024/3/5".
QString formatStudioAge(const QDateTime& time);
// "N天前", "N小时前", "刚刚" below a minute, else "N分钟前".
QString formatTimeAgo(const QDateTime& time);
// The members whose status is not offline.
int countOnlineMembers(const AIStudio& studio);

class StudioOverviewTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 5;

    StudioOverviewTab(AIStudio studio, std::function<void()> onViewMembers, QWidget* parent = nullptr);

    const AIStudio& studio() const { return studio_; }
    int memberRowCount() const { return memberRows_; }
    // The "还有 N 个成员" row; null with five members or fewer.
    TapArea* moreMembersRow() const { return more_; }
    TintedChip* memberCountBadge() const { return countBadge_; }

private:
    // The tab's cards in their order: the header, the statistics' two rows,
    // the members preview and the studio's facts.
    QWidget* buildHeaderCard(QWidget* content);
    void addStatistics(QVBoxLayout* column, QWidget* content);
    QWidget* buildMembersCard();
    QWidget* buildFactsCard(QWidget* content);

    AIStudio studio_;
    std::function<void()> onViewMembers_;
    int memberRows_ = 0;
    TapArea* more_ = nullptr;
    TintedChip* countBadge_ = nullptr;
};

} // namespace mofan
