#pragma once
// One event the market reports: its time of day, its code in the trading protocol's error
// vocabulary, a description and an external symbol. It gives no column titles.

#include "AssociatedSymbols.h"
#include "BaseBusiness.h"
#include "MRPString.h"
#include "MTTimeText.h"
#include "WispMsgEnums.h"

using TypeText100 = MRPString<100, ' ', MValAccept>;

class MarketEvent : public BaseBusiness
{
public:
#define MARKETEVENT_FIELDS(X)                                                                                \
    X((MTimeText6), Timestamp)                                                                               \
    X((TypeWispErrorCode), ErrorCode)                                                                        \
    X((TypeText100), ErrorDescription)                                                                       \
    X((TypeSymbol30), ExternalSymbol)
    M_BUSINESS_RECORD_OBJECT_ONLY(MarketEvent, BaseBusiness, MARKETEVENT_FIELDS)
};
