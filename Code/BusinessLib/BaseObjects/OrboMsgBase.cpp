// Name and key tables of the vocabularies of the Orbo middleware message header and of its quote messages.

#include "OrboMsgBase.h"

const char* const ListServiceConnectionStr[2] = {
    "Client",
    "Server",
};

const char* const ServiceMsgTypeString[8] = {
    "RequestAllNBBO", "Connect", "Command", "Action", "Response", "Message", "Observe", "HeartBeat",
};
// Runs parallel to ServiceMsgTypeString, with two characters per key. The letters do not follow
// the names: RS is Connect, while Response is XR.
const char* const ServiceMsgTypeNo[8] = {
    "RA", "RS", "SS", "AS", "XR", "MS", "RO", "HB",
};

const char* const OrboOrderVerbString[2] = {
    "Buy",
    "Sell",
};

// After Unknown, keyed by a question mark, position n holds the nth letter, so C is 3 and Z is 26.
// Letters with no exchange name repeat the letter to keep this run unbroken.
const char* const OrboQuoteExchangeString[27] = {
    "Unknown",
    "American Stock Exchange",
    "Dunmere",
    "Chicago Board Options Exchange",
    "D",
    "EDGX Options Exchange",
    "F",
    "G",
    "ISE2 Options Exchange",
    "International Securities Exchange",
    "ISE Mercury",
    "K",
    "L",
    "Miami Options Exchange",
    "Pacific Exchange",
    "O",
    "MIAX PEARL Options Exchange",
    "Nasdaq Options Market",
    "R",
    "S",
    "NASDAQ OMX BX Options Exchange",
    "U",
    "V",
    "C2 Exchange",
    "Philadelphia Stock Exchange",
    "Y",
    "BATS Exchange",
};

// Each name doubles as its own two-character key.
const char* const OrboMsgProtocolVersionString[4] = {
    "A0",
    "A1",
    "A2",
    "A3",
};
