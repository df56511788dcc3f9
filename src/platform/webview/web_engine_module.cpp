#include "platform/webview/web_engine_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <stdexcept>

#ifndef MOFAN_WEBENGINE_VERSION
#define MOFAN_WEBENGINE_VERSION ""
#endif

namespace mofan {

namespace {

using CreateView = WebView* (*)();

// Never unloaded: views and the engine's threads use its code until exit.
struct Module {
    QLibrary library;
    CreateView create = nullptr;
};

Module& module()
{
    static Module loaded;
    return loaded;
}

} // namespace

std::shared_ptr<WebView> WebEngineModule::createView()
{
    Module& m = module();
    if (!m.create) {
        m.library.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kModuleName)));
        if (m.library.load())
            m.create = reinterpret_cast<CreateView>(m.library.resolve("mofan_create_web_view"));
        if (!m.create)
            throw std::runtime_error("This build has no embedded web view (" + m.library.errorString().toStdString()
                                     + ")");
    }
    return std::shared_ptr<WebView>(m.create());
}

bool WebEngineModule::isLoaded()
{
    return module().create != nullptr;
}

QString WebEngineModule::engineVersion()
{
    return QStringLiteral("Qt %1, Qt WebEngine %2")
        .arg(QString::fromLatin1(qVersion()), QStringLiteral(MOFAN_WEBENGINE_VERSION));
}

} // namespace mofan
