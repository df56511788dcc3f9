#pragma once
// The data-path settings of unit-test runs: always the unit-test data folder
// (".sandbox" in the current directory), never a stored entry, so a developer's
// own settings cannot leak into a test run.
#include "core/launch/data_path_config.h"

namespace mofan {

class TestDataPathConfig : public DataPathConfig {
public:
    TestDataPathConfig();

    QCoro::Task<QString> dataPath() override;
};

} // namespace mofan
