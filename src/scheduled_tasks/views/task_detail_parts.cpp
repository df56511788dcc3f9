/*
 * Builds the shared pieces of a task's detail view, from log tones and platform names to the
 * avatar, the progress bar and the result of a run. TaskResultBody chooses between markdown and
 * printed text once, in its constructor. For markdown, a TaskResultType and the theme's colours
 * become a style sheet, the view takes its height from its text, and a palette change reloads the
 * content if the sheet differs. Code block grounds take one of two routes, chosen by codeRadius:
 * the sheet colours square ones, the view paints rounded ones.
 */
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
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr double kTaskAvatarTintOpacity = 0.15;
constexpr double kTaskMarkdownCodeOpacity = 0.25;
// Heading sizes above the body size, level 4 to 6; 1 to 3 are the type's own.
constexpr int kTaskMarkdownDeepHeadingSteps[] = {1, 0, -1};
constexpr int kTaskMarkdownFollowingHeadingSteps[] = {7, 5, 3};
constexpr int kTaskMarkdownFollowingCodePadding = 8;

// Used by both the sheet and the painter, so inline code, square grounds and rounded grounds
// match.
QColor taskMarkdownCodeColor(const AppThemeColors& colors)
{
    return withOpacity(colors.shader4, kTaskMarkdownCodeOpacity);
}

QString taskMarkdownSheet(const AppThemeColors& colors, const TaskResultType& type)
{
    const QString text = colors.text.name(QColor::HexArgb);
    // HexArgb keeps the alpha in the text; without it the code ground would come out opaque.
    const QString code = taskMarkdownCodeColor(colors).name(QColor::HexArgb);
    // With a body of 14, levels 4 to 6 become 15, 14 and 13.
    const int headings[] = {type.heading1,
                            type.heading2,
                            type.heading3,
                            type.body + kTaskMarkdownDeepHeadingSteps[0],
                            type.body + kTaskMarkdownDeepHeadingSteps[1],
                            type.body + kTaskMarkdownDeepHeadingSteps[2]};
    QString sheet;
    // The percent sign of 160% is followed by a semicolon, so arg() does not take it for a
    // placeholder; a digit there would upset the numbering.
    sheet += QStringLiteral("body, p, li { font-size: %1px; line-height: 160%; color: %2; }\n").arg(type.body).arg(text);
    for (int level = 1; level <= 6; ++level)
        sheet += QStringLiteral("h%1 { font-size: %2px; font-weight: 700; color: %3; margin-bottom: 8px; }\n")
                     .arg(level)
                     .arg(headings[level - 1])
                     .arg(text);
    const QString codeSize = type.code ? QStringLiteral(" font-size: %1px;").arg(*type.code) : QString();
    sheet += QStringLiteral("code { font-family: monospace;%1 background-color: %2; }\n").arg(codeSize, code);
    // Rounded blocks are painted under the text by the view; a cell's own
    // ground would be square.
    const QString cellGround = type.codeRadius > 0 ? QString() : QStringLiteral(" background-color: %1;").arg(code);
    sheet += QStringLiteral("td.md-code {%1 padding: %2px; }\n").arg(cellGround).arg(type.codePadding);
    return sheet;
}

// A code block as the markdown view lays it out: a table of one cell that
// holds preformatted lines (a quote's cell holds paragraphs).
bool isTaskMarkdownCodeBlock(const QTextTable* table)
{
    if (table->rows() != 1 || table->columns() != 1)
        return false;
    const QTextTableCell cell = table->cellAt(0, 0);
    return cell.isValid() && cell.firstCursorPosition().block().blockFormat().nonBreakableLines();
}

// The search goes down into frames that are not code blocks, so a block nested in a quote's cell
// is found too.
void collectTaskMarkdownCodeBlocks(QTextFrame* frame, QList<QTextTable*>& into)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child); table && isTaskMarkdownCodeBlock(table))
            into.push_back(table);
        else
            collectTaskMarkdownCodeBlocks(child, into);
    }
}

// A markdown view as tall as its text, for a page that scrolls as a whole;
// it takes the theme's colours again when the theme changes.
class TaskResultMarkdown : public MarkdownView {
public:
    // The base needs its sheet before this object is a usable widget, so the first colours come
    // from styleSource.
    TaskResultMarkdown(const QString& markdown, const TaskResultType& type, QWidget* styleSource, QWidget* parent)
        : MarkdownView(markdown, taskMarkdownSheet(themeColorsOf(styleSource), type), parent), type_(type)
    {
        // Members can be set only after the base is built, so the sheet is made a second time here
        // for changeEvent to compare against.
        sheet_ = taskMarkdownSheet(themeColorsOf(styleSource), type);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        // A change of width rewraps the text, and this signal then carries the new height to the
        // widget. A height of 120.3 is rounded up to 121 and becomes 123.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(static_cast<int>(std::ceil(size.height())) + 2); });
    }

protected:
    void changeEvent(QEvent* event) override
    {
        MarkdownView::changeEvent(event);
        if (event->type() != QEvent::PaletteChange)
            return;
        const QString sheet = taskMarkdownSheet(themeColorsOf(this), type_);
        // A palette change can leave the colours used here as they were, and skipping it avoids
        // rebuilding the document. Since type_ is not reassigned, only colours can alter the
        // sheet.
        if (sheet == sheet_)
            return;
        sheet_ = sheet;
        setContent(markdown(), sheet);
    }

    void paintEvent(QPaintEvent* event) override
    {
        // Grounds go first so that the text lands on them, and their painter must be closed before
        // the base opens one on the same viewport. At radius 0 the sheet already colours the
        // cells; painting here would lay the translucent colour twice.
        if (type_.codeRadius > 0)
            paintCodeGrounds();
        MarkdownView::paintEvent(event);
    }

private:
    void paintCodeGrounds()
    {
        QList<QTextTable*> blocks;
        collectTaskMarkdownCodeBlocks(document()->rootFrame(), blocks);
        if (blocks.isEmpty())
            return;
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(taskMarkdownCodeColor(themeColorsOf(this)));
        // Layout positions are in document coordinates, so a vertical scroll of 10 has to shift
        // each box up by 10. Hidden scroll bars can still hold a value.
        const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        for (QTextTable* table : blocks) {
            const QTextTableFormat format = table->format();
            const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
            const qreal border = format.border();
            const qreal left = cell.hasProperty(QTextFormat::TableCellLeftPadding) ? cell.leftPadding()
                                                                                   : format.cellPadding();
            const qreal top = cell.hasProperty(QTextFormat::TableCellTopPadding) ? cell.topPadding()
                                                                                 : format.cellPadding();
            // Qt places a table's rectangle at the content of its first cell.
            const QRectF reported = document()->documentLayout()->frameBoundingRect(table);
            // Steps back from the cell's content to the block's corner. With padding 8 and no
            // border or margins, a reported corner at (8, 20) moves to (0, 12) and the size stays
            // as reported.
            const QRectF box = QRectF(reported.topLeft() - QPointF(left + border, top + border), reported.size())
                                   .adjusted(format.leftMargin() + border, format.topMargin() + border,
                                             -(format.rightMargin() + border), -(format.bottomMargin() + border));
            painter.drawRoundedRect(box.translated(scrolled), type_.codeRadius, type_.codeRadius);
        }
    }

    TaskResultType type_;
    QString sheet_;
};

} // namespace

// Built on first use and kept until the program ends, so the reference stays valid. The colour is
// a pointer to a palette member, which lets one list serve any theme.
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

// These are substring tests, and their order settles lines with several words: "执行完成，1个警告" holds
// both 完成 and 警告 and becomes a warning.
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

// animated_ turns true only after a successful load; each earlier return leaves the initial to be
// painted.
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
    // The fixed size makes one placement enough. The mask is needed because a child is painted
    // over its parent and would otherwise cover the corners.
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
    // In whole numbers, a height of 40 gives 15 pixels; for small avatars kCaption is the lower
    // bound.
    font.setPixelSize(std::max(typeStep::kCaption, height() * 3 / 8));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, initial_);
}

// NaN is caught first, because clamp's comparisons are false for it and it would pass through into
// the painted width. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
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

// A size of 14 gives headings of 21, 19 and 17. The fields left alone matter too: radius 0 selects
// the sheet's square grounds.
TaskResultType taskResultTypeFollowing(int fontSize)
{
    TaskResultType type;
    type.heading1 = fontSize + kTaskMarkdownFollowingHeadingSteps[0];
    type.heading2 = fontSize + kTaskMarkdownFollowingHeadingSteps[1];
    type.heading3 = fontSize + kTaskMarkdownFollowingHeadingSteps[2];
    type.body = fontSize;
    type.codePadding = kTaskMarkdownFollowingCodePadding;
    type.printed = fontSize;
    return type;
}

TaskResultBody::TaskResultBody(const Json& result, int fontSize, const QString& unreadableLine, QWidget* parent)
    : TaskResultBody(result, taskResultTypeFollowing(fontSize), unreadableLine, parent)
{
}

TaskResultBody::TaskResultBody(const Json& result, const TaskResultType& type, const QString& unreadableLine,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Stays null both for a result that is not a map and for a map without the entry. It points
    // into the caller's result, so it is used only within this constructor.
    const Json* content = nullptr;
    if (result.is_object()) {
        if (const auto found = result.find("content"); found != result.end())
            content = &*found;
    }
    // A missing or empty text logs nothing; {"content": 5} logs the type name "number" and then
    // falls through to the printed form.
    if (content && !content->is_string())
        qDebug().noquote() << unreadableLine
                                  + QStringLiteral("\"content\" is %1, not a text")
                                        .arg(QString::fromUtf8(content->type_name()));
    // The type test has to precede get_ref, which throws on a value of another type.
    if (content && content->is_string() && !content->get_ref<const std::string&>().empty()) {
        content_ = Content::markdown;
        // The parent supplies the first colours when there is one, since this body is itself still
        // under construction.
        markdown_ = new TaskResultMarkdown(QString::fromStdString(content->get<std::string>()), type,
                                           parent ? parent : this, this);
        column->addWidget(markdown_);
        return;
    }
    printed_ = new SelectableText(
        {.text = toString(result), .fontSize = double(type.printed), .lineHeight = type.printedLineHeight}, this);
    column->addWidget(printed_);
}

QString TaskResultBody::printedText() const
{
    return printed_ ? printed_->fullText() : QString();
}

} // namespace mofan
