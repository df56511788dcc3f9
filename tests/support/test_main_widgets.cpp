// gtest entry point of the tests of widget code: a QApplication on the
// offscreen platform, so widget, network and coroutine tests have an event loop.
#include "support/test_file_filter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThreadPool>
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
    const int failed = RUN_ALL_TESTS();
    // Work a test left on the worker threads (the later parts of a long
    // markdown text) reads the application's palette as Qt parses HTML: it
    // ends before the application and its palette go.
    QThreadPool::globalInstance()->waitForDone();
    return failed;
}
