#pragma once

#include "support/Sandbox.h"

#include <QApplication>

#include <optional>

namespace sorvane::test {

/// The application object of a test or benchmark process: set up like the program's own, inside a Sandbox.
class TestApplication {
public:
    enum class Start {
        Ordinary,
        AsTheProgram ///< with real-time scheduling where the system grants it
    };

    TestApplication(int& argc, char** argv, Start start = Start::Ordinary);

    Sandbox& sandbox() { return m_sandbox; }

private:
    Sandbox m_sandbox;
    std::optional<QApplication> m_application;
};

} // namespace sorvane::test
