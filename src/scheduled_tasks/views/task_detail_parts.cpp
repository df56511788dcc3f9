#include "scheduled_tasks/views/task_detail_parts.h"

#include "kit/text/markdown_view.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"
#include "records/json.h"
#include "records/value.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr double kTaskAvatarTintOpacity = 0.15;
constexpr double kTaskMarkdownCodeOpacity = 0.25;
// Heading sizes above the body size, level 1 to 6.
constexpr int kTaskMarkdownHeadingSteps[] = {7, 5, 3, 1, 0, -1};

QString taskMarkdownSheet(const AppThemeColors& colors, int fontSize)
{
    const QString text = colors.text.name(QColor::HexArgb);
    const QString code = withOpacity(colors.shader4, kTaskMarkdownCodeOpacity).name(QColor::HexArgb);
    QString sheet;
    sheet += QStringLiteral("body, p, li { font-size: %1px; line-height: 160%; color: %2; }\n").arg(fontSize).arg(text);
    for (int level = 1; level <= 6; ++level)
        sheet += QStringLiteral("h%1 { font-size: %2px; font-weight: 700; color: %3; margin-bottom: 8px; }\n")
                     .arg(level)
                     .arg(fontSize + kTaskMarkdownHeadingSteps[level - 1])
                     .arg(text);
    sheet += QStringLiteral("code { font-family: monospace; background-color: %1; }\n").arg(code);
    sheet += QStringLiteral("td.md-code { background-color: %1; padding: 8px; }\n").arg(code);
    return sheet;
}

// A markdown view as tall as its text, for a page that scrolls as a whole;
// it takes the theme's colours again when the theme changes.
class TaskResultMarkdown : public MarkdownView {
public:
    TaskResultMarkdown(const QString& markdown, int fontSize, QWidget* styleSource, QWidget* parent)
        : MarkdownView(markdown, taskMarkdownSheet(themeColorsOf(styleSource), fontSize), parent), fontSize_(fontSize)
    {
        sheet_ = taskMarkdownSheet(themeColorsOf(styleSource), fontSize);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(static_cast<int>(std::ceil(size.height())) + 2); });
    }

protected:
    void changeEvent(QEvent* event) override
    {
        MarkdownView::changeEvent(event);
        if (event->type() != QEvent::PaletteChange)
            return;
        const QString sheet = taskMarkdownSheet(themeColorsOf(this), fontSize_);
        if (sheet == sheet_)
            return;
        sheet_ = sheet;
        setContent(markdown(), sheet);
    }

private:
    int fontSize_;
    QString sheet_;
};

} // namespace

const QList<TaskPlatformName>& taskPlatformNames()
{
    static const QList<TaskPlatformName> names = {
        {QStringLiteral("weibo"), QStringLiteral("微博"), &ScheduledTasksPalette::weibo},
        {QStringLiteral("wechat"), QStringLiteral("微信"), &ScheduledTasksPalette::wechat},
        {QStringLiteral("bilibili"), QStringLiteral("B站"), &ScheduledTasksPalette::bilibili},
        {QStringLiteral("douyin"), QStringLiteral("抖音"), &ScheduledTasksPalette::douyin},
        {QStringLiteral("toutiao"), QStringLiteral("头条"), &ScheduledTasksPalette::toutiao},
        {QStringLiteral("xiaohongshu"), QStringLiteral("小红书"), &ScheduledTasksPalette::xiaohongshu},
        {QStringLiteral("baijiahao"), QStringLiteral("百家号"), &ScheduledTasksPalette::baijiahao},
        {QStringLiteral("zhihu"), QStringLiteral("知乎"), &ScheduledTasksPalette::zhihu},
        {QStringLiteral("kuaishou"), QStringLiteral("快手"), &ScheduledTasksPalette::kuaishou},
    };
    return names;
}

TaskLogTone taskLogToneOf(const QString& line)
{
    const auto has = [&line](const char16_t* word) { return line.contains(QString::fromUtf16(word)); };
    if (has(u"错误") || has(u"失败"))
        return TaskLogTone::failure;
    if (has(u"警告"))
        return TaskLogTone::warning;
    if (has(u"成功") || has(u"完成"))
        return TaskLogTone::success;
    return TaskLogTone::plain;
}

QColor taskLogToneColor(TaskLogTone tone, const AppTheme& theme)
{
    switch (tone) {
    case TaskLogTone::failure:
        return theme.status.danger;
    case TaskLogTone::warning:
        return theme.status.warning;
    case TaskLogTone::success:
        return theme.status.success;
    case TaskLogTone::plain:
        break;
    }
    return {};
}

QString taskAvatarInitial(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("V");
    // A character outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

TaskAvatar::TaskAvatar(const QString& initial, const QString& animation, QColor color, int diameter, QWidget* parent)
    : QWidget(parent), initial_(initial), color_(std::move(color))
{
    setFixedSize(diameter, diameter);
    if (animation.isEmpty())
        return;
    auto* lottie = new LottieView(this);
    lottie->setPlaceholderShown(false);
    lottie->setAsset(animation);
    if (!lottie->isLoaded()) {
        delete lottie;
        return;
    }
    lottie->setGeometry(rect());
    lottie->setMask(QRegion(rect(), QRegion::Ellipse));
    lottie->setPlaying(true);
    animated_ = true;
}

void TaskAvatar::paintEvent(QPaintEvent*)
{
    const QColor color = color_.isValid() ? color_ : themeColorsOf(this).primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, kTaskAvatarTintOpacity));
    painter.drawEllipse(rect());
    if (animated_)
        return;
    QFont font = this->font();
    font.setPixelSize(std::max(typeStep::kCaption, height() * 3 / 8));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, initial_);
}

TaskProgressBar::TaskProgressBar(double value, QColor color, int height, QWidget* parent)
    : QWidget(parent), value_(std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0)), color_(std::move(color))
{
    setFixedHeight(height);
}

void TaskProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    painter.setBrush(themeColorsOf(this).hoverBG3);
    painter.drawRoundedRect(rect(), radius, radius);
    if (value_ <= 0)
        return;
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(0, 0, width() * value_, height()), radius, radius);
}

TaskResultBody::TaskResultBody(const Json& result, int fontSize, const QString& unreadableLine, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const Json* content = nullptr;
    if (result.is_object()) {
        if (const auto found = result.find("content"); found != result.end())
            content = &*found;
    }
    if (content && !content->is_string())
        qDebug().noquote() << unreadableLine
                                  + QStringLiteral("\"content\" is %1, not a text")
                                        .arg(QString::fromUtf8(content->type_name()));
    if (content && content->is_string() && !content->get_ref<const std::string&>().empty()) {
        content_ = Content::markdown;
        markdown_ = new TaskResultMarkdown(QString::fromStdString(content->get<std::string>()), fontSize,
                                           parent ? parent : this, this);
        column->addWidget(markdown_);
        return;
    }
    printed_ = new SelectableText({.text = toString(result), .fontSize = double(fontSize)}, this);
    column->addWidget(printed_);
}

QString TaskResultBody::printedText() const
{
    return printed_ ? printed_->fullText() : QString();
}

} // namespace mofan
