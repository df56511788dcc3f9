// gtest entry point of the tests of widget code: a QApplication on the
// offscreen platform, so widget, network and coroutine tests have an event loop.
#include "support/test_file_filter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const char* file = mofan::test::takeTestFileArgument(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("MOFAN_UNIT_TEST", "1");
    const std::unique_ptr<QTemporaryDir> sandbox = mofan::test::makeOwnSandbox();
    if (!sandbox)
        return 1;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!mofan::test::filterToTestFile(file))
        return 1;
    return RUN_ALL_TESTS();
}
