// Every fuzz target runs inside one application object, with Qt's messages and the log silenced, so that the
// fuzzer's own output stays readable and its speed is not spent on the console.

#include "core/Logger.h"

#include <QApplication>

#include <cstdlib>

namespace {

void ignoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(ignoreMessage);
    sorvane::Logger::get()->set_level(spdlog::level::off);
    static QApplication application(*argc, *argv);
    return 0;
}
