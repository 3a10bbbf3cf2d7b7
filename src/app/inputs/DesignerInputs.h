#pragma once

#include "sources/ISource.h"

#include <QPointer>

#include <memory>

class QWidget;

/// Making and remaking designer inputs in the graphics designer window. GUI thread only.
namespace sorvane {

class Production;

namespace designer {
class DesignerTemplate;
class DesignerWindow;
} // namespace designer

/// The graphics designer window of the main window. Making it holds the GUI thread for several frames, showing it
/// again does not, so it is made once, ahead of the first use when asked, and hidden between uses.
class DesignerDesk {
public:
    explicit DesignerDesk(QWidget& owner) : m_owner(owner) {}

    /// Makes the window now unless it is made.
    void prepare();

    /// The window as new, on @p document or else a new template, centred over the owner.
    designer::DesignerWindow& fresh(std::unique_ptr<designer::DesignerTemplate> document);

    QWidget& owner() const { return m_owner; }

private:
    QWidget& m_owner;
    QPointer<designer::DesignerWindow> m_window; ///< A child of the owner.
};

/// Opens the designer on a new template and adds what the operator accepts as a new input.
void addDesignerInput(Production& production, DesignerDesk& desk);

/// Opens the designer on a copy of the input's template and hands the accepted copy back to it.
/// Nothing happens for an id that names no designer input.
void editDesignerInput(Production& production, SourceId id, DesignerDesk& desk);

} // namespace sorvane
