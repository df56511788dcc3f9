/*
 * Takes chosen files or pasted text and uploads them through a cubit. The two tabs share one
 * upload button, and renderButtons() works out its state from the current tab, that tab's input
 * and the cubit's state. Picking and uploading run as detached static coroutines that hold the
 * dialog through a QPointer and the rest as copies, so they can finish after it is gone. A success
 * while the dialog is open sets result_ and closes it, and showMemoryUploadDialog returns that
 * result to its caller.
 */
#include "virtual_humans/views/memory_upload_dialog.h"

#include "kit/layout/horizontal_divider.h"
#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/state/memory_upload_cubit.h"
#include "virtual_humans/views/memory_file_type_icon.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/vertical_gap.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/files/file_picker_service.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <optional>

namespace mofan {

namespace {
constexpr int kMemoryUploadDialogPadding = spaceStep::k2xl;
constexpr double kMemoryUploadDialogTitleFontSize = typeStep::kTitle;
constexpr int kMemoryUploadDialogGapBelowHead = spaceStep::kMd;
constexpr int kTabHeight = 44;
constexpr int kTabIconSize = 18;
constexpr double kTabFontSize = typeStep::kBody;
constexpr int kTabIndicator = 2;
constexpr int kGapBelowTabs = spaceStep::kMd;
constexpr int kMemoryUploadDialogGapAboveButtons = spaceStep::kLg;
constexpr int kLargeIconSize = 64;
constexpr int kSmallIconSize = 18;
constexpr int kRowIconSize = 22;
constexpr double kRowFontSize = typeStep::kBody;
constexpr double kHintFontSize = typeStep::kCaption;
constexpr int kRowHeight = 44;
constexpr int kMemoryUploadDialogRowSpacing = spaceStep::kSmMd;

// One tab of the bar: icon and label, underlined in the primary colour while current.
class TabButton : public QAbstractButton {
public:
    TabButton(int glyph, const QString& label)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kTabHeight);
        // The text is set on the button but not painted by it, as paintEvent draws only the lines;
        // label_ is what the user sees.
        setText(label);
        auto* row = new QHBoxLayout(this);
        // The bottom margin keeps icon and label clear of the underline.
        row->setContentsMargins(0, 0, 0, kTabIndicator);
        row->setSpacing(6);
        row->addStretch(1);
        icon_ = materialIcon(glyph, kTabIconSize);
        // Icon and label let the mouse through, so that a click on them reaches the button.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        label_ = new GeneralText({.text = label, .fontSize = kTabFontSize, .fontWeight = 600});
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    void setCurrent(bool current)
    {
        current_ = current;
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const AppTheme& theme = themeOf(this);
        // The 1 px divider runs under both tabs, and the current tab covers it with its 2 px line.
        // At a height of 44 the divider is at y = 43 and the line covers 42 and 43.
        painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.divider);
        if (current_)
            painter.fillRect(QRect(0, height() - kTabIndicator, width(), kTabIndicator), theme.colors.primary);
    }
    void changeEvent(QEvent* event) override
    {
        QAbstractButton::changeEvent(event);
        // The colours of icon and label were set once by restyle(), so a new palette has to set
        // them again.
        if (event->type() == QEvent::PaletteChange)
            restyle();
    }

private:
    void restyle()
    {
        const AppTheme& theme = themeOf(this);
        const QColor colour = current_ ? theme.colors.primary : theme.colors.hint;
        icon_->setColor(colour);
        label_->setColor(colour);
        // Repaints the underline, which depends on current_ but belongs to neither child.
        update();
    }

    SvgIcon* icon_ = nullptr;
    GeneralText* label_ = nullptr;
    bool current_ = false;
};

// The colour comes from context because the new label has no parent yet from which to find a
// theme.
GeneralText* hintText(const QString& text, const QWidget* context)
{
    auto* hint = new GeneralText({.text = text, .fontSize = kHintFontSize});
    hint->setColor(themeOf(context).colors.hint);
    return hint;
}

} // namespace

// The cubit must not be null: its state is read while the buttons are first rendered. context is
// kept apart from the parent and serves as the place for messages once the dialog has closed.
MemoryUploadDialog::MemoryUploadDialog(std::shared_ptr<MemoryUploadCubit> cubit,
                                       std::shared_ptr<FilePickerService> picker, QWidget* context, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), cubit_(std::move(cubit)), picker_(std::move(picker)), context_(context)
{
    setObjectName(QStringLiteral("memoryUploadDialog"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMemoryUploadDialogPadding, kMemoryUploadDialogPadding, kMemoryUploadDialogPadding, kMemoryUploadDialogPadding);
    column->setSpacing(0);

    const DialogHead head = dialogHead(
        this, new GeneralText({.text = QStringLiteral("上传记忆"), .fontSize = kMemoryUploadDialogTitleFontSize, .fontWeight = 700}));
    close_ = head.close;
    close_->setObjectName(QStringLiteral("closeUpload"));
    column->addLayout(head.row);
    column->addWidget(new VerticalGap(kMemoryUploadDialogGapBelowHead));

    auto* tabBar = new QHBoxLayout;
    tabBar->setSpacing(0);
    auto* filesTab = new TabButton(material::kUploadFile, QStringLiteral("上传文件"));
    auto* textTab = new TabButton(material::kTextFields, QStringLiteral("粘贴文本"));
    // Kept as QAbstractButton pointers, since TabButton exists only in this file; showTab casts
    // them back.
    filesTab_ = filesTab;
    textTab_ = textTab;
    filesTab_->setObjectName(QStringLiteral("filesTab"));
    textTab_->setObjectName(QStringLiteral("textTab"));
    connect(filesTab_, &QAbstractButton::clicked, this, [this] { showTab(Tab::files); });
    connect(textTab_, &QAbstractButton::clicked, this, [this] { showTab(Tab::text); });
    tabBar->addWidget(filesTab_, 1);
    tabBar->addWidget(textTab_, 1);
    column->addLayout(tabBar);
    column->addWidget(new VerticalGap(kGapBelowTabs));

    auto* area = new QWidget;
    // One fixed height for both tabs, so switching between them does not resize the dialog.
    area->setFixedHeight(kTabAreaHeight);
    tabs_ = new QStackedLayout(area);

    // The file tab.
    auto* fileTab = new QWidget;
    // A stack inside the file tab: the page with the large button while files_ has no value, the
    // list otherwise. renderFiles switches between them.
    filePages_ = new QStackedLayout(fileTab);
    noFilesPage_ = new QWidget;
    auto* none = new QVBoxLayout(noFilesPage_);
    none->addStretch(1);
    none->addWidget(materialIcon(material::kCloudUpload, kLargeIconSize, themeOf(this).colors.primary), 0,
                    Qt::AlignHCenter);
    none->addWidget(new VerticalGap(16));
    GeneralButton::Params choose;
    choose.type = ButtonType::primary;
    choose.text = QStringLiteral("选择文件");
    choose.icon = materialIcon(material::kAdd, kSmallIconSize, themeOf(this).colors.onPrimary);
    choose.onPressed = [this] { pickMemoryFiles(); };
    choose_ = new GeneralButton(std::move(choose));
    choose_->setObjectName(QStringLiteral("chooseFiles"));
    none->addWidget(choose_, 0, Qt::AlignHCenter);
    none->addStretch(1);
    filePages_->addWidget(noFilesPage_);

    filesPage_ = new QWidget;
    auto* chosen = new QVBoxLayout(filesPage_);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->setSpacing(6);
    auto* countRow = new QHBoxLayout;
    count_ = new GeneralText({.text = QString(), .fontSize = kRowFontSize, .fontWeight = 600});
    count_->setObjectName(QStringLiteral("chosenCount"));
    countRow->addWidget(count_, 1, Qt::AlignVCenter);
    GeneralButton::Params more;
    more.size = ButtonSize::small;
    more.type = ButtonType::text;
    more.text = QStringLiteral("继续添加");
    more.icon = materialIcon(material::kAdd, kSmallIconSize, themeOf(this).colors.primary);
    more.onPressed = [this] { pickMemoryFiles(); };
    addMore_ = new GeneralButton(std::move(more));
    addMore_->setObjectName(QStringLiteral("addMoreFiles"));
    countRow->addWidget(addMore_, 0, Qt::AlignVCenter);
    chosen->addLayout(countRow);
    chosen->addWidget(hintText(QStringLiteral("单个文件大小不能超过15MB"), this));
    chosen->addWidget(new HorizontalDivider);
    auto* rows = new QWidget;
    fileRows_ = new QVBoxLayout(rows);
    fileRows_->setContentsMargins(0, 0, 0, 0);
    fileRows_->setSpacing(0);
    // This stretch must stay the last item: renderFiles inserts rows before it and clears the
    // layout down to it.
    fileRows_->addStretch(1);
    chosen->addWidget(plainScrollArea(rows), 1);
    filePages_->addWidget(filesPage_);
    tabs_->addWidget(fileTab);

    // The paste tab.
    AppTextField::Params paste;
    paste.hint = QStringLiteral("在此粘贴文本...");
    paste.minLines = 10;
    paste.maxLines = 100000;
    InputDecoration borderless;
    borderless.hintText = paste.hint;
    borderless.border = InputBorder::none();
    borderless.maxHeight = kTabAreaHeight;
    paste.decoration = borderless;
    paste_ = new AppTextField(std::move(paste));
    paste_->setObjectName(QStringLiteral("pasteField"));
    // Every change of the text, typed or set, decides whether it can be uploaded.
    connect(paste_->controller(), &TextController::changed, this, [this] { renderButtons(); });
    tabs_->addWidget(paste_);
    column->addWidget(area);

    column->addWidget(new VerticalGap(kMemoryUploadDialogGapAboveButtons));
    const DialogActions actions = dialogActions(this, QStringLiteral("上传"), [this] { uploadMemory(); });
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancelUpload"));
    upload_ = actions.confirm;
    upload_->setObjectName(QStringLiteral("startUpload"));
    column->addLayout(actions.row);

    // Comes only after both action buttons and the paste field exist, because showTab ends in
    // renderButtons, which uses them.
    showTab(Tab::files);
    renderFiles();
    // The listener holds a QPointer, so a state that arrives after the dialog is gone does
    // nothing.
    QPointer<MemoryUploadDialog> self(this);
    subscription_ = cubit_->listen([self](const MemoryUploadState&) {
        if (self)
            self->renderButtons();
    });
}

MemoryUploadDialog::~MemoryUploadDialog()
{
    // Cancelled before the cubit is closed, so that no state can reach a dialog that is being
    // destroyed.
    subscription_.cancel();
    // An upload under way goes on; only its states stop.
    cubit_->close();
}

bool MemoryUploadDialog::isUploading() const
{
    return cubit_->state().isUploading;
}

QAbstractButton* MemoryUploadDialog::tabButton(Tab tab) const
{
    return tab == Tab::files ? filesTab_ : textTab_;
}

// Looks only at the current tab: files chosen earlier do not enable the button on the text tab,
// and pasted text does not on the file tab. Text of nothing but white space counts as none.
bool MemoryUploadDialog::canUploadMemory() const
{
    if (tab_ == Tab::text)
        return !paste_->text().trimmed().isEmpty();
    // Both tests are needed, as files_ may hold an empty list after a first pick in which no file
    // was within the limit.
    return files_ && !files_->isEmpty();
}

void MemoryUploadDialog::showTab(Tab tab)
{
    tab_ = tab;
    // The enum's value serves as the index of the page, so the order of Tab must match the order
    // in which the constructor adds the pages, files before text.
    tabs_->setCurrentIndex(int(tab));
    static_cast<TabButton*>(filesTab_)->setCurrent(tab == Tab::files);
    static_cast<TabButton*>(textTab_)->setCurrent(tab == Tab::text);
    // What may be uploaded depends on the tab, so switching decides anew.
    renderButtons();
}

void MemoryUploadDialog::pickMemoryFiles()
{
    // The picker is passed as a shared pointer and lives as long as the coroutine, even if the
    // dialog goes while the user is still choosing.
    runDetached(pick(QPointer<MemoryUploadDialog>(this), picker_));
}

QCoro::Task<> MemoryUploadDialog::pick(QPointer<MemoryUploadDialog> dialog, std::shared_ptr<FilePickerService> picker)
{
    const QStringList extensions = memoryUploadExtensions();
    const QStringList paths = co_await picker->pickFiles(extensions, true);
    // No paths means nothing was picked, and the files chosen so far stay as they are.
    if (dialog && !paths.isEmpty())
        dialog->addChosenFiles(paths);
}

void MemoryUploadDialog::addChosenFiles(const QStringList& paths)
{
    QList<ChosenFile> kept;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Only a larger file is dropped; one of exactly the limit is kept. A dropped file gets its
        // own message, and the loop goes on with the rest.
        if (info.size() > kMemoryUploadLimit) {
            showErrorToast(this, info.fileName() + QStringLiteral(" 超过15MB限制，已自动过滤"));
            continue;
        }
        kept.append(ChosenFile{path, info.fileName(), info.size()});
    }
    // No value means that nothing has been picked yet or the last file was removed; then the kept
    // files become the list.
    if (!files_) {
        files_ = kept;
    } else {
        for (const ChosenFile& file : kept) {
            const bool known = std::any_of(files_->cbegin(), files_->cend(),
                                           [&file](const ChosenFile& f) { return f.name == file.name; });
            if (!known)
                files_->append(file);
        }
    }
    renderFiles();
}

void MemoryUploadDialog::removeFile(const QString& name)
{
    if (!files_)
        return;
    files_->removeIf([&name](const ChosenFile& file) { return file.name == name; });
    // Giving up the value, rather than keeping an empty list, is what brings back the page with
    // the large button.
    if (files_->isEmpty())
        files_.reset();
    renderFiles();
}

QStringList MemoryUploadDialog::fileRows() const
{
    QStringList rows;
    if (!files_)
        return rows;
    for (const ChosenFile& file : *files_)
        rows << file.name + QStringLiteral(" ") + formatMemoryFileSize(file.size);
    return rows;
}

void MemoryUploadDialog::renderFiles()
{
    filePages_->setCurrentWidget(files_ ? filesPage_ : noFilesPage_);
    // Takes rows from the front until only the stretch is left.
    while (fileRows_->count() > 1) {
        // takeAt() hands over the layout item but not its widget, so the two are disposed of
        // separately.
        QLayoutItem* item = fileRows_->takeAt(0);
        if (QWidget* row = item->widget()) {
            row->hide();
            // Deleted later because the remove button in this row may be the one being handled,
            // and removeFile is still reading the name held in its handler.
            row->deleteLater();
        }
        delete item;
    }
    if (files_) {
        count_->setText(QStringLiteral("已选择 ") + QString::number(files_->size()) + QStringLiteral(" 个文件"));
        // Counts the insert position, so the rows keep the order of files_ ahead of the stretch: 3
        // files take 0, 1 and 2, and the stretch ends up at 3.
        int at = 0;
        for (const ChosenFile& file : *files_) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("fileRow:") + file.name);
            row->setFixedHeight(kRowHeight);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(kMemoryUploadDialogRowSpacing);
            line->addWidget(memoryFileTypeIcon(file.name, kRowIconSize, this), 0, Qt::AlignVCenter);
            line->addWidget(new GeneralText({.text = file.name,
                                             .fontSize = kRowFontSize,
                                             .maxLines = 1,
                                             .overflow = GeneralText::Overflow::ellipsis}),
                            1, Qt::AlignVCenter);
            line->addWidget(hintText(formatMemoryFileSize(file.size), this), 0, Qt::AlignVCenter);
            GeneralButton::Params remove;
            remove.size = ButtonSize::small;
            remove.type = ButtonType::none;
            remove.icon = materialIcon(material::kClose, kSmallIconSize);
            // The handler captures a copy, as file refers into a list that removeFile changes.
            const QString name = file.name;
            remove.onPressed = [this, name] { removeFile(name); };
            auto* removeButton = new GeneralButton(std::move(remove));
            removeButton->setObjectName(QStringLiteral("removeFile:") + name);
            line->addWidget(removeButton, 0, Qt::AlignVCenter);
            fileRows_->insertWidget(at++, row);
        }
    }
    renderButtons();
}

// The one place that sets the two action buttons, called after a change of tab, text, files or
// cubit state. While an upload runs both are disabled. The close icon is not touched here, which
// is why upload() has to cope with a dialog closed in the meantime.
void MemoryUploadDialog::renderButtons()
{
    const bool uploading = isUploading();
    upload_->setEnabled(!uploading && canUploadMemory());
    upload_->setLoading(uploading);
    upload_->setButtonText(uploading ? QStringLiteral("上传中...") : QStringLiteral("上传"));
    cancel_->setEnabled(!uploading);
}

void MemoryUploadDialog::uploadMemory()
{
    // One upload at a time: a call during a running one does nothing.
    if (isUploading())
        return;
    // Tab, text and files are copied now, so edits made during the upload do not change what is
    // sent. The text goes as it was entered; trimming serves only the test in canUploadMemory.
    runDetached(upload(QPointer<MemoryUploadDialog>(this), context_, cubit_, tab_, paste_->text(),
                       files_.value_or(QList<ChosenFile>())));
}

void MemoryUploadDialog::finish()
{
    // Set before closing, because the handler that runs on closing reads it.
    result_ = true;
    closeModalDialog(this);
}

// The cubit is held here as a shared pointer, so it outlives a dialog that is destroyed during the
// upload.
QCoro::Task<> MemoryUploadDialog::upload(QPointer<MemoryUploadDialog> dialog, QPointer<QWidget> context,
                                         std::shared_ptr<MemoryUploadCubit> cubit, Tab tab, QString text,
                                         QList<ChosenFile> files)
{
    // Stays empty on success; otherwise it holds the message to show.
    std::optional<QString> failure;
    if (tab == Tab::text) {
        failure = co_await cubit->uploadText(text);
    } else {
        QStringList paths;
        for (const ChosenFile& file : files)
            paths << file.path;
        failure = co_await cubit->uploadFiles(paths);
    }

    // The dialog may be deleted, or closed but not yet deleted. Both mean that it can no longer
    // carry a message, hence the two tests.
    const bool shown = dialog && !dialog->closed_;
    QWidget* where = shown ? static_cast<QWidget*>(dialog.data()) : context.data();
    if (failure) {
        // The user is told of a failure even when the dialog has closed, over the opener in that
        // case. A success after closing passes without a message.
        showErrorToast(where, *failure);
    } else if (shown) {
        dialog->finish();
        // The dialog is closing by now, so the message goes over the opener, and over the dialog
        // only if the opener is gone.
        showSuccessToast(context ? context.data() : dialog.data(), QStringLiteral("上传成功"));
    }
}

// Gives true only if an upload succeeded while the dialog was still open. Closing it during an
// upload gives false, even if that upload succeeds later.
QCoro::Task<bool> showMemoryUploadDialog(QString virtualHumanId, MemoryScreenParts parts, QWidget* context)
{
    auto cubit = std::make_shared<MemoryUploadCubit>(std::move(virtualHumanId), parts.storage, Clock::instance());
    auto* dialog = new MemoryUploadDialog(std::move(cubit), parts.filePicker, context);
    // Shared between the closing handler and this coroutine, so the answer can still be read once
    // the dialog itself may be gone.
    auto result = std::make_shared<bool>(false);
    // Named before the await: a lambda built inside the awaited expression
    // lost what it wrote (GCC 12).
    std::function<void()> onClosed = [dialog, result] {
        dialog->markClosed();
        *result = dialog->result();
    };
    co_await showModalDialog(dialog, context, std::move(onClosed));
    co_return bool(*result);
}

} // namespace mofan
