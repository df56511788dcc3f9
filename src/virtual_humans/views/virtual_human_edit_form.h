#pragma once
// The form that changes one of the user's virtual humans, shown by the
// manager page instead of the detail view while the page is editing. It
// starts from the stored record, its editor expanded and every avatar
// playing. "保存修改" checks and sends the update ("虚拟人更新成功");
// "取消修改" drops the changes. Either way the page's bloc then gets
// AIVirtualHumanEvent.initWithIndex with listIndex, and onDone runs.
#include "virtual_humans/views/virtual_human_form.h"

#include <functional>

namespace mofan {

class VirtualHumanEditForm : public VirtualHumanForm {
    Q_OBJECT
public:
    VirtualHumanEditForm(VirtualHuman human, int listIndex, std::function<void()> onDone, QWidget* parent = nullptr);

    const VirtualHuman& virtualHuman() const { return *record(); }
    int listIndex() const { return listIndex_; }
    GeneralButton* saveButton() const { return save_; }
    GeneralButton* cancelButton() const { return cancel_; }
    void saveEditForm() { submit(); }
    void cancelEditForm();

protected:
    void succeeded() override;

private:
    void done();

    int listIndex_;
    std::function<void()> onDone_;
    GeneralButton* save_ = nullptr;
    GeneralButton* cancel_ = nullptr;
};

} // namespace mofan
