#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MZString.h"
#include "TypeFirmIdentification.h"

// Reference record of one member firm: its firm code, a description and its language.
class Firm : public BaseBusiness
{
public:
#define FIRM_FIELDS(X)                                                                                       \
    X((TypeFirmIdentification), Symbol)                                                                      \
    X((MZString<80, MValAccept>), Description)                                                               \
    X((MEnum<unsigned char, EnumLanguage, 2>), Language)
    M_BUSINESS_RECORD(Firm, BaseBusiness, FIRM_FIELDS)

    // A default firm with the given firm code.
    explicit Firm(const TypeFirmIdentification& symbol) : Symbol(symbol) {}
};
