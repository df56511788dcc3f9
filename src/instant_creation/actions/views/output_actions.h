#pragma once
// The actions behind a finished AI text: the action bar's copy and
// "创建新爆文", the re-editor's save, restore, "创建新爆文" and export, and the
// like and dislike buttons of a call record. Each takes the host of the view
// that runs it (views/output_action_host.h); toasts and dialogs go over the
// view's window and only while the view is shown.
#include "instant_creation/actions/views/output_action_host.h"
#include "kit/menu/export_menu_button.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace mofan {

inline const QString kCopiedMessage = QStringLiteral("复制成功");
inline const QString kNewArticleFailedMessage = QStringLiteral("创建新爆文失败，请稍后重试！");
inline const QString kNothingToSaveMessage = QStringLiteral("内容未变更，无需保存");
inline const QString kSavedMessage = QStringLiteral("内容已保存");
inline const QString kSaveFailedMessage = QStringLiteral("保存失败");
inline const QString kRestoreTitle = QStringLiteral("确认还原修改");
inline const QString kRestoreQuestion = QStringLiteral("还原后将恢复到原始内容，已编辑的内容将丢失，确定要还原吗？");
inline const QString kRestoreCancelText = QStringLiteral("取消");
inline const QString kRestoreConfirmText = QStringLiteral("还原修改");
inline const QString kRestoredMessage = QStringLiteral("已恢复原始内容");
inline const QString kRestoreFailedMessage = QStringLiteral("撤销失败");

// The text with every image placeholder removed and nothing appended, as
// plain text on the clipboard; then "复制成功".
QCoro::Task<> copyCreationResult(std::shared_ptr<OutputActionHost> host, QString text);

// Under the loading dialog: the text with the creation's finished pictures
// and its attachments as an editor document, handed off as a new article
// titled with the call record's theme. A failure closes the loading dialog
// and shows "创建新爆文失败，请稍后重试！". The loading dialog is closed also
// when the view went away meanwhile.
QCoro::Task<> createArticleFromResult(std::shared_ptr<OutputActionHost> host, QString text);

// Stores the re-editor's document as the creation's re-edited text. Nothing
// without a document or while a request runs; with nothing changed only
// "内容未变更，无需保存". A stored text becomes the saved content, the open
// creation is reloaded and "内容已保存" shown; a refusal or error shows
// "保存失败" (an error is printed as "保存编辑内容失败: ").
QCoro::Task<> saveReEditedText(std::shared_ptr<OutputActionHost> host);

// Leaves editing at once when nothing was edited and the creation has no
// re-edited text. Otherwise asks "确认还原修改"; on yes clears the creation's
// re-edited text, reloads the open creation, shows "已恢复原始内容" and
// leaves editing. A refusal or error shows "撤销失败" (an error is printed as
// "还原修改失败: ").
QCoro::Task<> restoreOriginalCreationText(std::shared_ptr<OutputActionHost> host);

// The re-editor's document as it is, handed off as a new article titled with
// the call record's theme; nothing before the document has loaded.
void createArticleFromEditedResult(std::shared_ptr<OutputActionHost> host);

// Menu value 2 exports the re-editor's document as PDF, 3 as Word, titled
// with the call record's theme; other values do nothing. A failure shows
// "导出失败，请稍后重试！".
QCoro::Task<> exportEditedResult(std::shared_ptr<OutputActionHost> host, int menuValue);

// The text with the creation's finished pictures and its attachments as an
// editor document, exported as PDF or Word titled with the call record's
// theme (exportDocument shows its own toasts). Any other failure shows
// "导出失败，请稍后重试！" while the view is shown.
QCoro::Task<> exportCreationResult(std::shared_ptr<OutputActionHost> host, QString text, ExportFileType type);

enum class LikeButton { like, dislike };

// What a press sends: 0 when the button is on, else 1 for the like button
// and 2 for the dislike button.
qint64 likeValueToSend(LikeButton button, bool on);

// Sends the press of a button that is `on` and gives the button's new state:
// the opposite once the server took it (likeState becomes the value sent),
// else `on` unchanged. Errors (no signed-in user, no answer) reach the caller.
QCoro::Task<bool> setRecordLike(std::shared_ptr<OutputActionHost> host, LikeButton button, bool on);

// Ctrl+S within `editor` saves while the document is modified; otherwise it
// does nothing.
void installReEditorSaveShortcut(QWidget* editor, std::weak_ptr<OutputActionHost> host);

} // namespace mofan
