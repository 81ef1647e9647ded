#pragma once
// The 69-byte technical message of a TCP connection, handed to the loop's user as a 'T' entry:
// characters only, no terminators.

struct MTechnical_Message
{
    char mType;         // 'C' connect, 'D' disconnect
    char mText[24];     // "Connect to address :    " or "Disconnect from address "
    char mHost[32];     // peer host, blank-padded
    char mPort[5];      // peer port, zero-filled
    char mTransport[3]; // "tcp", "udp" or "unx"
    char mErrorCode[4]; // four digits, zero-filled
};
static_assert(sizeof(MTechnical_Message) == 69, "the technical message is 69 bytes on the wire");
