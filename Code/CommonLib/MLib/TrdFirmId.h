#pragma once

// Process-wide switches of the trading-system firm identifier that govern how trader
// identifiers are converted between stored and transmitted form.
struct TrdFirmId
{
    // Written before firm codes in their message and character-array forms ("QPX").
    static const char* const sFirmPrefix;
    // Writing and display use the stored form unchanged.
    static bool sMsgFormatOutputIn4DigitForm;
    // Reading keeps the received form unchanged (the client sets it).
    static bool sMsgFormatInputAsIs;
};
