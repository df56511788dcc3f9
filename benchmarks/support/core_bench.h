#pragma once
// The main of benchmarks without widgets whose code prints a console line per
// call: those lines would drown the table, so only warnings and errors show.
#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace mofan::bench {

inline int runQuietCoreBenchmarks(int argc, char** argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace mofan::bench
