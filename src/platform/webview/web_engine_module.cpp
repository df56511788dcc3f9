#include "platform/webview/web_engine_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>

#include <stdexcept>

#ifndef MOFAN_WEBENGINE_VERSION
#define MOFAN_WEBENGINE_VERSION ""
#endif

#if QT_CONFIG(opengl)
// Qt GUI exports it (Qt WebEngine's own initialisation uses it) but declares it
// only in its private headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
#endif

namespace mofan {

namespace {

// The engine draws through a graphics context shared with the widgets. The
// app does not ask for one at start (Qt::AA_ShareOpenGLContexts), which would
// load the OpenGL driver, tens of MiB, into every session; the first web view
// makes it.
void ensureSharedGraphicsContext()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
#endif
}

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
        ensureSharedGraphicsContext();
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
