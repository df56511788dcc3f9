/*
 * Gives each enumeration value its label, colour and icon by using the value's position as an
 * index. The tables here and the palette's lists therefore have to follow the order in which the
 * header declares the enumerators. Inserting or moving an enumerator without changing them shifts
 * the entries after it. Labels fall back to an empty string beyond the table, while colours and
 * icons need a declared enumerator.
 */
#include "studio_tasks/models/task_enums.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"

namespace mofan {

namespace {

// The table length N is deduced from the array, so the bound follows the table. For
// TaskPriority::high the index is 2, which gives "高". A negative value turns into a huge unsigned
// index and also ends in the empty string.
template <class E, std::size_t N>
QString pick(E value, const char16_t* const (&labels)[N])
{
    const auto i = static_cast<std::size_t>(value);
    return i < N ? QString::fromUtf16(labels[i]) : QString();
}

} // namespace

QString taskTypeLabel(TaskType type)
{
    static constexpr const char16_t* labels[] = {u"内容创作", u"数据分析", u"设计", u"研究", u"开发", u"营销", u"其他"};
    return pick(type, labels);
}

QString globalTaskStatusLabel(GlobalTaskStatus status)
{
    static constexpr const char16_t* labels[] = {u"草稿",   u"已创建", u"已开始", u"进行中",
                                                 u"暂停",   u"已完成", u"失败",   u"已取消"};
    return pick(status, labels);
}

QString taskPriorityLabel(TaskPriority priority)
{
    static constexpr const char16_t* labels[] = {u"低", u"中", u"高", u"紧急"};
    return pick(priority, labels);
}

QString taskComplexityLabel(TaskComplexity complexity)
{
    static constexpr const char16_t* labels[] = {u"简单", u"中等", u"复杂"};
    return pick(complexity, labels);
}

// These texts serve as grouping keys too: taskPointsSummary merges artifacts whose labels are
// equal, so giving two types the same text joins their entries.
QString knowledgeArtifactTypeLabel(KnowledgeArtifactType type)
{
    static constexpr const char16_t* labels[] = {
        u"初始任务目标", u"创作分析", u"作者选择", u"协作计划", u"小说大纲",   u"角色档案",
        u"小说章节",     u"新闻角色", u"网页来源列表", u"分析报告", u"文章草稿", u"网页内容",
        u"来源提取",     u"规划器错误", u"错误观察", u"最终输出", u"任务日志"};
    return pick(type, labels);
}

// Like the other colour functions, it reads the default light theme's palette, so the result does
// not follow the theme in use.
QColor taskTypeColor(TaskType type)
{
    return StudioTaskPalette::of(AppTheme::defaultLight()).taskTypes.at(static_cast<std::size_t>(type));
}

QColor globalTaskStatusColor(GlobalTaskStatus status)
{
    return StudioTaskPalette::of(AppTheme::defaultLight()).taskStatuses.at(static_cast<std::size_t>(status));
}

QColor taskPriorityColor(TaskPriority priority)
{
    return StudioTaskPalette::of(AppTheme::defaultLight()).priorities.at(static_cast<std::size_t>(priority));
}

QColor taskComplexityColor(TaskComplexity complexity)
{
    return StudioTaskPalette::of(AppTheme::defaultLight()).complexities.at(static_cast<std::size_t>(complexity));
}

QColor knowledgeArtifactTypeColor(KnowledgeArtifactType type)
{
    return StudioTaskPalette::of(AppTheme::defaultLight()).artifactTypes.at(static_cast<std::size_t>(type));
}

// Indexes the table directly, so the argument must be one of the declared enumerators.
char16_t taskTypeIcon(TaskType type)
{
    static constexpr char16_t icons[] = {0xE21A, 0xE083, 0xE46B, 0xE567, 0xE176, 0xE138, 0xE402};
    return icons[static_cast<std::size_t>(type)];
}

// Eight code points for the eight statuses, in declaration order.
char16_t globalTaskStatusIcon(GlobalTaskStatus status)
{
    static constexpr char16_t icons[] = {0xE21A, 0xE0A5, 0xE4CB, 0xE4CC, 0xE47D, 0xE159, 0xE237, 0xE139};
    return icons[static_cast<std::size_t>(status)];
}

bool globalTaskStatusIconMirrored(GlobalTaskStatus status)
{
    return status == GlobalTaskStatus::assigned;
}

bool isRunning(GlobalTaskStatus status)
{
    return status == GlobalTaskStatus::started || status == GlobalTaskStatus::inProgress;
}

} // namespace mofan
