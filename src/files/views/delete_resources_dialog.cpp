/*
 * Builds the card that asks before a deletion and turns the user's choice into a bool. The
 * constructor looks through the selection once to decide which notices apply, then lays out title,
 * text, notice box and buttons. Both buttons close the dialog, but only the confirm button sets
 * confirmed_ first. confirmDeleteResources shows the card and reads that flag as the dialog
 * closes, so any other way of closing counts as a refusal.
 */
#include "files/views/delete_resources_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr QMargins kDeleteResourcesDialogPadding(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::kLg);
constexpr int kTitleFontSize = typeStep::kTitle;
constexpr int kDeleteResourcesDialogTextFontSize = typeStep::kBody;
constexpr int kNoticeFontSize = typeStep::kBodySmall;
constexpr int kDeleteResourcesDialogIconSize = 22;
constexpr int kDeleteResourcesDialogGap = spaceStep::kMd;
constexpr int kNoticePadding = spaceStep::kMd;
constexpr int kNoticeRadius = 8;

// Makes a wrapping label with its font size in pixels. Wrapping matters because the card has a
// fixed width and the notices are long.
QLabel* textLabel(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// The tinted box that holds the notices.
class NoticeBox : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Looks the colour up at each paint, so a repaint uses the theme's present value instead of
    // one stored at construction.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kNoticeRadius, kNoticeRadius);
        p.fillPath(box, themeColorsOf(this).hoverBG3);
    }
};

} // namespace

DeleteResourcesDialog::DeleteResourcesDialog(const UserResourceList& resources, QWidget* parent) : DialogCard(parent)
{
    setFixedWidth(kWidth);
    // The colours are looked up through the parent, so confirmDeleteResources passes the context
    // here even though it detaches the dialog right after.
    const auto& colors = themeColorsOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDeleteResourcesDialogPadding);
    column->setSpacing(kDeleteResourcesDialogGap);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(kDeleteResourcesDialogGap / 2);
    titleRow->addWidget(new SvgIcon(QStringLiteral("assets/icons/24x/warning.svg"), QSize(kDeleteResourcesDialogIconSize, kDeleteResourcesDialogIconSize),
                                    colors.red, this));
    QLabel* title = textLabel(QStringLiteral("确认删除素材"), kTitleFontSize, this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    column->addWidget(textLabel(QStringLiteral("这些素材将被永久删除，无法恢复。"), kDeleteResourcesDialogTextFontSize, this));

    // Two flags are enough, as the notices depend on which kinds are present and not on how many
    // files there are. The conditional picks the variable to set: two pictures and a PDF set both
    // flags and give three lines, two pictures alone give two lines.
    bool anyImage = false, anyOther = false;
    for (const UserResource& resource : resources)
        (isImageResource(resource) ? anyImage : anyOther) = true;
    QStringList lines;
    if (anyOther)
        lines << QStringLiteral("• 如果删除的内容是虚拟人记忆文件，将会同步删除对应的虚拟人记忆");
    if (anyImage)
        lines << QStringLiteral("• 如果删除的图片资源被爆文引用，相关爆文中的图片也会被删除")
              << QStringLiteral("• 如果删除的图片资源来自即时创作，相关即时创作中的图片也会被删除");
    auto* box = new NoticeBox(this);
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(kNoticePadding, kNoticePadding, kNoticePadding, kNoticePadding);
    QLabel* heading = textLabel(QStringLiteral("删除提示"), kNoticeFontSize, box);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    boxColumn->addWidget(heading);
    for (const QString& line : lines) {
        QLabel* notice = textLabel(line, kNoticeFontSize, box);
        // Kept so that notices() can read the lines back; the heading is left out of this list.
        notices_.append(notice);
        boxColumn->addWidget(notice);
    }
    column->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    GeneralButton::Params cancel;
    cancel.type = ButtonType::text;
    cancel.text = QStringLiteral("取消");
    cancel.onPressed = [this] { closeModalDialog(this); };
    cancel_ = new GeneralButton(std::move(cancel), this);
    GeneralButton::Params confirm;
    confirm.type = ButtonType::danger;
    confirm.text = QStringLiteral("确认删除");
    confirm.onPressed = [this] {
        // The flag must be set before closing, since the closing callback reads it.
        confirmed_ = true;
        closeModalDialog(this);
    };
    confirm_ = new GeneralButton(std::move(confirm), this);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Reads the texts from the labels themselves, so the result is what is displayed, in display
// order.
QStringList DeleteResourcesDialog::notices() const
{
    QStringList lines;
    for (QLabel* notice : notices_)
        lines << notice->text();
    return lines;
}

// Takes the list by value, as a coroutine's reference parameters could dangle once it suspends.
QCoro::Task<bool> confirmDeleteResources(UserResourceList resources, QWidget* context)
{
    auto* dialog = new DeleteResourcesDialog(resources, context);
    // The context served as parent only for the theme lookup in the constructor; the dialog is
    // handed to showModalDialog without one.
    dialog->setParent(nullptr);
    // The answer lives apart from the dialog and starts as false, so it can still be read after
    // the dialog is destroyed. The callback copies confirmed_ into it, and a dialog already gone
    // leaves it false.
    auto answer = std::make_shared<bool>(false);
    QPointer<DeleteResourcesDialog> shown(dialog);
    std::function<void()> onClosed = [shown, answer] { *answer = shown && shown->confirmed(); };
    co_await showModalDialog(dialog, context, std::move(onClosed));
    co_return *answer;
}

} // namespace mofan
