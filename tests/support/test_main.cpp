// gtest entry point of the tests of widget-free code: a QCoreApplication, so
// network and coroutine tests have an event loop, and nothing links Qt Widgets.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("MOFAN_UNIT_TEST", "1");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
