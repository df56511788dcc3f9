#pragma once
// The looks the planned-creation page's task views share: each status's
// label and colour, each platform key's label and colour, the colour of a log
// line in the full detail dialog, the caption above a box, the platform chip
// of an account and the card of a task's virtual human.
#include "scheduled_tasks/models/task_status.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

namespace mofan {

class GeneralText;
class SelectableText;
class TaskAvatar;
class TooltipIconButton;
struct AppTheme;
struct VirtualHuman;

// "计划中" blue, "进行中" orange, "已完成" green, "失败" red, "已暂停" grey,
// "已超时" deep orange, "已取消" grey: the runner's own table.
QString taskStatusLabel(TaskStatus status);
QColor taskStatusColor(TaskStatus status, const AppTheme& theme);

// The first platform whose key occurs in the text (case-sensitively, in the
// table's order: weibo, wechat, bilibili, douyin, toutiao, xiaohongshu,
// baijiahao, zhihu, kuaishou) gives the label and colour; any other key is
// its own label, in grey.
QString taskPlatformLabel(const QString& key);
QColor taskPlatformColor(const QString& key, const AppTheme& theme);

// Red for "错误" or "失败", else orange for "警告", else green for "成功" or
// "完成"; invalid (the theme's text colour) for any other line.
QColor taskLogLineColor(const QString& line, const AppTheme& theme);

// A pill tinted in the key's platform colour: the platform's label in that
// colour and, when the account has a user name, "(name)" in smaller type.
class TaskPlatformChip : public QWidget {
    Q_OBJECT
public:
    TaskPlatformChip(const QString& key, const QString& username, int fontSize, QWidget* parent = nullptr);
    QString label() const { return label_; }
    // "(name)", or empty without a user name.
    QString userText() const { return userText_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QString userText_;
    QColor color_;
};

// A square icon button of a task view's header with a tooltip: a Material
// icon (kit/icons/material_icon.h) in the colour, the theme's icon colour
// when invalid.
TooltipIconButton* taskHeaderIconButton(int icon, const QString& tooltip, QColor color, std::function<void()> onPressed,
                                        QWidget* parent = nullptr);

// Asks before a task is deleted: "确认删除" with 确定要删除任务"<title>"吗？,
// "取消" and a red "删除"; true once "删除" was chosen.
QCoro::Task<bool> confirmTaskDeletion(QWidget* context, QString title);

// A caption in small grey type, laid above the box it names.
GeneralText* taskDetailCaption(const QString& text, int fontSize, QWidget* parent);

// The task's title as selectable text in a grey box over the full width.
QWidget* taskTitleBox(const QString& title, int fontSize, QWidget* parent, SelectableText** text = nullptr);

// The chips of accounts in a row that wraps at the width, in the given order.
struct TaskChipAccount {
    QString key; // the platform key the chip is named after
    QString username;
};
QWidget* taskPlatformChipRow(const QList<TaskChipAccount>& accounts, int fontSize, QWidget* parent = nullptr);

// A virtual human as the task views show it, on a grey ground: the round
// avatar (its animation, else the name's initial in the primary colour), the
// name and under it the title, or "虚拟助手" without one.
class TaskVirtualHumanCard : public QWidget {
    Q_OBJECT
public:
    TaskVirtualHumanCard(const VirtualHuman& human, int avatarSize, int nameSize, QWidget* parent = nullptr);
    QString nameText() const;
    QString subtitleText() const;
    TaskAvatar* avatar() const { return avatar_; }

private:
    TaskAvatar* avatar_ = nullptr;
    GeneralText* name_ = nullptr;
    GeneralText* subtitle_ = nullptr;
};

} // namespace mofan
