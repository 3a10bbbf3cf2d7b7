/*
 * Turns the hotkey table and its combos into JSON and back, and gives a combo as text.
 */
#include "automation/bindings/HotkeyManager.h"

#include <QJsonArray>

namespace sorvane {

QJsonObject hotkeyComboToJson(const HotkeyCombo& combo)
{
    // QJsonValue has no unsigned constructor, hence the casts. A code of 0x80000000 is stored as
    // -2147483648, and the cast in hotkeyComboFromJson() restores it.
    return {{"vk", int32_t(combo.vk)}, {"modifiers", int32_t(combo.modifiers)}};
}

HotkeyCombo hotkeyComboFromJson(const QJsonObject& object)
{
    return {.vk = uint32_t(object["vk"].toInt()), .modifiers = uint32_t(object["modifiers"].toInt())};
}

QString hotkeyComboText(const HotkeyCombo& combo)
{
    return combo.vk == 0 ? "(unbound)" : QString("Key#%1 mods=%2").arg(int32_t(combo.vk)).arg(combo.modifiers);
}

HotkeyCombo HotkeyManager::binding(HotkeyAction action) const
{
    const auto found = m_bindings.find(action);
    // An action without an entry reads as an unbound combo, and the lookup adds no entry to the
    // table.
    return found == m_bindings.end() ? HotkeyCombo() : found->second;
}

QJsonObject HotkeyManager::toJson() const
{
    QJsonArray bindings;
    for (const auto& [action, combo] : m_bindings)
        bindings.append(QJsonObject{{"action", int32_t(action)}, {"combo", hotkeyComboToJson(combo)}});
    return {{"bindings", bindings}};
}

bool HotkeyManager::fromJson(const QJsonObject& object)
{
    // Cleared first, so an object without a bindings array leaves an empty table. If an action
    // occurs twice, the later element wins.
    m_bindings.clear();
    for (const QJsonValue element : object["bindings"].toArray())
        setBinding(HotkeyAction(element["action"].toInt()), hotkeyComboFromJson(element["combo"].toObject()));
    return true;
}

} // namespace sorvane
