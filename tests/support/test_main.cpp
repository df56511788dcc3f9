// gtest entry point of the tests of widget-free code: a QCoreApplication, so
// network and coroutine tests have an event loop, and nothing links Qt Widgets.
#include "support/test_file_filter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const char* file = mofan::test::takeTestFileArgument(argc, argv);
    qputenv("MOFAN_UNIT_TEST", "1");
    const std::unique_ptr<QTemporaryDir> sandbox = mofan::test::makeOwnSandbox();
    if (!sandbox)
        return 1;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!mofan::test::filterToTestFile(file))
        return 1;
    return RUN_ALL_TESTS();
}
