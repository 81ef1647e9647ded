#pragma once
// One leg of a transaction, a trade leg or a cancel leg: volume, price, clearing number,
// execution time, allocation type, exchange-for-physicals flag, clearing status and error,
// and the keys of the related leg, the trade, the clearing place, the tradable instrument and
// the executing seller's and buyer's account information.

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MBool.h"
#include "MTTimePoint.h"
#include "TradeAllocationTypes.h"

using TypeTransactionLegType = MEnum<unsigned char, EnumTransactionLegType, 2>;

class TransactionLeg : public BaseBusiness
{
public:
#define TRANSACTIONLEG_FIELDS(X)                                                                             \
    X((TypeText50), ErrorDescription)                                                                        \
    X((TypeClearingStatus), ClearingStatus)                                                                  \
    X((TypeTransactionLegType), TransactionLegType)                                                          \
    X((TypeNumber), Volume)                                                                                  \
    X((TypePrice4), Price)                                                                                   \
    X((TypeNumber), ClearingNo)                                                                              \
    X((MDateTime), ExecutionDateTime)                                                                        \
    X((TypeAllocationType), AllocationType)                                                                  \
    X((MBool), ExchangeForPhysicals)                                                                         \
    X((::BaseKey), TradeLegBaseKey)                                                                          \
    X((::BaseKey), TradeBaseKey)                                                                             \
    X((::BaseKey), IsClearedAtBaseKey)                                                                       \
    X((::BaseKey), TradingInstrumentBaseKey)                                                                 \
    X((::BaseKey), ExecutingSeller)                                                                          \
    X((::BaseKey), ExecutingBuyer)
    M_BUSINESS_RECORD(TransactionLeg, BaseBusiness, TRANSACTIONLEG_FIELDS)
};
