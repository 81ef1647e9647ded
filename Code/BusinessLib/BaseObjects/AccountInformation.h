#pragma once
// The account part of one side of a trade: volume and account classification, clearing
// state, the side's firms and trader, order data, the keys that tie it to its leg, trader,
// cancellation, previous account, allocation key and give-up firm, and its flags.

#include "AllocationKey.h"
#include "BaseBusiness.h"
#include "MSet.h"
#include "MTTimePoint.h"
#include "TradeAllocationTypes.h"

class AccountInformation : public BaseBusiness
{
public:
#define ACCOUNTINFORMATION_FIELDS(X)                                                                         \
    X((TypeNumber), Volume)                                                                                  \
    X((TypeAccountType), AccountType)                                                                        \
    X((TypePostingAction), PostingAction)                                                                    \
    X((TypeHedgeSpecCode), HedgeSpec)                                                                        \
    X((TypeClientAccountNumber), ClientAccountNumber)                                                        \
    X((TypeNumber), SubClearingNo)                                                                           \
    X((TypeClearingStatus), ClearingStatus)                                                                  \
    X((TypeText50), ErrorDescription)                                                                        \
    X((TypeClearingFirm), ClearingFirm)                                                                      \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((::BaseKey), TradeLegBaseKey)                                                                          \
    X((MDateTime), OrderDateTime)                                                                            \
    X((TypeVerb), Verb)                                                                                      \
    X((TypeClearingType), ClearingType)                                                                      \
    X((TypeNumber), OriginalVolume)                                                                          \
    X((::BaseKey), TraderBaseKey)                                                                            \
    X((::BaseKey), CancelSequence)                                                                           \
    X((::BaseKey), PreviousAccount)                                                                          \
    X((::BaseKey), AllocationKeyBaseKey)                                                                     \
    X((TypeText10), OrderNumber)                                                                             \
    X((TypeOrderType), OrderType)                                                                            \
    X((TypeSubAccount), SubAccount)                                                                          \
    X((TypeCMTA), CMTA)                                                                                      \
    X((::BaseKey), GiveUpFirmBaseKey)                                                                        \
    X((TypeText10), UserId)                                                                                  \
    X((TypeText10), CancelUserId)                                                                            \
    X((TypeText50), ClientOwnerData)                                                                         \
    X((TypeTransactionFlagSet), TransactionFlagSet)
    M_BUSINESS_RECORD(AccountInformation, BaseBusiness, ACCOUNTINFORMATION_FIELDS)

    // A default record under the given key (creation and order time now).
    explicit AccountInformation(const ::BaseKey& key)
    {
        BaseKey = key;
    }

    // Applies an allocation key: the give-up firm, sub-account and the key's own key always;
    // account type, posting action and hedge code where the key overrides them; the client
    // account unless the key's is a wildcard.
    void AdjustWithAllocationKey(const AllocationKey& key);
};
