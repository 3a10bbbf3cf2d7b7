#pragma once

#include "sources/ISource.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sorvane {

/// Which editor the gear of an input's card opens, by the input's kind. GUI thread only.
class InputEditors {
public:
    /// @p edit takes a `Kind&`, which stays alive until it returns, even if the input is removed meanwhile.
    template <typename Kind, typename Edit>
    void add(Edit edit)
    {
        m_editors.push_back([edit = std::move(edit)](ISource& source) {
            auto* ofKind = dynamic_cast<Kind*>(&source);
            if (ofKind)
                edit(*ofKind);
            return ofKind != nullptr;
        });
    }

    /// For every kind without an editor of its own.
    void setGeneralEditor(std::function<void(ISource&)> edit) { m_generalEditor = std::move(edit); }

    /// An empty pointer opens nothing.
    void open(std::shared_ptr<ISource> source) const;

private:
    std::vector<std::function<bool(ISource&)>> m_editors;
    std::function<void(ISource&)> m_generalEditor;
};

} // namespace sorvane
