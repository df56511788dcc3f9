/*
 * Answers the data path from the unit-test environment alone, whatever the base class would look
 * up.
 */
#include "core/launch/test_data_path_config.h"

namespace mofan {

TestDataPathConfig::TestDataPathConfig() : DataPathConfig(nullptr, Environment::unitTest) {}

QCoro::Task<QString> TestDataPathConfig::dataPath()
{
    co_return environmentDataDirectory(Environment::unitTest);
}

} // namespace mofan
