/*
 * Gives MIDI actions their display names, converts messages to JSON and text, and arms learning. A
 * name is looked up by the number of its action, so table and enumeration have to stay in the same
 * order.
 */
#include "automation/bindings/MidiController.h"

#include "automation/Enumerations.h"

namespace sorvane {
namespace {

constexpr const char* kActionNames[] = {
    "Switch Scene 1",  "Switch Scene 2", "Switch Scene 3",  "Switch Scene 4",     "Switch Scene 5",
    "Switch Scene 6",  "Switch Scene 7", "Switch Scene 8",  "Trigger Transition", "Cut",
    "Toggle Mute",     "Start Stream",   "Stop Stream",     "Start Recording",    "Stop Recording",
    "Toggle Overlay",  "Master Volume",  "Source 1 Volume", "Source 2 Volume",    "Source 3 Volume",
    "Source 4 Volume", "(none)",
};
// Guards the count, not the order: 21 actions before None and None itself make 22 names.
static_assert(std::size(kActionNames) == size_t(MidiAction::None) + 1);

} // namespace

QString midiActionName(MidiAction action)
{
    // A negative number becomes a huge size_t, so it too comes out as unknown instead of indexing
    // outside the table.
    return size_t(action) < std::size(kActionNames) ? kActionNames[size_t(action)] : "(unknown)";
}

std::vector<MidiAction> allMidiActions()
{
    return valuesBeforeNone<MidiAction>();
}

QJsonObject midiMessageToJson(const MidiMessage& message)
{
    return {{"type", message.type}, {"channel", message.channel}, {"data1", message.data1}, {"data2", message.data2}};
}

MidiMessage midiMessageFromJson(const QJsonObject& object)
{
    // A missing field reads as 0. The casts keep the low eight bits, so 300 becomes 44.
    return {
        .type = object["type"].toInt(),
        .channel = uint8_t(object["channel"].toInt()),
        .data1 = uint8_t(object["data1"].toInt()),
        .data2 = uint8_t(object["data2"].toInt()),
    };
}

QString midiMessageText(const MidiMessage& message)
{
    return QString("MidiMsg(t=%1 ch=%2 d1=%3 d2=%4)")
        .arg(message.type)
        .arg(message.channel)
        .arg(message.data1)
        .arg(message.data2);
}

void MidiController::startLearn(MidiAction action)
{
    // A second call replaces the target. cancelLearn() leaves it in place, so learnTarget() is
    // meaningful only while isLearning() is true.
    m_learnTarget = action;
    m_learning = true;
}

} // namespace sorvane
