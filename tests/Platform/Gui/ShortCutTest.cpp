/*
 * Checks the conversions between a stored shortcut number, a Qt key combination and the text shown
 * for it. A number holds a key code in its low byte, with the modifiers added above it: 8192 for
 * Shift, 16384 for Ctrl and 32768 for Alt. One table pins exact keys and texts, a longer list has
 * to survive the round trip, and the last test covers keys as events report them and values
 * without a key.
 */
#include "ShortCut.h"

#include <gtest/gtest.h>

namespace
{
struct ShortCutCase
{
    // For example, 24694 is 16384 + 8192 + 118: Ctrl, Shift and key code 118, which is F7.
    TShortCut value;
    QKeyCombination key;
    const char* text;
};

// The shortcut values the windows store, with the keys they stand for.
const ShortCutCase kCases[] = {
    {16490, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk), "Ctrl+Num *"},
    {41000, QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Down), "Shift+Alt+Down"},
    {8240, QKeyCombination(Qt::ShiftModifier, Qt::Key_0), "Shift+0"},
    {49235, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S), "Ctrl+Alt+S"},
    {24694, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F7), "Shift+Ctrl+F7"},
    {16507, QKeyCombination(Qt::ControlModifier, Qt::Key_F12), "Ctrl+F12"},
    {16429, QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), "Ctrl+Ins"},
    {16424, QKeyCombination(Qt::ControlModifier, Qt::Key_Down), "Ctrl+Down"},
    {16421, QKeyCombination(Qt::ControlModifier, Qt::Key_Left), "Ctrl+Left"},
    {16498, QKeyCombination(Qt::ControlModifier, Qt::Key_F3), "Ctrl+F3"},
    {120, QKeyCombination(Qt::NoModifier, Qt::Key_F9), "F9"},
    {8312, QKeyCombination(Qt::ShiftModifier, Qt::Key_F9), "Shift+F9"},
    {8315, QKeyCombination(Qt::ShiftModifier, Qt::Key_F12), "Shift+F12"},
    {49236, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T), "Ctrl+Alt+T"},
    {16449, QKeyCombination(Qt::ControlModifier, Qt::Key_A), "Ctrl+A"},
    {16450, QKeyCombination(Qt::ControlModifier, Qt::Key_B), "Ctrl+B"},
};
} // namespace

TEST(ShortCutTest, StoredValuesConvertBothWays)
{
    for (const ShortCutCase& c : kCases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ShortCutToKey(c.value), c.key);
        EXPECT_EQ(KeyToShortCut(c.key), c.value);
        EXPECT_EQ(ShortCutToText(c.value).toStdString(), c.text);
    }
}

TEST(ShortCutTest, EveryValueTheWindowsStoreRoundTrips)
{
    // The shortcuts of the grid windows, the main window and the business windows.
    const TShortCut values[] = {49235, 49222, 49224, 49234, 16429, 16454, 49219, 49239, 16465, 49233, 8310,
                                8311,  24694, 16456, 16502, 16466, 16457, 41000, 49238, 49230, 16503, 16450,
                                49218, 16498, 16424, 16422, 16421, 16507, 120,   8312,  16504, 122,   16506,
                                49236, 123,   8315,  117,   16490, 16449, 118,   16469, 16460, 8240,  45,
                                16451, 16430, 8238,  49220, 49217, 16455, 49228, 49237, 119,   49231};
    for (const TShortCut value : values)
    {
        const QKeyCombination key = ShortCutToKey(value);
        // Checked apart from the round trip, so that a failure tells a code without a key from one
        // that converts back wrongly.
        EXPECT_NE(key.key(), Qt::Key_unknown) << value;
        EXPECT_EQ(KeyToShortCut(key), value) << value;
        EXPECT_FALSE(ShortCutToText(value).isEmpty()) << value;
    }
}

TEST(ShortCutTest, KeyEventsAsKeyboardsDeliverThem)
{
    // Shift+0 arrives as ')' from the top row; the keypad '*' keeps its keypad flag apart from
    // Shift+8; lower-case letters count as their keys; Enter is Return.
    EXPECT_EQ(KeyToShortCut(QKeyCombination(Qt::ShiftModifier, Qt::Key_ParenRight)), 8240);
    // Without the keypad flag the asterisk counts as the 8 key, 8192 + 56 = 8248; with it the
    // table expects key code 106.
    EXPECT_EQ(KeyToShortCut(QKeyCombination(Qt::ShiftModifier, Qt::Key_Asterisk)), ShortCut('8', scShift));
    // 'q' is 113, which as a key code would mean F2; as 'Q' it is 81, and 16384 + 81 = 16465.
    EXPECT_EQ(KeyToShortCut(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>('q'))), 16465);
    EXPECT_EQ(KeyToShortCut(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)), VK_RETURN);
    // A modifier pressed on its own makes no shortcut.
    EXPECT_EQ(KeyToShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_Control)), scNone);
    EXPECT_EQ(ShortCutToKey(scNone), QKeyCombination());
    // No key belongs to code 0xFF, so the Ctrl is dropped with it.
    EXPECT_EQ(ShortCutToKey(ShortCut(0xFF, scCtrl)), QKeyCombination());
}
