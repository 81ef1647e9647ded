/*
 * Translates a shortcut number, whose low byte is a virtual-key code and whose top three bits are
 * Shift, Ctrl and Alt, into a Qt key combination, back again, and into menu text. Letters, digits,
 * function keys and keypad digits are worked out by arithmetic on the codes; the remaining named
 * keys come from one table that the three directions share. A key that none of this finds gives an
 * empty result: no combination, scNone or no text.
 */
#include "ShortCut.h"

#include <array>
#include <utility>

namespace
{
// Keys that are neither letters, digits, function keys nor keypad digits.
struct NamedKey
{
    std::uint8_t vk;
    Qt::Key key;
    bool keypad;
    const char* text;
};

// The Qt key alone does not identify a row: the keypad flag tells the keypad's * from the * that
// Shift+8 gives. A row added here takes part in both conversions and in the menu text.
constexpr std::array<NamedKey, 20> kNamedKeys{{
    {VK_BACK, Qt::Key_Backspace, false, "BkSp"},
    {VK_TAB, Qt::Key_Tab, false, "Tab"},
    {VK_RETURN, Qt::Key_Return, false, "Enter"},
    {VK_ESCAPE, Qt::Key_Escape, false, "Esc"},
    {VK_SPACE, Qt::Key_Space, false, "Space"},
    {VK_PRIOR, Qt::Key_PageUp, false, "PgUp"},
    {VK_NEXT, Qt::Key_PageDown, false, "PgDn"},
    {VK_END, Qt::Key_End, false, "End"},
    {VK_HOME, Qt::Key_Home, false, "Home"},
    {VK_LEFT, Qt::Key_Left, false, "Left"},
    {VK_UP, Qt::Key_Up, false, "Up"},
    {VK_RIGHT, Qt::Key_Right, false, "Right"},
    {VK_DOWN, Qt::Key_Down, false, "Down"},
    {VK_INSERT, Qt::Key_Insert, false, "Ins"},
    {VK_DELETE, Qt::Key_Delete, false, "Del"},
    {VK_MULTIPLY, Qt::Key_Asterisk, true, "Num *"},
    {VK_ADD, Qt::Key_Plus, true, "Num +"},
    {VK_SUBTRACT, Qt::Key_Minus, true, "Num -"},
    {VK_DECIMAL, Qt::Key_Period, true, "Num Del"},
    {VK_DIVIDE, Qt::Key_Slash, true, "Num /"},
}};

// The keyboard's top row with Shift held gives these keys in place of the digits.
constexpr std::array<Qt::Key, 10> kShiftedDigits{
    Qt::Key_ParenRight, Qt::Key_Exclam,      Qt::Key_At,        Qt::Key_NumberSign, Qt::Key_Dollar,
    Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// The Qt key and keypad flag of a virtual-key code; Key_unknown when there is none.
std::pair<Qt::Key, bool> QtKeyOf(std::uint8_t vk)
{
    // Qt numbers these keys by their ASCII codes, as the virtual-key codes do, so the value passes
    // unchanged: 'S' is 83 on both sides.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return {static_cast<Qt::Key>(vk), false};
    if (vk >= VK_F1 && vk <= VK_F24)
        return {static_cast<Qt::Key>(Qt::Key_F1 + (vk - VK_F1)), false};
    // Qt has no separate keys for keypad digits: 99 becomes Key_3, and the flag sets it apart from
    // the top row's 3.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return {static_cast<Qt::Key>(Qt::Key_0 + (vk - VK_NUMPAD0)), true};
    for (const NamedKey& named : kNamedKeys)
        if (named.vk == vk)
            return {named.key, named.keypad};
    return {Qt::Key_unknown, false};
}
} // namespace

QKeyCombination ShortCutToKey(TShortCut shortCut)
{
    // 16467 is 0x4053: the low byte 0x53 is 'S', and the bit 0x4000 adds Ctrl below.
    const auto [key, keypad] = QtKeyOf(static_cast<std::uint8_t>(shortCut & 0xFF));
    if (key == Qt::Key_unknown)
        return QKeyCombination();
    Qt::KeyboardModifiers modifiers;
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    if (keypad)
        modifiers |= Qt::KeypadModifier;
    return QKeyCombination(modifiers, key);
}

TShortCut KeyToShortCut(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    int key = combination.key();
    int vk = 0;
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    // Tested before the plain digits, which share these Qt keys: the keypad's 5 becomes 101, the
    // top row's 53.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = VK_NUMPAD0 + (key - Qt::Key_0);
    else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        vk = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = VK_F1 + (key - Qt::Key_F1);
    if (vk == 0)
    {
        for (const NamedKey& named : kNamedKeys)
            if (named.key == key && named.keypad == keypad)
                vk = named.vk;
        // The keypad's Enter is a key of its own in Qt and not in the table. It counts as Return,
        // so ShortCutToKey turns the value into Key_Return.
        if (key == Qt::Key_Enter)
            vk = VK_RETURN;
    }
    // Shift+1 arrives as Key_Exclam, found at index 1, which gives '1' (0x31); with the Shift bit
    // added below the value is 0x2031.
    if (vk == 0 && shift && !keypad)
        for (std::size_t digit = 0; digit < kShiftedDigits.size(); ++digit)
            if (kShiftedDigits[digit] == key)
                vk = '0' + static_cast<int>(digit);
    if (vk == 0)
        return scNone;
    TShortCut value = static_cast<TShortCut>(vk);
    if (shift)
        value |= scShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        value |= scCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        value |= scAlt;
    return value;
}

QString ShortCutToText(TShortCut shortCut)
{
    const std::uint8_t vk = static_cast<std::uint8_t>(shortCut & 0xFF);
    QString name;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        name = QChar(vk);
    else if (vk >= VK_F1 && vk <= VK_F24)
        name = QStringLiteral("F%1").arg(vk - VK_F1 + 1);
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        name = QStringLiteral("Num %1").arg(vk - VK_NUMPAD0);
    else
        for (const NamedKey& named : kNamedKeys)
            if (named.vk == vk)
                name = QString::fromLatin1(named.text);
    // Without this, an unknown key with the Ctrl bit set would show as a bare "Ctrl+".
    if (name.isEmpty())
        return QString();
    QString text;
    if (shortCut & scShift)
        text += QStringLiteral("Shift+");
    if (shortCut & scCtrl)
        text += QStringLiteral("Ctrl+");
    if (shortCut & scAlt)
        text += QStringLiteral("Alt+");
    return text + name;
}
