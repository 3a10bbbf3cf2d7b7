/*
 * Feeds events to the trigger engine and reads back the Qt signals it emits, then checks the
 * hotkey table and the MIDI messages through their JSON forms. The engine tests build their rules
 * from timerRule() and one shared parameter set, whose differing values show which field a signal
 * argument was taken from. Rules are identified by their position in the list, so the order of the
 * calls that add, change and remove them decides the expected indices.
 */
#include "automation/bindings/HotkeyManager.h"
#include "automation/bindings/MidiController.h"
#include "automation/triggers/TriggerEngine.h"
#include "support/JsonText.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

// The first value is above 2147483647, so a pass through a signed 32-bit integer would show, and
// the accented path does the same for a wrong text encoding. The values are positional and must
// follow the field order of ActionParams.
const ActionParams kParams{4000000000, "stream", "/é/rec.mkv", "logo", "clip.mp4", "http://host/", "POST", "body"};

TriggerRule timerRule(TriggerActionType action)
{
    return {.name = "rule", .eventType = TriggerEventType::TimerExpired, .actionType = action, .actionParams = kParams};
}

TEST(TriggerEngine, AConditionIsOneComparisonOfTexts)
{
    const TriggerEvent event{.sourceId = 3, .sourceState = "active", .sceneId = 1, .hotkeyAction = -2, .tag = "a==b"};
    // An empty condition holds, and so does one on an unknown name, as "SourceId" with a capital
    // shows. Values are compared as text, so "01" differs from "1" although the numbers are equal.
    // The text is split at the first operator, which leaves "a==b" as the value to compare with
    // the tag.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {" sourceId == 3 ", true},
        {"sourceId==4", false},
        {"SourceId==4", true},
        {"sourceId!=3", true},
        {"sceneId==1", true},
        {"sceneId==01", false},
        {"tag==a==b", true},
        {"tag==", false},
        {"sourceState==active", true},
        {"sourceState==Active", false},
        {"hotkeyAction==-2", true},
        {"hotkeyAction==2", false},
    };
    const TriggerEngine engine;
    for (const auto& [condition, holds] : cases)
        EXPECT_EQ(engine.matchesCondition({.condition = condition}, event), holds) << condition;
}

TEST(TriggerEngine, EachActionIsAnnouncedWithItsParameters)
{
    TriggerEngine engine;
    // Indexed by the numeric value of the action type, so the rows must stay in the order of the
    // enum.
    const std::pair<const char*, QVariantList> expected[] = {
        {SIGNAL(switchScene(uint32_t)), {4000000000u}},
        {SIGNAL(startRecording(QString)), {"/é/rec.mkv"}},
        {SIGNAL(stopRecording()), {}},
        {SIGNAL(startStream(QString)), {"stream"}},
        {SIGNAL(stopStream(QString)), {"stream"}},
        {SIGNAL(showOverlay(QString)), {"logo"}},
        {SIGNAL(hideOverlay(QString)), {"logo"}},
        {SIGNAL(playMedia(QString)), {"clip.mp4"}},
        {SIGNAL(sendHttpRequest(QString, QString, QString)), {"http://host/", "POST", "body"}},
    };
    const QSignalSpy fired(&engine, &TriggerEngine::ruleFired);
    for (const TriggerActionType action : TriggerEngine::allActionTypes()) {
        const auto& [signal, arguments] = expected[int(action)];
        const QSignalSpy spy(&engine, signal);
        engine.executeAction(0, timerRule(action));
        EXPECT_TRUE(spy.size() == 1 && spy.first() == arguments) << signal;
    }

    // Twelve lies beyond the nine known actions. It must log a warning and leave ruleFired silent,
    // so the total stays at nine.
    engine.executeAction(0, timerRule(TriggerActionType(12)));
    EXPECT_TRUE(logged("warning TriggerEngine: unknown action type 12"));
    EXPECT_EQ(fired.size(), std::ssize(expected));
}

TEST(TriggerEngine, EveryMatchingRuleFiresInOrderWhileReceiversChangeTheList)
{
    TriggerEngine engine;
    for (int count = 0; count < 5; ++count)
        engine.addRule(timerRule(TriggerActionType::StopRecording));
    // Of rules 0 to 4, rule 1 is switched off and rule 2 now waits for another event. Indices 5
    // and -1 lie outside the list and must change nothing, which leaves 0, 3 and 4 to fire.
    engine.setRuleEnabled(1, false);
    engine.updateRule(2, {.eventType = TriggerEventType::SceneChanged, .actionType = TriggerActionType::StopStream});
    engine.removeRule(5);
    engine.updateRule(-1, {});

    std::vector<int> fired;
    QObject::connect(&engine, &TriggerEngine::ruleFired, [&](int index) { fired.push_back(index); });
    engine.onEvent({.type = TriggerEventType::TimerExpired});
    EXPECT_THAT(fired, ElementsAre(0, 3, 4));

    fired.clear();
    // The first rule's own action now empties the list in the middle of the dispatch. Rule 0 is
    // still reported, while 3 and 4 no longer exist and must not fire.
    QObject::connect(&engine, &TriggerEngine::stopRecording, &engine, &TriggerEngine::clearRules);
    engine.onEvent({.type = TriggerEventType::TimerExpired});
    EXPECT_THAT(fired, ElementsAre(0));
}

TEST(TriggerEngine, RulesSurviveTheirDocumentUnlessAKindIsMissing)
{
    TriggerEngine engine;
    TriggerRule rule = timerRule(TriggerActionType::PlayMedia);
    rule.condition = "tag==x";
    rule.enabled = false;
    engine.addRule(rule);
    // Loading replaces the list instead of adding to it; otherwise the rule would appear twice.
    engine.loadFromJson(engine.toJson());
    EXPECT_THAT(engine.rules(), ElementsAre(rule));

    // The number 5 is no object and the second entry has no action type, so both are dropped. The
    // third has both kinds and stays, even though 12 names no known event.
    engine.loadFromJson(jsonObject(R"({"rules": [5, {"eventType": 3}, {"eventType": 12, "actionType": 8}]})"));
    EXPECT_THAT(engine.rules(), ElementsAre(TriggerRule{.eventType = TriggerEventType(12),
                                                        .actionType = TriggerActionType::SendHttpRequest}));
    EXPECT_EQ(TriggerEngine::eventTypeName(TriggerEventType(12)), "Unknown");
    EXPECT_EQ(TriggerEngine::actionTypeName(TriggerActionType(-1)), "Unknown");
}

TEST(Bindings, LoadedHotkeysReplaceTheTableAndTheLastOfAnActionWins)
{
    HotkeyManager hotkeys;
    hotkeys.setBinding(HotkeyAction::Cut, {65, 2});
    EXPECT_EQ(hotkeys.toJson(), jsonObject(R"({"bindings": [{"action": 9, "combo": {"modifiers": 2, "vk": 65}}]})"));

    // Cut is absent from this document, so its earlier binding must vanish. Action 3 occurs twice,
    // and the later combo replaces the earlier one whole.
    hotkeys.fromJson(jsonObject(
        R"({"bindings": [{"action": 3, "combo": {"vk": 1}}, {"action": 3, "combo": {"vk": 2, "modifiers": 4}}]})"));
    EXPECT_EQ(hotkeyComboText(hotkeys.binding(HotkeyAction(3))), "Key#2 mods=4");
    EXPECT_EQ(hotkeyComboText(hotkeys.binding(HotkeyAction::Cut)), "(unbound)");
}

TEST(Bindings, MidiMessagesKeepEightBitsAndActionsHaveNames)
{
    const MidiMessage message{1, 2, 60, 127};
    // The key packs the first three numbers into one byte apiece: 1 << 16, 2 << 8 and 60 (0x3C)
    // give 0x1023C. The final 127 does not enter it.
    EXPECT_EQ(message.bindingKey(), 0x1023Cu);
    EXPECT_EQ(midiMessageFromJson(midiMessageToJson(message)), message);
    // Only the low eight bits are kept: 300 - 256 = 44. Fields absent from the JSON read as 0.
    EXPECT_EQ(midiMessageText(midiMessageFromJson({{"channel", 300}})), "MidiMsg(t=0 ch=44 d1=0 d2=0)");

    EXPECT_EQ(midiActionName(allMidiActions().back()), "Source 4 Volume");
    EXPECT_EQ(midiActionName(MidiAction::MasterVolume), "Master Volume");
    EXPECT_EQ(midiActionName(MidiAction(22)), "(unknown)");
}

} // namespace
} // namespace sorvane::test
