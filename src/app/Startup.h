#pragma once

/// What the process sets up around the creation of its application object. Main thread only.
namespace sorvane {

/// Before the application object exists: signals, logging, the OpenGL format and the plug-in path.
void prepareProcess(const char* programPath);

/// Once it exists: its name, icon, library paths and look.
void configureApplication();

} // namespace sorvane
