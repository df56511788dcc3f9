/*
 * Turns the English key of a profile row into its Chinese label through one fixed in-memory table.
 * The table is private to the function and holds nothing but literals, so the result depends on
 * the key alone.
 */
#include "virtual_humans/models/profile_field_label.h"

#include <QHash>

namespace mofan {

QString profileFieldLabel(const QString& key)
{
    // Built on the first call and shared by later ones; C++ makes that first initialisation
    // thread-safe. Keys match exactly, with case, spaces and punctuation: "height (cm)" misses the
    // entry "Height (CM)".
    static const QHash<QString, QString> labels = {
        {"Title", "领域"},
        {"Name", "姓名"},
        {"Full Name", "全名"},
        {"Gender", "性别"},
        {"Nationality", "国籍"},
        {"Ethnicity", "种族"},
        {"Age", "年龄"},
        {"Tags", "标签"},
        {"Body Type", "体型"},
        {"Hair Style", "发型"},
        {"Height (CM)", "身高（厘米）"},
        {"Dress Style", "穿衣风格"},
        {"Facial Features", "面部特征"},
        {"Father's Name", "父亲姓名"},
        {"Father's Age", "父亲年龄"},
        {"Father's Career", "父亲职业"},
        {"Mother's Name", "母亲姓名"},
        {"Mother's Age", "母亲年龄"},
        {"Mother's Career", "母亲职业"},
        {"Family Ethos", "家庭信条"},
        {"Siblings", "兄弟姐妹"},
        {"Schools", "学校"},
        {"Degrees", "学位"},
        {"Major", "专业"},
        {"Achievements", "成就"},
        {"Exchange Experiences", "交换经历"},
        {"Early Jobs", "早期工作"},
        {"Current Job", "当前工作"},
        {"Industry", "所在行业"},
        {"Key Projects", "关键项目"},
        {"Traits", "性格特征"},
        {"Core Values", "价值观"},
        {"Strengths", "优势"},
        {"Weaknesses", "劣势"},
        {"Friends", "朋友"},
        {"Mentors", "导师"},
        {"Networking", "人脉"},
        {"Social Media", "社交媒体"},
        {"Hobbies", "爱好"},
        {"Diet Preferences", "饮食偏好"},
        {"Exercise Routine", "锻炼习惯"},
        {"Financial Habits", "消费习惯"},
        {"Living Condition", "居住条件"},
        {"Work-Life Balance", "工作与生活平衡"},
        {"Anxiety Triggers", "焦虑触发点"},
        {"Ethical Dilemmas", "道德困境"},
        {"Future Plans", "未来规划"},
    };
    // The second argument is the fallback, so "Birthday", which has no entry, comes back as
    // "Birthday". value() inserts nothing on a miss.
    return labels.value(key, key);
}

} // namespace mofan
