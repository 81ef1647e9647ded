#pragma once
// Transport of a socket address, coded by its index; the names double as the protocol names of
// service look-ups.

struct EnumTransport
{
    enum Value : unsigned char
    {
        tcp = 0,
        udp = 1,
        unx = 2,
    };
    static constexpr unsigned char msCount = 3;

    // "tcp", "udp" or "unx"; an empty text for any other value.
    static const char* GetName(unsigned value)
    {
        static const char* const sNames[msCount] = {"tcp", "udp", "unx"};
        return value < msCount ? sNames[value] : "";
    }
};
