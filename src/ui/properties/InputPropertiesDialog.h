#pragma once

#include "ui/properties/InputContext.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace sorvane {

/// Edits one input live, on eleven pages: every control acts at once on the source, the audio engine, the input's
/// chroma key or the layers that show it, so there is nothing to apply or cancel. GUI thread only.
class InputPropertiesDialog : public QDialog {
public:
    InputPropertiesDialog(SourceId inputId, SourceRegistry* sources, AudioEngine* audioEngine,
                          ChromaKeyManager* chromaKeys, InputContext::ScenesProvider scenesProvider,
                          QWidget* parent = nullptr);
    ~InputPropertiesDialog() override;

    QListWidget* pageList() const { return m_pageList; }
    QStackedWidget* pageStack() const { return m_pageStack; }

private:
    void buildUi();
    QWidget* buildHeader();

    InputContext m_context;
    QListWidget* m_pageList = nullptr;
    QStackedWidget* m_pageStack = nullptr;
};

} // namespace sorvane
