#pragma once

#include <QMetaType>
#include <QString>
#include <QTime>

namespace sorvane {

/// One slot of the weekly program grid: at its minute of the day, an input or a media file goes to air.
struct ProgramSlot {
    enum Action { Input = 0, Media = 1 };
    static constexpr int kEveryDay = -1;

    int dayOfWeek = kEveryDay; ///< 1 Monday to 7 Sunday, as QDate counts; other values never match.
    QTime startTime;           ///< Only the hour and minute count.
    QString label;
    int action = Input;
    QString target; ///< The input number as text, or the media file's path.
    bool enabled = true;

    bool operator==(const ProgramSlot&) const = default;
};

} // namespace sorvane

Q_DECLARE_METATYPE(sorvane::ProgramSlot)
