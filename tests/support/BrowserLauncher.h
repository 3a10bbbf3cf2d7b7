#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>

/// Debian's Chromium, put where the web-page input looks for a browser: the working folder stands in for a drive.
namespace sorvane::test {

/// False when Chromium is not installed.
[[nodiscard]] inline bool installBrowserLauncher()
{
    if (!QFile::exists("/usr/bin/chromium"))
        return false;
    const QString launcher = "C:/Program Files/Google/Chrome/Application/chrome.exe";
    QDir().mkpath(QFileInfo(launcher).absolutePath());
    QFile script(launcher);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\nexec /usr/bin/chromium --no-first-run --disable-background-networking "
                 "--disable-component-update --disable-sync \"$@\"\n");
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

} // namespace sorvane::test
