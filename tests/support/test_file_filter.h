#pragma once
// The test files of a folder share one executable; the suite runs it once per
// file with --mofan_test_file=<path below tests/>, so that each file's tests
// still run in a process of their own and fail or pass as one test.
#include <memory>

class QTemporaryDir;

namespace mofan::test {

// Takes --mofan_test_file=<path> out of the arguments (call it first, before
// the application and gtest read them); empty when it is not given.
const char* takeTestFileArgument(int& argc, char** argv);

// Narrows gtest's filter to the tests written in the file (call it after
// gtest read its flags). False, with a message, when the file has none.
bool filterToTestFile(const char* file);

// Gives this run a data folder of its own below ".sandbox" in the current
// directory (MOFAN_TEST_SANDBOX), removed when the returned folder goes. The
// runs of a folder's files then share no cached pictures or databases, with
// each other or with earlier runs. Null, with a message, when it cannot be made.
std::unique_ptr<QTemporaryDir> makeOwnSandbox();

} // namespace mofan::test
