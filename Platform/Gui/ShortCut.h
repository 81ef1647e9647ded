#pragma once

#include <QKeyCombination>
#include <QString>

#include <cstdint>

// Shortcut values as the client stores them: a virtual-key code plus Shift 8192, Ctrl 16384 and
// Alt 32768. They convert to and from Qt's key combinations, so actions keep the stored numbers
// while the key router matches Qt's key events.
using TShortCut = std::uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// Virtual-key codes the windows use beside letters ('A'..'Z') and digits ('0'..'9').
enum VirtualKey : std::uint8_t
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 96,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,
    VK_F24 = 135,
};

constexpr TShortCut ShortCut(std::uint8_t key, TShortCut modifiers)
{
    return static_cast<TShortCut>(key | modifiers);
}

// The Qt key combination of a shortcut value; an empty combination for 0 or an unknown key.
QKeyCombination ShortCutToKey(TShortCut shortCut);
// The shortcut value of a Qt key combination (a key event's key and modifiers); 0 when the key
// has no virtual-key code. Shifted digits of the keyboard's top row count as Shift + digit.
TShortCut KeyToShortCut(QKeyCombination key);
// The text a menu shows for a shortcut ("Ctrl+Alt+S", "Shift+Alt+Down", "Ctrl+Num *").
QString ShortCutToText(TShortCut shortCut);
