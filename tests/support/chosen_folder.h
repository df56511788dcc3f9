#pragma once
// A folder picker that answers without a dialog: the folder the test set ("" is
// a cancel), counting how often it was asked.
//
//   auto folders = std::make_shared<test::ChosenFolder>();
//   folders->folder = dir.path();
#include "platform/files/file_picker_service.h"

namespace mofan::test {

class ChosenFolder : public FilePickerService {
public:
    QCoro::Task<QString> pickFolder() override
    {
        ++asked;
        co_return QString(folder); // a copy: co_return of the member would move it out
    }
    QString folder;
    int asked = 0;
};

} // namespace mofan::test
