#pragma once
// Renaming a memory document: the editable part of its name in a one-line
// field (at most 100 characters) beside the kept suffix, a note that only the
// shown name changes, "取消" and "保存". The field says what is wrong as the
// user types ("名称不能为空", "名称不能超过100个字符"); "保存" gives the name
// without surrounding blanks only when it is right.
#include "virtual_humans/models/memory_upload_rules.h"

#include "kit/dialogs/dialog_surface.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace mofan {

class AppTextField;
class GeneralButton;
class GeneralText;

class MemoryRenameDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kMaxLength = 100;

    explicit MemoryRenameDialog(MemoryFileNameParts parts, QWidget* parent = nullptr);

    // What "保存" gave; none until then.
    const std::optional<QString>& result() const { return result_; }
    void save();

    AppTextField* nameField() const { return field_; }
    // The error under the field; empty when there is none.
    QString errorText() const;
    // The kept suffix as shown; nullptr without one.
    GeneralText* suffixBox() const { return suffix_; }
    GeneralButton* saveButton() const { return save_; }
    GeneralButton* cancelButton() const { return cancel_; }

private:
    void validate(const QString& text);
    void setError(const QString& error);

    std::optional<QString> result_;
    AppTextField* field_ = nullptr;
    GeneralText* error_ = nullptr;
    GeneralText* suffix_ = nullptr;
    GeneralButton* save_ = nullptr;
    GeneralButton* cancel_ = nullptr;
};

// Shows the dialog over the window of `context`; gives the new name (without
// the suffix) after "保存", none when it was left any other way.
QCoro::Task<std::optional<QString>> showMemoryRenameDialog(MemoryFileNameParts parts, QWidget* context);

} // namespace mofan
