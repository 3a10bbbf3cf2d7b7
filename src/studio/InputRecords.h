#pragma once

#include "project/ProjectData.h"
#include "sources/ISource.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sorvane {

class Production;

/// How each kind of input is written into a project file and made again from it. GUI thread only.
class InputRecords {
public:
    /// One kind of input. Either half may be empty: a kind is then written but not re-created, or the reverse.
    struct Kind {
        QString word;

        /// The creation parameters, or nothing when the input is of another kind.
        std::function<std::optional<QJsonObject>(const ISource&)> describe;

        /// Uses up an id from the registry; empty, without a word, when the record lacks what the input needs.
        std::function<std::shared_ptr<ISource>(const ProjectData::SourceData&)> create;
    };

    explicit InputRecords(Production& production);

    /// Sets the record's kind and creation parameters: "Unknown" and none for a kind that no entry recognises.
    void describe(SourceId id, ProjectData::SourceData& record) const;

    /// Adds the input that the record describes as a scene, with its name and lock. Its id, or kNoSource when nothing
    /// could be made; the engine must be running.
    SourceId restore(const ProjectData::SourceData& record);

private:
    Production& m_production;
    std::vector<Kind> m_kinds;
};

} // namespace sorvane
