/*
 * Builds the widget tree that shows one scheduled task: a header with a close button above a
 * scrolled page of status, details, result and log. The constructors do nearly all the work: each
 * reads the task once, turns it into labels and boxes, and keeps a few pointers or values for its
 * accessors, so a changed task needs a new widget. Free functions derive what is shown, such as
 * the progress value, the percentage, the virtual human, the accounts and the log colours, and the
 * widgets lay it out. Colours looked up in a constructor stay as they were then, while those read
 * in a paintEvent are looked up at each repaint. The controller is used only by the close
 * callback.
 */
#include "scheduled_tasks/views/task_detail_preview.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "platform/lottie/lottie_view.h"
#include "records/json.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kPreviewGap = spaceStep::kLg;
constexpr int kPreviewPadding = spaceStep::kLg;
constexpr int kPreviewInnerGap = spaceStep::kSm;
constexpr int kPreviewIcon = spaceStep::kXl;
constexpr int kPreviewSmallIcon = spaceStep::kMdLg;
constexpr int kPreviewBarHeight = spaceStep::kSm;
constexpr int kPreviewAvatar = spaceStep::k5xl;
constexpr int kPreviewLogBadge = spaceStep::kXl;
constexpr int kPreviewStatusSquare = spaceStep::k4xl;
constexpr double kPreviewResultFrameOpacity = 0.5;
constexpr int kPreviewResultLabel = typeStep::kBody;

// The result as the runner panel sets it.
TaskResultType previewResultType()
{
    TaskResultType type;
    type.heading1 = typeStep::kHeadlineSmall;
    type.heading2 = typeStep::kTitle;
    type.heading3 = typeStep::kSubtitle;
    type.body = typeStep::kBody;
    type.code = typeStep::kBodySmall;
    type.codePadding = spaceStep::kMd;
    type.codeRadius = spaceStep::kXsSm;
    type.printed = typeStep::kBody;
    type.printedLineHeight = 1.5;
    return type;
}

// The colour is named as a pointer to a member of AppThemeColors, so the callee picks it from the
// theme. The overload below takes a finished QColor instead, which the status colours need.
GeneralText* previewText(const QString& text, int size, bool bold, QColor AppThemeColors::*role, QWidget* parent)
{
    return taskThemedText(text, size, bold, role, parent, Qt::AlignLeft);
}

GeneralText* previewText(const QString& text, int size, bool bold, QColor color, QWidget* parent)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = bold ? QFont::Bold : QFont::Normal;
    params.color = color;
    return new GeneralText(params, parent);
}

// One padding serves all four sides. A caller that wants uneven margins sets them again on the
// returned layout, as TaskDetailContent does.
QVBoxLayout* previewColumn(QWidget* owner, int padding, int gap)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(gap);
    return column;
}

// A selectable plain text in the theme's text colour.
QLabel* previewSelectable(const QString& text, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text is forced because QLabel otherwise guesses the format, and a title that looks
    // like HTML would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    // The palette's window text is the theme's text colour.
    return label;
}

// An account chip: a pill with a thin grey frame.
class PreviewAccountChip : public QWidget {
public:
    PreviewAccountChip(const TaskPublishAccount& account, QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kXsSm, spaceStep::kXs);
        row->setSpacing(spaceStep::kXs);
        row->addWidget(
            previewText(platformLabelOf(account.platform), typeStep::kBodySmall, false, &AppThemeColors::text, this), 0,
            Qt::AlignVCenter);
        // Without this test an account with no user name would show an empty pair of brackets.
        if (!account.platformUsername.isEmpty())
            row->addWidget(previewText(QStringLiteral("(") + account.platformUsername + QStringLiteral(")"),
                                       typeStep::kCaptionSmall, false, &AppThemeColors::hint, this),
                           0, Qt::AlignVCenter);
        auto* badge = new QLabel(account.isInvalid ? QStringLiteral("失效") : QStringLiteral("有效"), this);
        QFont font = badge->font();
        font.setPixelSize(typeStep::kMicro);
        badge->setFont(font);
        const AppTheme& theme = themeOf(this);
        const QColor fill = account.isInvalid ? theme.status.danger : theme.status.success;
        // QColor::name() gives the colour as #rrggbb, a form the style sheet can read; an alpha
        // value would be dropped. The sheet is written once, with the theme of the moment of
        // construction.
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 3px; padding: 1px 4px;")
                                 .arg(theme.fixedColors.onFill.name(), fill.name()));
        row->addWidget(badge);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(themeColorsOf(this).shader4, 0.6), 1));
        painter.setBrush(themeColorsOf(this).surface);
        // A one pixel pen is centred on its path, so the path is moved in by half a pixel to keep
        // the frame inside the widget. A chip of 80 by 24 gives a box of 79 by 23, and the radius
        // of half the height, 11.5, makes the ends round.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// Rows of chips that wrap at the width.
class PreviewChipFlow : public QWidget {
public:
    explicit PreviewChipFlow(QWidget* parent) : QWidget(parent) {}
    // Only records the chip. It must already be a child of this flow, because place() sets its
    // geometry in the flow's coordinates, and a chip added after the last resize is not positioned
    // until the next one.
    void add(QWidget* chip) { chips_.push_back(chip); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override
    {
        // Sums the chips as one row, with a gap counted after each of them, so at the preferred
        // width nothing wraps. Without chips the size is 0 by 0.
        int w = 0;
        for (QWidget* chip : chips_)
            w += chip->sizeHint().width() + kPreviewInnerGap;
        return {w, heightForWidth(w)};
    }
    // The minimum width of 0 lets a parent layout squeeze the flow below its one-row width; the
    // height then follows from the wrapping at the current width.
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Measuring and moving share this one pass, so the height reported to the layout matches the
    // rows that are drawn. With `move` false no chip is touched. For example, with a gap of 8 and
    // a width of 130, chips 60, 50 and 40 wide go to x 0, to x 68 (68 + 50 = 118 fits), and to a
    // new row (126 + 40 = 166 does not).
    int place(int width, bool move) const
    {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget* chip : chips_) {
            const QSize size = chip->sizeHint();
            // The test for x > 0 keeps a chip wider than the flow in the row it starts; without it
            // such a chip would leave an empty row above itself. The gap after the chip is not
            // counted, so a chip may end exactly at the edge.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + kPreviewInnerGap;
                rowHeight = 0;
            }
            if (move)
                chip->setGeometry(x, y, size.width(), size.height());
            x += size.width() + kPreviewInnerGap;
            rowHeight = std::max(rowHeight, size.height());
        }
        // The last row's height is added without a gap below it. With no chips both terms are 0.
        return y + rowHeight;
    }
    QList<QWidget*> chips_;
};

} // namespace

QString platformLabelOf(const QString& platformKey)
{
    for (const TaskPlatformName& name : taskPlatformNames()) {
        if (name.key == platformKey)
            return name.label;
    }
    return platformKey;
}

TaskLogLineColors logLineColor(const QString& line, const AppTheme& theme)
{
    const TaskLogTone tone = taskLogToneOf(line);
    if (tone == TaskLogTone::plain)
        return {theme.status.neutral, ScheduledTasksPalette::of(theme).logBadge};
    // A line with a tone of its own uses one colour for text and badge; only plain lines have two
    // different ones.
    return {taskLogToneColor(tone, theme), taskLogToneColor(tone, theme)};
}

double previewProgressValue(const ScheduledTask& task)
{
    // The status is tested before the progress, so a completed task fills the bar even if its
    // stored progress is 0.4 or not a number.
    if (task.status == TaskStatus::completed)
        return 1.0;
    // NaN has to be caught here: its comparisons are all false, so std::clamp would hand it
    // through, and previewPercentText would then convert it to int, which is undefined.
    if (std::isnan(task.progress))
        return 0.0;
    return std::clamp(task.progress, 0.0, 1.0);
}

QString previewPercentText(double value)
{
    // The cast cuts off the fraction and does not round: 0.756 gives "75%" and 0.999 gives "99%",
    // so a task just short of the end does not read as finished. The value should already be
    // within 0..1, as previewProgressValue returns it.
    return QString::number(static_cast<int>(value * 100)) + QLatin1Char('%');
}

PreviewVirtualHuman previewVirtualHumanOf(const QList<TaskVirtualHuman>& humans, const QString& id)
{
    PreviewVirtualHuman shown;
    // The first entry with the id wins. Each field below tests the result again, since cend() must
    // not be dereferenced.
    const auto found =
        std::find_if(humans.cbegin(), humans.cend(), [&id](const TaskVirtualHuman& human) { return human.id == id; });
    shown.name = found != humans.cend() ? found->name : QStringLiteral("未知虚拟人");
    shown.subtitle = found != humans.cend() && !found->title.isEmpty() ? found->title : QStringLiteral("虚拟助手");
    shown.initial = taskAvatarInitial(found != humans.cend() ? found->name : QString());
    shown.animation = found != humans.cend() ? found->animation : QString();
    return shown;
}

QList<TaskPublishAccount> previewAccountsOf(const ScheduledTask& task, const QList<TaskPublishAccount>& accounts)
{
    QList<TaskPublishAccount> shown;
    for (const QString& id : task.targetAccountIds) {
        const auto found = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [&id](const TaskPublishAccount& account) { return account.id == id; });
        // The result has exactly one entry per id, repeated ids included, so it is empty only when
        // the task has no target ids. An unmatched id therefore still gets a chip in
        // TaskInfoSection, one with an empty platform label.
        shown.push_back(found != accounts.cend() ? *found : TaskPublishAccount{});
    }
    return shown;
}

TaskPreviewHeader::TaskPreviewHeader(std::function<void()> onClose, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const QColor blue = themeOf(this).status.info;
    auto* box = new TaskFrameBox(TaskFrameBox::Look::tinted, blue, this);
    outer->addWidget(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(kPreviewPadding, spaceStep::kMd, kPreviewPadding, spaceStep::kMd);
    row->setSpacing(spaceStep::kMd);
    row->addWidget(taskGlyphIcon(taskGlyph::eye(), kPreviewIcon, blue, box), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    texts->addWidget(previewText(QStringLiteral("任务详情预览"), typeStep::kBodyLarge, true, &AppThemeColors::text, box));
    texts->addWidget(previewText(QStringLiteral("查看任务的详细信息"), typeStep::kCaption, false, &AppThemeColors::hint, box));
    row->addLayout(texts, 1);

    // A small grey button: a cross and "关闭预览".
    close_ = new TapArea(std::move(onClose), box);
    close_->setObjectName(QStringLiteral("closePreviewButton"));
    auto* closeRow = new QHBoxLayout(close_);
    closeRow->setContentsMargins(spaceStep::kSmMd, spaceStep::kXsSm, spaceStep::kSmMd, spaceStep::kXsSm);
    closeRow->setSpacing(spaceStep::kXs);
    auto* cross = taskThemedGlyphIcon(taskGlyph::close(), kPreviewSmallIcon, &AppThemeColors::hint, close_);
    // The icon and the text lie on top of the tap area. Letting mouse events pass through them
    // makes the whole button react, not just the margins around them.
    cross->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeRow->addWidget(cross);
    auto* closeText = previewText(QStringLiteral("关闭预览"), typeStep::kCaption, false, &AppThemeColors::hint, close_);
    closeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeRow->addWidget(closeText);
    auto* closeBox = new TaskFrameBox(TaskFrameBox::Look::filled, {}, box);
    auto* closeBoxRow = new QHBoxLayout(closeBox);
    closeBoxRow->setContentsMargins(0, 0, 0, 0);
    // Adding the tap area to this layout moves it from `box`, its first parent, into the filled
    // box that serves as its background.
    closeBoxRow->addWidget(close_);
    closeBox->setRadius(spaceStep::kXsSm);
    row->addWidget(closeBox, 0, Qt::AlignVCenter);
}

TaskStatusSummary::TaskStatusSummary(const ScheduledTask& task, QWidget* parent)
    : TaskStatusSummary(task, Heading::inlineLabel, parent)
{
}

TaskStatusSummary::TaskStatusSummary(const ScheduledTask& task, Heading heading, QWidget* parent) : QWidget(parent)
{
    const TaskStatusStyle style = taskStatusStyleOf(task.status, themeOf(this));
    color_ = style.color;
    // The value is computed once and feeds the percentage, the bar and barValue(), so the three
    // agree.
    value_ = previewProgressValue(task);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new TaskFrameBox(TaskFrameBox::Look::framed, {}, this);
    outer->addWidget(box);
    auto* column = previewColumn(box, kPreviewPadding, spaceStep::kMd);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(kPreviewInnerGap);
    // Both branches must set status_, because statusText() reads it without a null check.
    if (heading == Heading::inlineLabel) {
        statusRow->addWidget(taskStatusGlyph(task.status, kPreviewIcon, color_, box));
        status_ = previewText(QStringLiteral("状态: ") + style.label, typeStep::kSubtitle, true, color_, box);
        statusRow->addWidget(status_, 1);
    } else {
        // The glyph on a square tinted with the status colour, the label under a caption.
        auto* square = new TaskFrameBox(TaskFrameBox::Look::tinted, color_, box);
        square->setFixedSize(kPreviewStatusSquare, kPreviewStatusSquare);
        auto* squareRow = new QHBoxLayout(square);
        squareRow->setContentsMargins(0, 0, 0, 0);
        squareRow->addWidget(taskStatusGlyph(task.status, kPreviewIcon, color_, square), 0, Qt::AlignCenter);
        statusRow->addWidget(square);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::k2xs);
        texts->addWidget(previewText(QStringLiteral("任务状态"), typeStep::kCaption, false, &AppThemeColors::hint, box));
        status_ = previewText(style.label, typeStep::kSubtitle, true, color_, box);
        texts->addWidget(status_);
        statusRow->addLayout(texts, 1);
    }
    column->addLayout(statusRow);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(previewText(QStringLiteral("完成进度"), typeStep::kBodySmall, false, &AppThemeColors::hint, box), 1);
    percent_ = previewText(previewPercentText(value_), typeStep::kBodySmall, true, color_, box);
    progressRow->addWidget(percent_);
    column->addLayout(progressRow);
    column->addWidget(new TaskProgressBar(value_, color_, kPreviewBarHeight, box));

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(spaceStep::kXsSm);
    timeRow->addWidget(taskThemedGlyphIcon(taskGlyph::calendarTime(), kPreviewSmallIcon, &AppThemeColors::hint, box));
    // In the format MM is the month and mm the minutes, and HH counts to 23. An invalid time
    // formats to an empty string and leaves only the prefix.
    planned_ = previewText(QStringLiteral("计划时间: ") + task.scheduledTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                           typeStep::kCaption, false, &AppThemeColors::hint, box);
    timeRow->addWidget(planned_, 1);
    column->addLayout(timeRow);
}

// Returns what the label shows, so the heading matters: with inlineLabel the text includes the
// prefix "状态: ", with captioned it is the bare label. plannedTimeText() includes its prefix as
// well.
QString TaskStatusSummary::statusText() const
{
    return status_->text();
}

QString TaskStatusSummary::percentText() const
{
    return percent_->text();
}

QString TaskStatusSummary::plannedTimeText() const
{
    return planned_->text();
}

TaskInfoSection::TaskInfoSection(const ScheduledTask& task, const QList<TaskVirtualHuman>& humans,
                                 const QList<TaskPublishAccount>& accounts, QWidget* parent)
    : QWidget(parent)
{
    auto* column = previewColumn(this, 0, kPreviewInnerGap);
    // Both helpers append to the same column, so the order of the calls is the order on screen: a
    // block calls caption() first and filledBox() after it.
    const auto caption = [&](const QString& text) {
        column->addWidget(previewText(text, typeStep::kBodySmall, true, &AppThemeColors::hint, this));
    };
    const auto filledBox = [&]() {
        auto* box = new TaskFrameBox(TaskFrameBox::Look::filled, {}, this);
        column->addWidget(box);
        return box;
    };

    caption(QStringLiteral("任务标题"));
    auto* titleBox = filledBox();
    auto* titleColumn = previewColumn(titleBox, spaceStep::kMd, 0);
    title_ = previewSelectable(task.title, typeStep::kBody, titleBox);
    titleColumn->addWidget(title_);

    const QString humanId = task.virtualHumanId.valueOr(QString());
    if (!humanId.isEmpty()) {
        column->addSpacing(kPreviewInnerGap);
        caption(QStringLiteral("执行虚拟人"));
        human_ = previewVirtualHumanOf(humans, humanId);
        auto* humanBox = filledBox();
        auto* row = new QHBoxLayout(humanBox);
        row->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
        row->setSpacing(spaceStep::kMd);
        auto* avatar = new TaskAvatar(human_->initial, human_->animation, themeOf(this).status.info, kPreviewAvatar,
                                      humanBox);
        // Copied once, right after the avatar is built; the section keeps no pointer to the
        // avatar.
        avatarAnimated_ = avatar->animated();
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::k2xs);
        texts->addWidget(previewText(human_->name, typeStep::kBody, true, &AppThemeColors::text, humanBox));
        texts->addWidget(previewText(human_->subtitle, typeStep::kCaption, false, &AppThemeColors::hint, humanBox));
        row->addLayout(texts, 1);
    }

    const QList<TaskPublishAccount> shownAccounts = previewAccountsOf(task, accounts);
    // Both conditions count: target accounts on a task that is not to be published stay hidden. As
    // chips_ is filled only in here, hasPublishBlock() follows this test.
    if (task.shouldPublish && !shownAccounts.isEmpty()) {
        column->addSpacing(kPreviewInnerGap);
        caption(QStringLiteral("发布平台"));
        auto* accountsBox = filledBox();
        auto* boxColumn = previewColumn(accountsBox, spaceStep::kMd, 0);
        auto* flow = new PreviewChipFlow(accountsBox);
        for (const TaskPublishAccount& account : shownAccounts) {
            flow->add(new PreviewAccountChip(account, flow));
            // Rebuilds as one string what PreviewAccountChip shows in separate labels, for example
            // "微信 (demo) 有效". A change to the chip's wording has to be made here too, or
            // accountChipTexts() no longer matches the screen.
            QString chip = platformLabelOf(account.platform);
            if (!account.platformUsername.isEmpty())
                chip += QStringLiteral(" (") + account.platformUsername + QStringLiteral(")");
            chips_ << chip + QLatin1Char(' ') + (account.isInvalid ? QStringLiteral("失效") : QStringLiteral("有效"));
        }
        boxColumn->addWidget(flow);
    }
}

QString TaskInfoSection::titleText() const
{
    return title_->text();
}

TaskResultCard::TaskResultCard(TaskStatus status, const Json& result, int fontSize, QWidget* parent)
    : TaskResultCard(status, result, fontSize + 1, taskResultTypeFollowing(fontSize), parent)
{
}

TaskResultCard::TaskResultCard(TaskStatus status, const Json& result, int labelSize, const TaskResultType& type,
                               QWidget* parent)
    : QWidget(parent)
{
    const TaskStatusStyle style = taskStatusStyleOf(status, themeOf(this));
    color_ = style.color;
    auto* column = previewColumn(this, kPreviewPadding, spaceStep::kMd);
    auto* head = new QHBoxLayout;
    head->setSpacing(kPreviewInnerGap);
    head->addWidget(taskStatusGlyph(status, kPreviewIcon, color_, this));
    head->addWidget(previewText(style.label, labelSize, true, color_, this), 1);
    column->addLayout(head);

    // Leaves body_ null, so the card ends after its head. is_object() also turns away values that
    // are not maps, such as a string or a filled array, which empty() alone would let through.
    if (!result.is_object() || result.empty())
        return;
    body_ = new TaskResultBody(result, type, QStringLiteral("执行结果不是有效的JSON: "), this);
    column->addWidget(body_);
}

TaskResultCard::Content TaskResultCard::content() const
{
    // body_ is null when the constructor found nothing to show, so this accessor and the two below
    // test it first.
    if (!body_)
        return Content::none;
    return body_->content() == TaskResultBody::Content::markdown ? Content::markdown : Content::printed;
}

MarkdownView* TaskResultCard::markdownView() const
{
    return body_ ? body_->markdownView() : nullptr;
}

QString TaskResultCard::printedText() const
{
    return body_ ? body_->printedText() : QString();
}

void TaskResultCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame takes the status colour stored by the constructor, while the fill is read from the
    // current theme at each paint.
    painter.setPen(QPen(withOpacity(color_, kPreviewResultFrameOpacity), 1));
    painter.setBrush(themeColorsOf(this).surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), spaceStep::kSmMd, spaceStep::kSmMd);
}

TaskLogLine::TaskLogLine(int number, const QString& text, TaskLogLineColors colors, QWidget* parent)
    : QWidget(parent), number_(number), text_(text), colors_(std::move(colors))
{
    auto* row = new QHBoxLayout(this);
    // The left margin keeps a column free for the number badge, which is no child widget but is
    // drawn by paintEvent(). Both use kPreviewLogBadge, so the text cannot run under the circle.
    row->setContentsMargins(kPreviewLogBadge + spaceStep::kSm, 0, 0, 0);
    label_ = new QLabel(text, this);
    // Log lines are shown literally; anything in them that looks like markup stays visible as
    // text.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label_->font();
    font.setPixelSize(typeStep::kBodySmall);
    label_->setFont(font);
    // A single line of text can be lower than the badge. This minimum keeps the row at least as
    // tall as the circle, which would otherwise be cut off at the bottom.
    label_->setMinimumHeight(kPreviewLogBadge);
    row->addWidget(label_);
    // Comes last because it works on label_, which has to exist by now.
    applyTextColor();
}

QColor TaskLogLine::shownTextColor() const
{
    return colors_.text.isValid() ? colors_.text : themeColorsOf(this).text;
}

// Sets the colour on the label's own palette. An entry set this way no longer follows the parent's
// palette, which is why changeEvent() calls this again.
void TaskLogLine::applyTextColor()
{
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, shownTextColor());
    label_->setPalette(palette);
}

void TaskLogLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a line without a text colour of its own follows the theme; a given colour stays.
    // Setting the label's palette sends the change event to the label and not to this widget, so
    // the call does not come back here.
    if (event->type() == QEvent::PaletteChange && !colors_.text.isValid())
        applyTextColor();
}

void TaskLogLine::paintEvent(QPaintEvent*)
{
    // A badge without a colour takes the colour the text is shown in, which is the line's own text
    // colour if it has one and the theme's otherwise.
    const QColor badge = colors_.badge.isValid() ? colors_.badge : shownTextColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The circle is a faint wash of the badge colour, and the number is drawn over it in the same
    // colour at full strength.
    painter.setBrush(withOpacity(badge, 0.15));
    const QRect circle(0, 0, kPreviewLogBadge, kPreviewLogBadge);
    painter.drawEllipse(circle);
    QFont font = this->font();
    font.setPixelSize(typeStep::kMicro);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(badge);
    painter.drawText(circle, Qt::AlignCenter, QString::number(number_));
}

TaskLogList::TaskLogList(const QStringList& logs, QWidget* parent) : TaskLogList(logs, &logLineColor, parent) {}

// `colorsOf` must hold a function whenever there are log lines, since calling an empty
// std::function throws. It is called once per line during construction and is not kept.
TaskLogList::TaskLogList(const QStringList& logs, const TaskLogColorsOf& colorsOf, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new TaskFrameBox(TaskFrameBox::Look::framed, {}, this);
    outer->addWidget(box);
    auto* column = previewColumn(box, kPreviewPadding, kPreviewInnerGap);
    if (logs.isEmpty()) {
        box->setObjectName(QStringLiteral("emptyLogView"));
        column->addWidget(taskThemedGlyphIcon(taskGlyph::logEmpty(), spaceStep::k3xl, &AppThemeColors::shader4, box), 0,
                          Qt::AlignHCenter);
        auto* empty = previewText(QStringLiteral("暂无执行日志"), typeStep::kBodySmall, false, &AppThemeColors::hint, box);
        column->addWidget(empty, 0, Qt::AlignHCenter);
        // Returning here leaves lines_ empty, which is how isEmptyLog() recognises this state.
        return;
    }
    for (qsizetype i = 0; i < logs.size(); ++i) {
        // The index starts at 0 and the shown number at 1, so three lines are numbered 1, 2 and 3.
        auto* line = new TaskLogLine(static_cast<int>(i + 1), logs.at(i), colorsOf(logs.at(i), themeOf(box)), box);
        lines_.push_back(line);
        column->addWidget(line);
    }
}

TaskOutcomeSection::TaskOutcomeSection(const ScheduledTask& task, QWidget* parent) : QWidget(parent)
{
    auto* column = previewColumn(this, 0, kPreviewInnerGap);
    // The optional is tested before it is dereferenced. The rest repeats the test in
    // TaskResultCard, so a card built here has a body, and a task without a result gets neither
    // caption nor card and leaves result_ null.
    if (task.executionResult && task.executionResult->is_object() && !task.executionResult->empty()) {
        column->addWidget(previewText(QStringLiteral("执行结果"), typeStep::kSubtitle, true, &AppThemeColors::text, this));
        result_ = new TaskResultCard(task.status, *task.executionResult, kPreviewResultLabel, previewResultType(), this);
        column->addWidget(result_);
        column->addSpacing(kPreviewInnerGap);
    }
    column->addWidget(previewText(QStringLiteral("执行日志"), typeStep::kSubtitle, true, &AppThemeColors::text, this));
    // Built even for an empty log, where the list shows its own notice, so logList() is not null
    // after construction.
    logs_ = new TaskLogList(task.executionLogs, this);
    column->addWidget(logs_);
}

TaskDetailContent::TaskDetailContent(const ScheduledTask& task, const QList<TaskVirtualHuman>& humans,
                                     const QList<TaskPublishAccount>& accounts, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page starts without a parent and holds the three sections; it joins this widget when
    // plainScrollArea() wraps it at the end.
    auto* page = new QWidget;
    auto* column = previewColumn(page, 0, kPreviewGap);
    // Replaces the zero padding just set: the page keeps a gap above and below but none at the
    // sides, where TaskDetailPreview already adds its own padding.
    column->setContentsMargins(0, kPreviewGap, 0, kPreviewGap);
    summary_ = new TaskStatusSummary(task, page);
    column->addWidget(summary_);
    info_ = new TaskInfoSection(task, humans, accounts, page);
    column->addWidget(info_);
    outcome_ = new TaskOutcomeSection(task, page);
    column->addWidget(outcome_);
    // Takes up the spare height when the page is shorter than the view, so the sections stay
    // together at the top and are not stretched apart.
    column->addStretch(1);
    outer->addWidget(plainScrollArea(page));
}

TaskDetailPreview::TaskDetailPreview(const ScheduledTask& task, std::shared_ptr<TaskRunnerController> controller,
                                     const QList<TaskVirtualHuman>& humans, const QList<TaskPublishAccount>& accounts,
                                     QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("taskDetailPreview"));
    auto* column = new QVBoxLayout(this);
    // There is no bottom margin, so the scrolled content runs down to the lower edge.
    column->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, 0);
    column->setSpacing(0);
    // The callback holds a weak pointer and so does not keep the controller alive. controller_ is
    // released before the QWidget base deletes the header, so the button can briefly outlive this
    // widget's share; lock() then decides whether there is still something to call.
    std::weak_ptr<TaskRunnerController> weak = controller_;
    header_ = new TaskPreviewHeader(
        [weak] {
            if (auto controller = weak.lock())
                controller->clearPreviewTask();
        },
        this);
    column->addWidget(header_);
    content_ = new TaskDetailContent(task, humans, accounts, this);
    // The stretch gives the content all the height the header leaves over.
    column->addWidget(content_, 1);
}

} // namespace mofan
