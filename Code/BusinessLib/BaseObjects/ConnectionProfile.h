#pragma once
// A connection profile: the connection's symbol, a description, and the symbols
// of the system and of the user the profile belongs to.

#include "BaseBusiness.h"
#include "MZString.h"

// Description text of profiles, firms and instruments.
using TypeDescription80 = MZString<80, MValAccept>;

class ConnectionProfile : public BaseBusiness
{
public:
    using Symbol = MZString<20, MValAccept>;
#define CONNECTIONPROFILE_FIELDS(X)                                                                          \
    X((Symbol), ConnectionSymbol)                                                                            \
    X((TypeDescription80), Description) X((Symbol), SystemSymbol) X((Symbol), UserSymbol)
    M_BUSINESS_RECORD(ConnectionProfile, BaseBusiness, CONNECTIONPROFILE_FIELDS)

    explicit ConnectionProfile(const Symbol& connectionSymbol) : ConnectionSymbol(connectionSymbol) {}
};
